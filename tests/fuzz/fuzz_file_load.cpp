// Fuzz target: arbitrary bytes opened as a document file, then saved back in the detected form.
// The table must be sound after every open; when nothing was lost on the way in (no default
// characters, a reversible code-page mapping), the saved bytes must equal the file with its
// line breaks written in the detected style (a UTF-8 signature kept as it was found).
#ifdef _WIN32
#include <filesystem>
#include <fstream>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "editor/document/pfx_edit_doc.h"
#include "platform/archive.h"
#include "platform/code_page.h"
#include "platform/file.h"
#include "tests/fuzz/fuzz_checks.h"

#ifdef _WIN32
// After the project headers: windows.h defines VK_ macros that would rename their keys.
#include <windows.h>
#endif

namespace {

using Units = std::u16string;

struct BreakCounts {
    int64_t lf = 0, crlf = 0, cr = 0;
};

// Splits at LF, CR LF and lone CR and joins with `lineEnd`; works on bytes or 16-bit units.
template <typename Str>
Str NormaliseBreaks(const Str& text, const Str& lineEnd, BreakCounts* counts) {
    Str out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++counts->lf;
            out += lineEnd;
        } else if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++counts->crlf;
                ++i;
            } else {
                ++counts->cr;
            }
            out += lineEnd;
        } else {
            out += text[i];
        }
    }
    return out;
}

int ExpectedStyle(const BreakCounts& n) {
    if (n.lf > n.crlf && n.lf >= n.cr) return kLineEndLf;
    if (n.cr > n.crlf && n.cr >= n.lf) return kLineEndCr;
    return kLineEndCrLf;
}

// Strict decoding of the editor's UTF-8 form (one to three bytes, shortest form only);
// false when the bytes are not exactly what the saver would write back.
bool DecodeCanonicalUtf8(const std::string& bytes, Units* units) {
    for (size_t i = 0; i < bytes.size();) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        auto trail = [&](size_t k) {
            return i + k < bytes.size() &&
                   (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
        };
        auto low = [&](size_t k) { return static_cast<unsigned char>(bytes[i + k]) & 0x3F; };
        if (b0 < 0x80) {
            *units += static_cast<char16_t>(b0);
            i += 1;
        } else if (b0 >= 0xC0 && b0 <= 0xDF && trail(1)) {
            const unsigned u = ((b0 & 0x1Fu) << 6) | low(1);
            if (u < 0x80) return false;
            *units += static_cast<char16_t>(u);
            i += 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF && trail(1) && trail(2)) {
            const unsigned u = ((b0 & 0x0Fu) << 12) | (low(1) << 6) | low(2);
            if (u < 0x800) return false;
            *units += static_cast<char16_t>(u);
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

// Whether the units survive the trip through the code page unchanged.
bool SurvivesCodePage(const Units& units) {
    const platform::CodePage& page = platform::AnsiCodePage();
    if (units.empty()) return true;
    bool usedDefault = false;
    const int n =
        page.FromUtf16(units.data(), static_cast<int>(units.size()), nullptr, 0, &usedDefault);
    if (usedDefault) return false;
    std::string ansi(static_cast<size_t>(n), '\0');
    page.FromUtf16(units.data(), static_cast<int>(units.size()), ansi.data(), n);
    return page.ToUtf16(ansi) == units;
}

std::string UnitsAsBytes(const Units& units, bool bigEndian) {
    std::string out;
    for (char16_t u : units) {
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

std::string Saved(CPfxEditDoc& doc) {
    platform::CMemFile memory;
    {
        platform::CArchive archive(&memory, platform::CArchive::store);
        doc.Serialize(archive);
        archive.Flush();
    }
    return std::string(memory.Bytes().begin(), memory.Bytes().end());
}

Units LineEndUnits(int style) {
    const std::string bytes = CPfxEditDoc::LineEndBytes(style);
    return Units(bytes.begin(), bytes.end());
}

// The bytes a lossless load must save back, or false when the oracle cannot tell.
bool ExpectedSave(const std::string& file, int encoding, int style, std::string* expected,
                  int* expectedStyle) {
    BreakCounts counts;
    const std::string lineEnd = CPfxEditDoc::LineEndBytes(style);
    if (encoding == kEncodingAnsi) {
        *expected = NormaliseBreaks(file, lineEnd, &counts);
        *expectedStyle = ExpectedStyle(counts);
        return true;
    }
    Units units;
    std::string utf8;
    if (encoding == kEncodingUtf8) {
        utf8 = file.compare(0, 3, "\xEF\xBB\xBF") == 0 ? file.substr(3) : file;
        if (!DecodeCanonicalUtf8(utf8, &units)) return false;
        if (!units.empty() && units[0] == 0xFFFE) return false;  // read as swapped units
        if (!units.empty() && units[0] == 0xFEFF) return false;  // a second signature
    } else {
        const bool bigEndian = encoding == kEncodingUtf16BE;
        for (size_t i = 2; i + 1 < file.size(); i += 2) {
            const auto a = static_cast<unsigned char>(file[i]);
            const auto b = static_cast<unsigned char>(file[i + 1]);
            units += static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
        }
    }
    if (!SurvivesCodePage(units)) return false;
    const Units normalised = NormaliseBreaks(units, LineEndUnits(style), &counts);
    *expectedStyle = ExpectedStyle(counts);
    if (encoding == kEncodingUtf8) {
        BreakCounts same;
        // The signature comes back only when the file had one.
        const bool signature = file.compare(0, 3, "\xEF\xBB\xBF") == 0;
        *expected = (signature ? "\xEF\xBB\xBF" : "") + NormaliseBreaks(utf8, lineEnd, &same);
    } else if (encoding == kEncodingUtf16LE) {
        *expected = "\xFF\xFE" + UnitsAsBytes(normalised, false);
    } else {
        *expected = "\xFE\xFF" + UnitsAsBytes(normalised, true);
    }
    return true;
}

#ifdef _WIN32
// The input as a file on disk (no memory files on Windows); its path.
std::string InputFile(const uint8_t* data, size_t size) {
    struct RemovedAtExit {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() /
            ("pellicor-fuzz-" + std::to_string(::GetCurrentProcessId()) + ".bin");
        ~RemovedAtExit() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    };
    static const RemovedAtExit file;
    const std::filesystem::path& path = file.path;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    fuzz::Check(out.good(), "cannot write the input file");
    return path.string();
}
#else
std::string InputFile(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("pellicor-fuzz-file", MFD_CLOEXEC);
    fuzz::Check(fd >= 0, "memfd_create failed");
    fuzz::Check(ftruncate(fd, 0) == 0, "ftruncate failed");
    fuzz::Check(size == 0 || pwrite(fd, data, size, 0) == static_cast<ssize_t>(size),
                "pwrite failed");
    return "/proc/self/fd/" + std::to_string(fd);
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = InputFile(data, size);
    const std::string file(reinterpret_cast<const char*>(data), size);

    CPfxEditDoc doc;
    doc.OnNewDocument();
    if (!doc.OnOpenDocument(path)) {
        // Only a decoding failure may refuse bytes; the document must still be usable.
        doc.OnContentReady(nullptr);
        fuzz::CheckTable(doc, "after a refused open");
        return 0;
    }
    fuzz::CheckTable(doc, "after opening");
    if (size == 0) {
        fuzz::Check(doc.rowCount == 1 && doc.rows[0].rowLength == 0,
                    "empty file not one empty row");
        return 0;
    }

    std::string expected;
    int expectedStyle = -1;
    if (!ExpectedSave(file, doc.encoding, doc.lineEndStyle, &expected, &expectedStyle)) return 0;
    fuzz::Check(doc.lineEndStyle == expectedStyle,
                "line-end style " + std::to_string(doc.lineEndStyle) + ", counts say " +
                    std::to_string(expectedStyle));
    const std::string saved = Saved(doc);
    fuzz::Check(saved == expected, "saving in encoding " + std::to_string(doc.encoding) + " gave " +
                                       std::to_string(saved.size()) + " bytes, expected " +
                                       std::to_string(expected.size()));
    return 0;
}
