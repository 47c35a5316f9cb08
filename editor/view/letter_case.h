// Letter case of code-page characters: classified and mapped through Unicode, table-free.
#pragma once

#include <cstdint>

enum class LetterCase { None, Lower, Upper };

// Simple one-to-one case of a UTF-16 unit, for the letters the supported code pages hold:
// ASCII, Latin-1, Latin Extended-A, the pinyin letters of Latin Extended-B, Greek, Cyrillic
// and the full-width Latin letters. Everything else (digits, CJK ideographs, symbols) is
// None. A letter without a partner of the other case (U+00DF) is cased but maps to itself.
LetterCase CaseOfUnit(char16_t unit);
char16_t UpperOfUnit(char16_t unit);
char16_t LowerOfUnit(char16_t unit);

// One character of code-page text: its size in bytes (2 for a lead byte followed inside
// `length`) and its case.
struct CodePageLetter {
    int size;
    LetterCase letterCase;
};
CodePageLetter LetterAt(const char* text, int length, int at);

// Writes the character at text[0..size) mapped to `target` into out[0..size) and returns true
// when that changes it. A mapped character that the code page lacks, or that it encodes in
// another number of bytes, leaves the character as it is (false).
bool MapLetter(const char* text, int size, LetterCase target, char* out);
