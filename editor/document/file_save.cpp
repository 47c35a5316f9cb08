// Saving: every logical line from its head row, in the document's encoding and line-end style.
#include <algorithm>
#include <cstring>

#include "editor/document/pfx_edit_doc.h"
#include "editor/document/utf8.h"
#include "platform/archive.h"
#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_mapping.h"

// Each head row carries its whole line in `lineLengthOrBack`. A line end is written only when
// another line follows, so lines "a" and "" save as "a" followed by one line end.
void CPfxEditDoc::SaveAnsi(platform::CArchive& archive) {
    const char* lineEnd = LineEndBytes(lineEndStyle);
    const int lineEndLength = LineEndLength(lineEndStyle);
    // NextHeadRow returns -1 after the last line, which ends the loop.
    for (int r = 0; r >= 0 && r < rowCount;) {
        const LineRecord& head = rows[r];
        if (head.lineLengthOrBack > 0) {
            archive.Write(head.text, static_cast<size_t>(head.lineLengthOrBack));
        }
        r = NextHeadRow(r);
        if (r >= 0) archive.Write(lineEnd, static_cast<size_t>(lineEndLength));
    }
}

// Every line is converted once here, before any byte is written.
int CPfxEditDoc::LongestLineInUnits() {
    const platform::CodePage& page = platform::AnsiCodePage();
    int longest = 0;
    for (int r = 0; r >= 0 && r < rowCount; r = NextHeadRow(r)) {
        const LineRecord& head = rows[r];
        if (head.lineLengthOrBack == 0) continue;
        const int units = page.ToUtf16(head.text, head.lineLengthOrBack, nullptr, 0);
        if (units == 0) {
            ReportNotice(kNoticeEncodeFailed, 0);
            throw platform::CUserException();
        }
        longest = std::max(longest, units);
    }
    return longest;
}

// Shared walk of the UTF-8 and UTF-16 savers: writeUnits(archive, units, count, scratch)
// writes one converted line or line end in the target form.
template <typename WriteUnits>
void CPfxEditDoc::SaveConverted(platform::CArchive& archive, const char* signature,
                                int signatureLength, WriteUnits writeUnits) {
    // This measuring pass runs before the signature is written. A line the code page cannot
    // convert therefore throws while the archive is still untouched.
    const int longest = LongestLineInUnits();
    archive.Write(signature, static_cast<size_t>(signatureLength));
    platform::FileMapping scratch;
    // The scratch holds longest * 2 bytes of UTF-16 followed by the encoded output, at up to 3
    // bytes per unit. For example, a longest line of 10 units maps 66 bytes, and the encoded
    // output starts at byte 20.
    if (longest > 0) MapScratch(scratch, static_cast<int64_t>(longest) * 5 + 16);
    auto* units = reinterpret_cast<char16_t*>(scratch.Data());
    char* encoded = scratch.Data() + static_cast<int64_t>(longest) * 2;

    char16_t lineEnd[2];
    const int lineEndUnits = LineEndLength(lineEndStyle);
    // The line-end bytes are widened to UTF-16 units. For example, CR LF becomes 0x000D 0x000A.
    for (int k = 0; k < lineEndUnits; ++k) {
        lineEnd[k] = static_cast<unsigned char>(LineEndBytes(lineEndStyle)[k]);
    }

    const platform::CodePage& page = platform::AnsiCodePage();
    for (int r = 0; r >= 0 && r < rowCount;) {
        const LineRecord& head = rows[r];
        if (head.lineLengthOrBack > 0) {
            // `longest` is the maximum over all lines, so every line fits the unit buffer.
            const int count = page.ToUtf16(head.text, head.lineLengthOrBack, units, longest);
            writeUnits(archive, units, count, encoded);
        }
        r = NextHeadRow(r);
        if (r >= 0) writeUnits(archive, lineEnd, lineEndUnits, encoded);
    }
}

void CPfxEditDoc::SaveUtf8(platform::CArchive& archive) {
    SaveConverted(archive, "\xEF\xBB\xBF", utf8Signature != 0 ? 3 : 0,
                  [](platform::CArchive& out, const char16_t* units, int count, char* encoded) {
                      char small[8];
                      // Line ends are encoded into a local buffer: the scratch block may not
                      // exist when every line is empty.
                      char* target = encoded != nullptr && count > 2 ? encoded : small;
                      // A UTF-16 unit needs at most 3 bytes of UTF-8.
                      const int64_t capacity = target == small ? sizeof small : count * 3;
                      const int64_t n = Utf16ToUtf8(units, count, target, capacity);
                      out.Write(target, static_cast<size_t>(n));
                  });
}

void CPfxEditDoc::SaveUtf16LE(platform::CArchive& archive) {
    SaveConverted(archive, "\xFF\xFE", 2,
                  [](platform::CArchive& out, const char16_t* units, int count, char*) {
                      // Units are written as stored, which is little-endian on this host.
                      out.Write(units, static_cast<size_t>(count) * 2);
                  });
}

void CPfxEditDoc::SaveUtf16BE(platform::CArchive& archive) {
    SaveConverted(archive, "\xFE\xFF", 2,
                  [](platform::CArchive& out, const char16_t* units, int count, char* encoded) {
                      char small[4];
                      // The 4-byte local buffer holds the 2 units of a line end.
                      char* target = encoded != nullptr && count > 2 ? encoded : small;
                      for (int i = 0; i < count; ++i) {
                          // The high byte is written first.
                          target[2 * i] = static_cast<char>(units[i] >> 8);
                          target[2 * i + 1] = static_cast<char>(units[i] & 0xFF);
                      }
                      out.Write(target, static_cast<size_t>(count) * 2);
                  });
}
