// UTF-8 helpers of the file formats: the one-line sniff, a lenient decoder, a per-unit encoder.
#pragma once

#include <cstdint>

// Whether the bytes follow the sniffing rule: bytes up to 0x7F alone, C0-DF plus one and
// E0-EF plus two continuation bytes (80-BF); any other lead byte, or a sequence cut by the
// end, fails.
bool IsValidUtf8(const char* bytes, int64_t length);

// Lenient decoding to UTF-16: one, two and three byte forms as above; a missing trailing byte
// at the end counts as 0; any other lead byte gives the unit equal to the byte. Counts only
// when units is null; with a buffer stops when it is full (a unit that does not fit is cut)
// and returns the units produced.
int64_t Utf8ToUtf16(const char* bytes, int64_t length, char16_t* units, int64_t capacity);

// Encodes each 16-bit unit by itself (surrogates included) in one to three bytes. Counts only
// when bytes is null; with a buffer stops before a sequence that does not fit.
int64_t Utf16ToUtf8(const char16_t* units, int64_t count, char* bytes, int64_t capacity);
