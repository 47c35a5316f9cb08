// Loading: encoding detection, decoding to the ANSI code page, and splitting into rows.
#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "editor/document/pfx_edit_doc.h"
#include "editor/document/utf8.h"
#include "platform/archive.h"
#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/file_mapping.h"

static_assert(std::endian::native == std::endian::little,
              "UTF-16LE units are read straight from memory");

namespace {

using platform::FileMapping;

const char16_t* Units(const char* bytes) {
    return reinterpret_cast<const char16_t*>(bytes);
}

// Returns true only when no unit after the first equals `a` or `b`. Units are counted as size / 2,
// so an odd trailing byte is never read.
bool LaterUnitsAvoid(const char* data, int64_t size, char16_t a, char16_t b) {
    const char16_t* units = Units(data);
    const int64_t count = size / 2;
    for (int64_t i = 1; i < count; ++i) {
        if (units[i] == a || units[i] == b) return false;
    }
    return true;
}

// A candidate needs an even, nonzero size and the given first unit. On this little-endian host the
// bytes FF FE read as 0xFEFF, so 0xFEFF means little-endian and 0xFFFE means big-endian. The
// signature must not appear again, and no unit may be zero.
bool LooksUtf16(const char* data, int64_t size, char16_t signature) {
    if (size < 2 || size % 2 != 0 || Units(data)[0] != signature) return false;
    return LaterUnitsAvoid(data, size, signature, 0);
}

// The first line holding a byte >= 0x80 or a zero byte must be valid UTF-8.
bool SniffUtf8(const char* data, int64_t size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    // `hit` stops at the first byte that is zero or at least 0x80. If no byte does, the text is
    // pure ASCII and is not called UTF-8, so it loads as ANSI.
    int64_t hit = 0;
    while (hit < size && p[hit] != 0 && p[hit] < 0x80) ++hit;
    if (hit == size) return false;
    // The check widens to the whole line around `hit`, bounded by CR or LF. For "ab\ncé\n", only
    // "cé" is validated.
    int64_t start = hit;
    while (start > 0 && p[start - 1] != '\r' && p[start - 1] != '\n') --start;
    int64_t end = hit;
    while (end < size && p[end] != '\r' && p[end] != '\n') ++end;
    return IsValidUtf8(data + start, end - start);
}

bool StartsWithUtf8Signature(const char* data, int64_t size) {
    return size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
}

// The order of the tests matters. Little-endian UTF-16 text is full of zero bytes, which the UTF-8
// sniff also stops at, so that test runs first. A file that matches none of the tests is taken as
// ANSI.
int DetectEncoding(const char* data, int64_t size) {
    if (LooksUtf16(data, size, 0xFEFF)) return kEncodingUtf16LE;
    if (SniffUtf8(data, size)) return kEncodingUtf8;
    if (LooksUtf16(data, size, 0xFFFE)) return kEncodingUtf16BE;
    return kEncodingAnsi;
}

// Swaps the two bytes of each unit in place. For example, BE bytes 00 41 read here as 0x4100 and
// become 0x0041.
void SwapUnits(char16_t* units, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        units[i] = static_cast<char16_t>((units[i] >> 8) | (units[i] << 8));
    }
}

}  // namespace

// Loading reads the archive's file directly. Saving picks the writer from `encoding`, and any
// value not listed saves as ANSI.
void CPfxEditDoc::Serialize(platform::CArchive& archive) {
    if (archive.IsLoading()) {
        LoadFromFile(*archive.GetFile());
        return;
    }
    switch (encoding) {
        case kEncodingUtf8:
            SaveUtf8(archive);
            break;
        case kEncodingUtf16LE:
            SaveUtf16LE(archive);
            break;
        case kEncodingUtf16BE:
            SaveUtf16BE(archive);
            break;
        default:
            SaveAnsi(archive);
            break;
    }
}

// Maps scratch memory, turning a failure into notice 258 before the exception goes on.
void CPfxEditDoc::MapScratch(FileMapping& mapping, int64_t size) {
    try {
        mapping.MapFile(nullptr, size);
    } catch (const platform::CMemoryException&) {
        ReportNotice(kNoticeOutOfMemory, 0);
        // The exception is rethrown, so the caller's open or save still fails after the notice.
        throw;
    }
}

void CPfxEditDoc::LoadFromFile(platform::CFile& file) {
    const auto size = static_cast<int64_t>(file.GetLength());
    if (size > INT_MAX) {
        // Rows and conversions count in 32 bits; refuse instead of truncating the text.
        ReportNotice(kNoticeOutOfMemory, 0);
        throw platform::CMemoryException();
    }
    FileMapping source;
    // The count is cleared before the early return, so an empty file does not keep the count from
    // an earlier load.
    replacedCharacters = 0;
    // A result of 0, as for an empty file, leaves the table empty and `encoding` unchanged.
    if (source.MapFile(&file, size) == 0) {
        utf8Signature = 0;  // an empty file has no signature to give back
        return;
    }
    encoding = DetectEncoding(source.Data(), size);
    // Only a UTF-8 load can clear the flag, and it does so when the file lacked EF BB BF.
    utf8Signature = encoding != kEncodingUtf8 || StartsWithUtf8Signature(source.Data(), size);
    switch (encoding) {
        case kEncodingUtf8:
            LoadUtf8(source);
            break;
        case kEncodingUtf16BE:
            LoadUtf16BE(source);
            break;
        case kEncodingUtf16LE:
            LoadUtf16LE(source);
            break;
        default:
            LoadText(source.Data(), size);
            break;
    }
}

void CPfxEditDoc::LoadUtf8(FileMapping& source) {
    const int64_t count = Utf8ToUtf16(source.Data(), source.Size(), nullptr, 0);
    // The file is non-empty here, so a count of 0 means nothing decoded. FailDecoding always
    // throws, so the `return` never completes normally.
    if (count == 0) return FailDecoding(0);
    FileMapping units;
    // This is a two-pass conversion: the count pass above sizes a scratch mapping of count * 2
    // bytes, and the second pass fills it.
    MapScratch(units, count * 2);
    auto* out = reinterpret_cast<char16_t*>(units.Data());
    const int64_t produced = Utf8ToUtf16(source.Data(), source.Size(), out, count);
    if (produced == 0) return FailDecoding(0);
    // The source mapping is released before the next stage maps its own copy of the text.
    source.Close();
    units.SetSize(produced * 2);
    if (out[0] == 0xFFFE) SwapUnits(out, produced);
    LoadUtf16LE(units);
}

void CPfxEditDoc::LoadUtf16BE(FileMapping& source) {
    FileMapping units;
    // The text is swapped in a scratch copy, so the source mapping is only read.
    MapScratch(units, source.Size());
    const int64_t count = source.Size() / 2;
    std::memcpy(units.Data(), source.Data(), static_cast<size_t>(count * 2));
    SwapUnits(reinterpret_cast<char16_t*>(units.Data()), count);
    source.Close();
    units.SetSize(count * 2);
    LoadUtf16LE(units);
}

void CPfxEditDoc::LoadUtf16LE(FileMapping& source) {
    if (source.Size() < 2) return;
    const char16_t* units = Units(source.Data());
    int64_t count = source.Size() / 2;
    if (units[0] == 0xFEFF) {
        ++units;
        --count;
    }
    // A file holding nothing but the signature loads as an empty table.
    if (count == 0) return;
    const platform::CodePage& page = platform::AnsiCodePage();
    const int bytes = page.FromUtf16(units, static_cast<int>(count), nullptr, 0);
    if (bytes == 0) return FailDecoding(0);
    FileMapping ansi;
    MapScratch(ansi, bytes);
    bool replaced = false;
    const int converted =
        page.FromUtf16(units, static_cast<int>(count), ansi.Data(), bytes, &replaced);
    if (converted == 0) return FailDecoding(0);
    // Replaced characters are counted only when the conversion reports a replacement, because the
    // count walks the text again.
    if (replaced) replacedCharacters = page.CountUnmappable(units, count);
    // Closing the UTF-16 mapping before LoadText copies the ANSI bytes into the arena lowers the
    // peak memory of the load.
    source.Close();
    LoadText(ansi.Data(), converted);
    if (replacedCharacters > 0) {
        // The notice value is an int, so the count is clamped to INT_MAX.
        ReportNotice(kNoticeCharactersReplaced,
                     static_cast<int>(std::min<int64_t>(replacedCharacters, INT_MAX)));
    }
}

// Decoding produced nothing: the open fails instead of showing an empty document that a
// later save would write over the file.
void CPfxEditDoc::FailDecoding(int converterResult) {
    ReportNotice(kNoticeDecodeFailed, converterResult);
    throw platform::CUserException();
}

void CPfxEditDoc::LoadText(const char* text, int64_t length) {
    textLength = 0;
    lineCount = 1;
    lineEndWidth = 2;
    lineEndStyle = kLineEndCrLf;

    int64_t nLF = 0, nCRLF = 0, nCR = 0;
    const char* p = text;
    const char* const end = text + length;
    // The next CR is found once and reused until passed: files without CR pay one scan.
    const char* nextCR =
        length > 0 ? static_cast<const char*>(std::memchr(p, '\r', end - p)) : nullptr;
    int index = rowCount;
    while (p < end) {
        // The cached CR is searched for again only after `p` has moved past it.
        if (nextCR != nullptr && nextCR < p) {
            nextCR = static_cast<const char*>(std::memchr(p, '\r', end - p));
        }
        const char* limit = nextCR != nullptr ? nextCR : end;
        // LF is searched for only before the next CR. For "a\r\nb", the limit is the CR at 1, no
        // LF is found, and the CR branch sees the LF after it. That gives one CR LF break and
        // `next` = 3.
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', limit - p));
        const char* lineEnd;
        const char* next;
        if (lf != nullptr) {
            lineEnd = lf;
            next = lf + 1;
            ++nLF;
        } else if (nextCR != nullptr) {
            lineEnd = nextCR;
            if (nextCR + 1 < end && nextCR[1] == '\n') {
                next = nextCR + 2;
                ++nCRLF;
            } else {
                next = nextCR + 1;
                ++nCR;
            }
        } else {
            // No line break is left. The rest of the text becomes the final row below.
            break;
        }
        AppendRow(index++, p, static_cast<int>(lineEnd - p), kRowLineBreak);
        p = next;
    }
    // The final row is always appended, even when it is empty. For example, "a\n" gives the rows
    // "a" and "".
    AppendRow(index++, p, static_cast<int>(end - p), 0);

    textLength = length;
    lineCount = index;
    // The most common break wins. A tie with CR LF keeps CR LF, and a tie between LF and CR picks
    // LF. For example, 2 LF, 0 CR LF and 2 CR gives LF. A text with no break keeps CR LF.
    if (nLF > nCRLF && nLF >= nCR) {
        lineEndStyle = kLineEndLf;
        lineEndWidth = 1;
    } else if (nCR > nCRLF && nCR >= nLF) {
        lineEndStyle = kLineEndCr;
        lineEndWidth = 1;
    }
}
