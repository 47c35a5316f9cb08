// Letter case through Unicode: decode a character, map it by a few ranges, encode it back.
// Ranges instead of the C library's towupper, whose answer depends on the process locale.
#include "editor/view/letter_case.h"

#include "editor/document/edit_info.h"
#include "platform/code_page.h"

namespace {

struct PairRange {
    char16_t firstUpper;
    char16_t lastUpper;
    int16_t toLower;  // lower = upper + toLower
};

// Blocks where upper and lower letters lie in two parallel runs.
constexpr PairRange kParallel[] = {
    {0x0041, 0x005A, 0x20},  {0x00C0, 0x00D6, 0x20},  {0x00D8, 0x00DE, 0x20},
    {0x0391, 0x03A1, 0x20},  {0x03A3, 0x03AB, 0x20},  {0x0388, 0x038A, 0x25},
    {0x0400, 0x040F, 0x50},  {0x0410, 0x042F, 0x20},  {0xFF21, 0xFF3A, 0x20},
    {0x0386, 0x0386, 0x26},  {0x038C, 0x038C, 0x40},  {0x038E, 0x038F, 0x3F},
    {0x0178, 0x0178, -0x79},
};

// Blocks where an upper letter is directly followed by its lower one (on even or odd units).
struct AlternatingRange {
    char16_t first;  // an upper letter
    char16_t last;   // a lower letter
};
constexpr AlternatingRange kAlternating[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x0139, 0x0148}, {0x014A, 0x0177},
    {0x0179, 0x017E}, {0x01CD, 0x01DC}, {0x01F8, 0x01F9}, {0x0490, 0x04BF},
};

// Lower-case letters without a one-unit upper form.
constexpr char16_t kLowerOnly[] = {0x00DF, 0x0138, 0x0149, 0x0390, 0x03B0};

bool InAlternating(char16_t unit, bool* upper) {
    for (const AlternatingRange& range : kAlternating) {
        if (unit < range.first || unit > range.last) continue;
        *upper = (unit - range.first) % 2 == 0;
        return true;
    }
    return false;
}

}  // namespace

LetterCase CaseOfUnit(char16_t unit) {
    for (const PairRange& range : kParallel) {
        if (unit >= range.firstUpper && unit <= range.lastUpper) return LetterCase::Upper;
        const int lower = unit - range.toLower;
        if (lower >= range.firstUpper && lower <= range.lastUpper) return LetterCase::Lower;
    }
    bool upper = false;
    if (InAlternating(unit, &upper)) return upper ? LetterCase::Upper : LetterCase::Lower;
    if (unit == 0x03C2 || unit == 0x00FF) return LetterCase::Lower;  // final sigma, y diaeresis
    for (char16_t lowerOnly : kLowerOnly) {
        if (unit == lowerOnly) return LetterCase::Lower;
    }
    return LetterCase::None;
}

char16_t UpperOfUnit(char16_t unit) {
    if (unit == 0x03C2) return 0x03A3;
    for (const PairRange& range : kParallel) {
        const int upper = unit - range.toLower;
        if (upper >= range.firstUpper && upper <= range.lastUpper) {
            return static_cast<char16_t>(upper);
        }
    }
    bool isUpper = false;
    if (InAlternating(unit, &isUpper) && !isUpper) return static_cast<char16_t>(unit - 1);
    return unit;
}

char16_t LowerOfUnit(char16_t unit) {
    for (const PairRange& range : kParallel) {
        if (unit >= range.firstUpper && unit <= range.lastUpper) {
            return static_cast<char16_t>(unit + range.toLower);
        }
    }
    bool isUpper = false;
    if (InAlternating(unit, &isUpper) && isUpper) return static_cast<char16_t>(unit + 1);
    return unit;
}

CodePageLetter LetterAt(const char* text, int length, int at) {
    const int size = CharacterSize(text, length, at);
    const auto byte = static_cast<unsigned char>(text[at]);
    if (size == 1 && byte < 0x80) {
        const char16_t unit = byte;
        return CodePageLetter{1, CaseOfUnit(unit)};
    }
    char16_t units[2] = {};
    const int count = platform::AnsiCodePage().ToUtf16(text + at, size, units, 2);
    if (count != 1) return CodePageLetter{size, LetterCase::None};
    return CodePageLetter{size, CaseOfUnit(units[0])};
}

bool MapLetter(const char* text, int size, LetterCase target, char* out) {
    const platform::CodePage& page = platform::AnsiCodePage();
    char16_t units[2] = {};
    if (page.ToUtf16(text, size, units, 2) != 1) return false;
    const char16_t mapped = target == LetterCase::Upper ? UpperOfUnit(units[0])
                                                        : LowerOfUnit(units[0]);
    if (mapped == units[0]) return false;
    bool usedDefault = false;
    char encoded[4] = {};
    const int written = page.FromUtf16(&mapped, 1, encoded, 4, &usedDefault);
    if (usedDefault || written != size) return false;
    for (int i = 0; i < size; ++i) out[i] = encoded[i];
    return true;
}
