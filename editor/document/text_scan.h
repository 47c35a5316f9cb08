// Stepping through code-page text a character at a time, both ways, and word classes.
#pragma once

#include <cstdint>

class EditInfo;

// Offset of the character after the one at `offset` (a lead byte with a following byte in the
// text makes a two-byte character). Never beyond `length`.
int NextCharOffset(const char* text, int length, int offset);
// Offset of the character before `offset`, decided from the run of lead-byte values before
// it. 0 stays 0.
int PrevCharOffset(const char* text, int offset);
// Moves an offset that falls between a lead byte and its trail byte forward behind the
// character; clamps into [0, length].
int SnapToCharStart(const char* text, int length, int offset);
// Number of characters in the bytes.
int CountChars(const char* text, int length);
// Number of CR LF pairs in the bytes.
int CountCrLf(const char* text, int length);

enum class CharClass { Blank, Delimiter, Word };
// Class of the character at `offset` (which must be < length).
CharClass ClassAt(const EditInfo& info, const char* text, int length, int offset);

// Word boundaries within one line's bytes, for word moves and by-word deletions.
int WordLeft(const EditInfo& info, const char* text, int length, int offset);
int WordRight(const EditInfo& info, const char* text, int length, int offset);
