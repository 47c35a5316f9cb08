// UTF-8 sniffing, lenient decoding and per-unit encoding.
#include "editor/document/utf8.h"

// Fails on any lead byte from F0 to FF and on a continuation byte met where a lead is expected, so
// text holding a four-byte form never passes; an empty range returns true.
bool IsValidUtf8(const char* bytes, int64_t length) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    int64_t i = 0;
    while (i < length) {
        const unsigned char lead = p[i];
        int follow;
        if (lead <= 0x7F) {
            follow = 0;
        } else if (lead >= 0xC0 && lead <= 0xDF) {
            follow = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
        } else {
            return false;
        }
        // The last byte needed is p[i + follow]; with length 3, a lead at i = 1 needing two more
        // bytes gives 1 + 2 = 3 >= 3 and fails, since index 3 is past the end.
        if (follow > 0 && i + follow >= length) return false;
        for (int k = 1; k <= follow; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
        }
        i += 1 + follow;
    }
    return true;
}

namespace {

// Decodes one unit at p[i]; returns the bytes consumed.
inline int DecodeUnit(const unsigned char* p, int64_t i, int64_t length, char16_t& unit) {
    const unsigned char b0 = p[i];
    // Reads past the end give 0, so a cut form decodes with zero low bits yet still reports its
    // full size; i may then pass length, which the caller's loop condition stops.
    auto at = [&](int64_t k) -> unsigned { return k < length ? p[k] : 0u; };
    if (b0 < 0x80) {
        unit = b0;
        return 1;
    }
    if (b0 >= 0xC0 && b0 <= 0xDF) {
        unit = static_cast<char16_t>(((b0 & 0x1Fu) << 6) | (at(i + 1) & 0x3Fu));
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        unit = static_cast<char16_t>(((b0 & 0x0Fu) << 12) | ((at(i + 1) & 0x3Fu) << 6) |
                                     (at(i + 2) & 0x3Fu));
        return 3;
    }
    // A stray continuation byte or an F0-FF lead becomes the unit of the same value, e.g. 0x92
    // gives U+0092, and only that byte is consumed.
    unit = b0;
    return 1;
}

}  // namespace

int64_t Utf8ToUtf16(const char* bytes, int64_t length, char16_t* units, int64_t capacity) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    int64_t i = 0;
    int64_t produced = 0;
    while (i < length) {
        // ASCII runs are the common case in source files: copy them without branching on form.
        while (i < length && p[i] < 0x80) {
            if (units != nullptr) {
                // Checked before the write, so capacity 0 returns 0 at once; produced is then the
                // count of units actually stored.
                if (produced >= capacity) return produced;
                units[produced] = p[i];
            }
            ++produced;
            ++i;
        }
        if (i >= length) break;
        char16_t unit;
        // The unit is decoded before the capacity check, so when it does not fit the function
        // returns without storing it.
        i += DecodeUnit(p, i, length, unit);
        if (units != nullptr) {
            if (produced >= capacity) return produced;
            units[produced] = unit;
        }
        ++produced;
    }
    return produced;
}

// Each unit is encoded alone: U+00E9 gives C3 A9, and a surrogate such as D83D gives ED A0 BD.
int64_t Utf16ToUtf8(const char16_t* units, int64_t count, char* bytes, int64_t capacity) {
    int64_t produced = 0;
    for (int64_t i = 0; i < count; ++i) {
        const unsigned unit = units[i];
        unsigned char encoded[3];
        int n;
        if (unit < 0x80) {
            encoded[0] = static_cast<unsigned char>(unit);
            n = 1;
        } else if (unit < 0x800) {
            encoded[0] = static_cast<unsigned char>(0xC0 | (unit >> 6));
            encoded[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
            n = 2;
        } else {
            // A 16-bit unit shifted right by 12 is at most 0xF, so this lead always lies in E0-EF.
            encoded[0] = static_cast<unsigned char>(0xE0 | (unit >> 12));
            encoded[1] = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
            encoded[2] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
            n = 3;
        }
        if (bytes != nullptr) {
            // A sequence that would overflow is not written in part; the bytes already written
            // stay and their count is returned.
            if (produced + n > capacity) return produced;
            for (int k = 0; k < n; ++k) bytes[produced + k] = static_cast<char>(encoded[k]);
        }
        produced += n;
    }
    return produced;
}
