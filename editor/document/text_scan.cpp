// Character stepping by the lead-byte table, character classes and word boundaries.
#include "editor/document/text_scan.h"

#include <algorithm>
#include <cstring>

#include "editor/document/edit_info.h"
#include "platform/code_page.h"

namespace {
bool IsLead(char byte) {
    return platform::AnsiCodePage().IsLeadByte(static_cast<uint8_t>(byte));
}
}  // namespace

int NextCharOffset(const char* text, int length, int offset) {
    if (offset >= length) return length;
    if (IsLead(text[offset]) && offset + 1 < length) return offset + 2;
    return offset + 1;
}

int PrevCharOffset(const char* text, int offset) {
    if (offset <= 0) return 0;
    // Count the lead-byte values before the last byte: an odd run means that byte is a trail.
    int start = offset - 1;
    while (start > 0 && IsLead(text[start - 1])) --start;
    return ((offset - 1 - start) % 2 == 1) ? offset - 2 : offset - 1;
}

int SnapToCharStart(const char* text, int length, int offset) {
    offset = std::clamp(offset, 0, length);
    int at = 0;
    while (at < offset) at = NextCharOffset(text, length, at);
    return at;
}

int CountChars(const char* text, int length) {
    int count = 0;
    for (int at = 0; at < length; at = NextCharOffset(text, length, at)) ++count;
    return count;
}

CharClass ClassAt(const EditInfo& info, const char* text, int length, int offset) {
    const char byte = text[offset];
    if (byte == ' ' || byte == '\t') return CharClass::Blank;
    return info.IsDelimiter(CharacterAt(text, length, offset)) ? CharClass::Delimiter
                                                               : CharClass::Word;
}

int WordLeft(const EditInfo& info, const char* text, int length, int offset) {
    int at = offset;
    // Skip blanks backwards.
    while (at > 0) {
        const int prev = PrevCharOffset(text, at);
        if (ClassAt(info, text, length, prev) != CharClass::Blank) break;
        at = prev;
    }
    if (at == 0) return 0;
    // Then back over the run of the class before that point.
    const CharClass run = ClassAt(info, text, length, PrevCharOffset(text, at));
    while (at > 0) {
        const int prev = PrevCharOffset(text, at);
        if (ClassAt(info, text, length, prev) != run) break;
        at = prev;
    }
    return at;
}

int WordRight(const EditInfo& info, const char* text, int length, int offset) {
    int at = offset;
    if (at >= length) return length;
    const CharClass start = ClassAt(info, text, length, at);
    if (start != CharClass::Blank) {
        // Over the run of the same class: word characters up to a delimiter or blank,
        // delimiters up to a non-delimiter.
        while (at < length && ClassAt(info, text, length, at) == start) {
            at = NextCharOffset(text, length, at);
        }
        if (at < length && ClassAt(info, text, length, at) != CharClass::Blank) return at;
    }
    while (at < length && ClassAt(info, text, length, at) == CharClass::Blank) {
        at = NextCharOffset(text, length, at);
    }
    return at;
}

int CountCrLf(const char* text, int length) {
    int pairs = 0;
    const char* end = text + length;
    for (const char* p = text + 1; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (p == nullptr) break;
        if (p[-1] == '\r') ++pairs;
    }
    return pairs;
}
