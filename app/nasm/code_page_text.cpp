// UTF-8 <-> ANSI code page through UTF-16 (the platform tables for the page).
#include "app/nasm/code_page_text.h"

#include <cstdint>

#include "platform/code_page.h"

namespace nasm {
namespace {

// Stands in for any malformed or unpaired input in both directions, so the output is always
// well-formed.
constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at `i` (advanced past it); a malformed sequence gives U+FFFD and
// skips one byte.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
    const auto byte = [&text](size_t at) { return static_cast<uint8_t>(text[at]); };
    const uint8_t lead = byte(i);
    // Continuation bytes 0x80–0xBF and 0xC0/0xC1 get length 0; a C0 or C1 lead could only start an
    // overlong form of an ASCII character.
    int length = lead < 0x80                   ? 1
                 : lead >= 0xF0 && lead < 0xF5 ? 4
                 : lead >= 0xE0                ? 3
                 : lead >= 0xC2                ? 2
                                               : 0;
    // The chain above gives 3 for 0xF5–0xFF, whose sequences would lie beyond U+10FFFF, so they
    // are rejected here.
    if (lead >= 0xF5) length = 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
        ++i;
        return kReplacement;
    }
    // 0x7F >> length keeps the lead's payload bits: 0x1F, 0x0F and 0x07 for 2, 3 and 4 bytes. For
    // C3 A9 this gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    // Indexed by length, so an overlong form such as E0 80 80, which decodes to 0, falls below
    // 0x800. Entries 0 and 1 never reject anything.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<size_t>(length);
    return code;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string Utf8ToCodePage(std::string_view utf8) {
    std::u16string units;
    // Every code point yields at most as many UTF-16 units as it took bytes, so this reserve is
    // never exceeded.
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t code = DecodeUtf8(utf8, i);
        if (code < 0x10000) {
            units += static_cast<char16_t>(code);
        } else {
            // For U+1F600, 0xF600 splits into 0x3D and 0x200, giving D83D DE00.
            units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    return platform::AnsiCodePage().FromUtf16(units);
}

std::string CodePageToUtf8(std::string_view bytes) {
    const std::u16string units = platform::AnsiCodePage().ToUtf16(std::string(bytes));
    std::string utf8;
    utf8.reserve(units.size() * 3);
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        // Only a high unit followed by a low unit forms a pair; a lone surrogate of either kind
        // becomes U+FFFD.
        const bool pair = code >= 0xD800 && code < 0xDC00 && i + 1 < units.size() &&
                          units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
        if (pair) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (code >= 0xD800 && code < 0xE000) {
            code = kReplacement;
        }
        AppendUtf8(utf8, code);
    }
    return utf8;
}

}  // namespace nasm
