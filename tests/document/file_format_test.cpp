// Loading and saving: detection, decoding, splitting, the four encodings and atomic saves.
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>

#include "editor/document/utf8.h"
#include "platform/archive.h"
#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "tests/document/doc_test_support.h"
#include "tests/document/temp_dir.h"
#include "tests/test_seed.h"

namespace {

// A single document is reused within a test. Open always writes in.asm and SaveBytes always writes
// out.asm, so reopening saved bytes never reads and writes the same file.
struct FileFixture : ::testing::Test {
    TempDir dir;
    CPfxEditDoc doc;

    // Opens the bytes as a file, as the framework does.
    bool Open(const std::string& bytes) {
        // Each call overwrites in.asm, so only the last opened bytes stay on disk.
        const std::string path = dir.File("in.asm");
        TempDir::Write(path, bytes);
        return doc.OnOpenDocument(path);
    }
    std::string SaveBytes() {
        const std::string path = dir.File("out.asm");
        // EXPECT rather than ASSERT is used here: a failed save is reported, and whatever out.asm
        // holds is still returned for comparison.
        EXPECT_TRUE(doc.OnSaveDocument(path)) << doc.LastError();
        return TempDir::Read(path);
    }
};

// This is the UTF-8 byte-order signature. Saves in UTF-8 start with it, and loads recognise it.
const std::string kBom8 = "\xEF\xBB\xBF";

// lines are the document's lines after decoding, in the ANSI code page. UTF-8 and UTF-16 input
// therefore shows up as GBK bytes here.
struct DetectCase {
    const char* name;
    std::string bytes;
    int encoding;
    int style;
    std::vector<std::string> lines;
};

class Detection : public FileFixture, public ::testing::WithParamInterface<DetectCase> {};

// The cases set these rules. For the style, the most common break wins; a tie goes to CR LF over
// LF and to LF over CR, yet every kind of break still splits lines. A zero unit in UTF-16 drops
// the signature's meaning, and the bytes load as ANSI. The lone-signature case loads as UTF-16LE
// with one empty line.
TEST_P(Detection, LoadsLinesEncodingAndStyle) {
    const DetectCase& c = GetParam();
    ASSERT_TRUE(Open(c.bytes)) << doc.LastError();
    EXPECT_EQ(doc.encoding, c.encoding);
    EXPECT_EQ(doc.lineEndStyle, c.style);
    // The stored width is 2 only for CR LF and 1 for the other two styles.
    EXPECT_EQ(doc.lineEndWidth, c.style == kLineEndCrLf ? 2 : 1);
    EXPECT_EQ(Lines(doc), c.lines);
    // A fresh load must leave the document unmodified.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(TableInvariantsHold(doc));
}

// GBK bytes of 中文 are D6 D0 CE C4.
INSTANTIATE_TEST_SUITE_P(
    Files, Detection,
    ::testing::Values(
        DetectCase{"lf_majority", "a\nb\r\nc\n", kEncodingAnsi, kLineEndLf, {"a", "b", "c", ""}},
        DetectCase{
            "crlf_lf_tie_is_crlf", "a\r\nb\nc", kEncodingAnsi, kLineEndCrLf, {"a", "b", "c"}},
        DetectCase{"cr_only", "a\rb\r", kEncodingAnsi, kLineEndCr, {"a", "b", ""}},
        DetectCase{"lf_cr_tie_is_lf",
                   "a\nb\rc\r\nd\ne\rf",
                   kEncodingAnsi,
                   kLineEndLf,
                   {"a", "b", "c", "d", "e", "f"}},
        DetectCase{"cr_at_the_very_end", "x\r", kEncodingAnsi, kLineEndCr, {"x", ""}},
        DetectCase{"gbk_text",
                   "mov \xD6\xD0\xCE\xC4\r\n",
                   kEncodingAnsi,
                   kLineEndCrLf,
                   {"mov \xD6\xD0\xCE\xC4", ""}},
        // A zero byte makes its line the UTF-8 sample, and ASCII with zeros is valid UTF-8.
        DetectCase{"nul_bytes_stay",
                   std::string("a\0b\nc", 5),
                   kEncodingUtf8,
                   kLineEndLf,
                   {std::string("a\0b", 3), "c"}},
        DetectCase{"utf8_with_signature",
                   kBom8 + "x\xE4\xB8\xAD\n",
                   kEncodingUtf8,
                   kLineEndLf,
                   {"x\xD6\xD0", ""}},
        DetectCase{"utf8_without_signature",
                   "; \xE4\xB8\xAD\xE6\x96\x87",
                   kEncodingUtf8,
                   kLineEndCrLf,
                   {"; \xD6\xD0\xCE\xC4"}},
        // Only the first non-ASCII line is sniffed; later invalid bytes become the characters
        // with the same codes (here U+00FF and U+00FE, which GBK lacks, so they become '?').
        DetectCase{"utf8_lenient_after_sample",
                   "\xE4\xB8\xAD\n\xFF\xFEx\n",
                   kEncodingUtf8,
                   kLineEndLf,
                   {"\xD6\xD0", "??x", ""}},
        // The decoder takes the bytes after a lead byte without checking them.
        DetectCase{"utf8_lead_swallows_line_break",
                   "\xE4\xB8\xAD\n\xC3\nz",
                   kEncodingUtf8,
                   kLineEndLf,
                   {"\xD6\xD0", "?z"}},
        DetectCase{"invalid_sample_is_ansi",
                   "\xD6\xD0\n\xE4\xB8\xAD",
                   kEncodingAnsi,
                   kLineEndLf,
                   {"\xD6\xD0", "\xE4\xB8\xAD"}},
        DetectCase{"utf16le",
                   std::string("\xFF\xFE"
                               "a\0\r\0\n\0-N",
                               10),
                   kEncodingUtf16LE,
                   kLineEndCrLf,
                   {"a", "\xD6\xD0"}},
        DetectCase{"utf16le_with_zero_unit_falls_through",
                   std::string("\xFF\xFE"
                               "a\0\0\0",
                               6),
                   kEncodingAnsi,
                   kLineEndCrLf,
                   {std::string("\xFF\xFE"
                                "a\0\0\0",
                                6)}},
        DetectCase{"utf16be",
                   std::string("\xFE\xFF\0a\0\nN-", 8),
                   kEncodingUtf16BE,
                   kLineEndLf,
                   {"a", "\xD6\xD0"}},
        DetectCase{"utf16be_with_zero_unit_is_ansi",
                   std::string("\xFE\xFF\0\0", 4),
                   kEncodingAnsi,
                   kLineEndCrLf,
                   {std::string("\xFE\xFF\0\0", 4)}},
        DetectCase{"lone_signature_utf16le", "\xFF\xFE", kEncodingUtf16LE, kLineEndCrLf, {""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileFixture, EmptyFileKeepsEncodingAndStyleAndGetsOneRow) {
    // An empty file gives no bytes to detect from. The encoding and style set before the load must
    // survive, and the document still gets one row.
    doc.encoding = kEncodingUtf16BE;
    doc.lineEndStyle = kLineEndCr;
    doc.lineEndWidth = 1;
    ASSERT_TRUE(Open(""));
    EXPECT_EQ(doc.rowCount, 1);
    EXPECT_EQ(doc.encoding, kEncodingUtf16BE);
    EXPECT_EQ(doc.lineEndStyle, kLineEndCr);
    EXPECT_EQ(doc.lineEndWidth, 1);
}

TEST_F(FileFixture, TextLengthIsTheConvertedByteCount) {
    // textLength counts the decoded bytes with each break as it stood in the file. Here that is 9,
    // though the two breaks are of different kinds.
    ASSERT_TRUE(Open("ab\r\ncd\nef"));
    EXPECT_EQ(doc.textLength, 9);
    ASSERT_TRUE(Open(kBom8 + "\xE4\xB8\xAD\n"));
    // The 3 UTF-8 bytes of the character become 2 code-page bytes and the LF adds 1. The signature
    // adds nothing.
    EXPECT_EQ(doc.textLength, 3);  // two GBK bytes and the LF
}

struct SaveCase {
    const char* name;
    std::vector<std::string> lines;
    int encoding;
    int style;
    std::string bytes;
};

class Saving : public FileFixture, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(Saving, WritesEncodingAndLineEnds) {
    const SaveCase& c = GetParam();
    std::string text;
    // The lines are joined with CR LF for LoadText. The saved breaks must still follow the style
    // set below.
    for (size_t i = 0; i < c.lines.size(); ++i) text += (i ? "\r\n" : "") + c.lines[i];
    doc.DeleteContents();
    doc.LoadText(text.data(), static_cast<int64_t>(text.size()));
    doc.encoding = c.encoding;
    doc.lineEndStyle = c.style;
    // The expected bytes show that no break is added after the last line, that UTF-8 and UTF-16
    // saves begin with their signature, and that an empty UTF-16 document is the signature alone.
    EXPECT_EQ(SaveBytes(), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Saving,
    ::testing::Values(
        SaveCase{"ansi_cr_has_no_final_break", {"ab", "cd"}, kEncodingAnsi, kLineEndCr, "ab\rcd"},
        SaveCase{"ansi_crlf", {"x", "", "y"}, kEncodingAnsi, kLineEndCrLf, "x\r\n\r\ny"},
        SaveCase{"utf8_three_empty_lines",
                 {"", "", ""},
                 kEncodingUtf8,
                 kLineEndCrLf,
                 kBom8 + "\r\n\r\n"},
        SaveCase{"utf8_chinese_lf",
                 {"\xD6\xD0", "a"},
                 kEncodingUtf8,
                 kLineEndLf,
                 kBom8 + "\xE4\xB8\xAD\na"},
        SaveCase{"utf16le",
                 {"a", "\xD6\xD0"},
                 kEncodingUtf16LE,
                 kLineEndLf,
                 std::string("\xFF\xFE"
                             "a\0\n\0-N",
                             8)},
        SaveCase{"utf16be_crlf",
                 {"a", ""},
                 kEncodingUtf16BE,
                 kLineEndCrLf,
                 std::string("\xFE\xFF\0a\0\r\0\n", 8)},
        SaveCase{"utf16be_empty", {""}, kEncodingUtf16BE, kLineEndCrLf, "\xFE\xFF"}),
    [](const auto& info) { return std::string(info.param.name); });

// Random GBK text: ASCII, double-byte characters, NUL bytes, lone CR and LF.
std::string RandomGbkText(std::mt19937& rng, int characters) {
    // kind picks the character class out of 10: 0 gives a double-byte character, 1 gives CR LF, 2
    // gives a NUL (one time in three) or else a lone CR or LF, and 3 to 9 give printable ASCII.
    std::string text;
    std::uniform_int_distribution<int> kind(0, 9);
    for (int i = 0; i < characters; ++i) {
        switch (kind(rng)) {
            case 0:  // a double-byte character from the fully assigned GB2312 rows B0-D6
                // The lead byte runs from B0 to B0 + 26 = D6, and the trail byte from A1 to A1 +
                // 5D = FE.
                text += static_cast<char>(0xB0 + rng() % 0x27);
                text += static_cast<char>(0xA1 + rng() % 0x5E);
                break;
            case 1:
                text += "\r\n";
                break;
            case 2:
                text += (rng() % 3 == 0) ? '\0' : (rng() % 2 ? '\r' : '\n');
                break;
            default:
                // 0x20 plus at most 0x5E gives 0x20 to 0x7E, the printable ASCII range.
                text += static_cast<char>(0x20 + rng() % 0x5F);
        }
    }
    return text;
}

// Saving a random text in every encoding and style, loading the file and saving it again
// gives the same bytes. Detection limits shape the input: the text opens with a GBK comment
// line that is not valid UTF-8 (otherwise an ANSI file could be sniffed as UTF-8), and texts
// saved as UTF-16 hold no NUL (a zero unit means "not UTF-16").
TEST_F(FileFixture, EveryEncodingAndStyleRoundTripsRandomGbkText) {
    // The seed is printed with every failure, so a failing run can be repeated with the same text.
    const unsigned seed = TestSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with PELLICOR_TEST_SEED)");
    std::mt19937 rng(seed);
    for (int trial = 0; trial < 20; ++trial) {
        // The leading comment line holds GBK bytes that are not valid UTF-8, so an ANSI save is
        // sniffed back as ANSI. Between 1 and 400 random characters follow it.
        std::string text = "; \xD6\xD0\xCE\xC4\r\n" + RandomGbkText(rng, 1 + rng() % 400);
        // Odd trials have no NUL, so the UTF-16 encodings are tested on at least half of the
        // trials.
        if (trial % 2 == 1) std::replace(text.begin(), text.end(), '\0', 'z');
        const bool hasNul = text.find('\0') != std::string::npos;
        for (int encoding : {kEncodingAnsi, kEncodingUtf8, kEncodingUtf16LE, kEncodingUtf16BE}) {
            if (hasNul && (encoding == kEncodingUtf16LE || encoding == kEncodingUtf16BE)) continue;
            for (int style : {kLineEndCrLf, kLineEndLf, kLineEndCr}) {
                // The text is reloaded for each encoding and style, because Open below has
                // replaced the document's contents.
                doc.DeleteContents();
                doc.LoadText(text.data(), static_cast<int64_t>(text.size()));
                const auto lines = Lines(doc);
                doc.encoding = encoding;
                doc.lineEndStyle = style;
                const std::string first = SaveBytes();
                ASSERT_TRUE(Open(first)) << doc.LastError();
                EXPECT_EQ(doc.encoding, encoding);
                EXPECT_EQ(Lines(doc), lines) << "encoding " << encoding << " style " << style;
                // The second save must equal the first. ASSERT stops the test at the first
                // mismatch, so one bad encoding is not reported many times.
                ASSERT_EQ(SaveBytes(), first) << "encoding " << encoding << " style " << style;
            }
        }
    }
}

TEST_F(FileFixture, LoadTextThenAnsiSaveGivesTheInputForEachUniformStyle) {
    // lineEndStyle is never set in this test. The saved bytes can equal the input for all three
    // styles only if LoadText takes the style from the text.
    const unsigned seed = TestSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with PELLICOR_TEST_SEED)");
    std::mt19937 rng(seed);
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        std::string text;
        for (int line = 0; line < 50; ++line) {
            if (line > 0) text += lineEnd;
            // Lines without CR and LF so the only breaks are the chosen style.
            for (char c : RandomGbkText(rng, static_cast<int>(rng() % 30))) {
                text += (c == '\r' || c == '\n') ? 'x' : c;
            }
        }
        doc.DeleteContents();
        doc.LoadText(text.data(), static_cast<int64_t>(text.size()));
        doc.encoding = kEncodingAnsi;
        EXPECT_EQ(SaveBytes(), text) << "line end " << int(lineEnd[0]);
    }
}

TEST_F(FileFixture, CodePage932TrailBytesAreNeverSplitOrTakenForAscii) {
    // In code page 932 these double-byte characters end in 5C and 7C, the same values as backslash
    // and bar. Splitting or converting them byte by byte would change the text.
    platform::ScopedAnsiCodePage sjis(932);
    // ソ (83 5C), 表 (95 5C) and － (81 7C) next to real backslashes and bars.
    const std::string text = "a\x83\x5C\\|\x95\x5C\x81\x7C|";
    doc.DeleteContents();
    doc.LoadText(text.data(), static_cast<int64_t>(text.size()));
    for (int encoding : {kEncodingUtf8, kEncodingUtf16LE, kEncodingUtf16BE}) {
        doc.encoding = encoding;
        const std::string saved = SaveBytes();
        if (encoding == kEncodingUtf8) {
            // The expected UTF-8 has each double-byte character as one 3-byte sequence, with the
            // real backslash and bars kept as single bytes.
            EXPECT_EQ(saved, kBom8 + "a\xE3\x82\xBD\\|\xE8\xA1\xA8\xEF\xBC\x8D|");
        }
        ASSERT_TRUE(Open(saved));
        // Reopening the saved file must give back the original code page 932 bytes as a single
        // line, for each of the three encodings.
        EXPECT_EQ(Lines(doc), (std::vector<std::string>{text}));
    }
}

TEST(Utf8Helpers, CountAndCutWithSmallBuffers) {
    const std::string bytes = "a\xE4\xB8\xAD\xC3\xA9";
    // Passing a null buffer returns the number of units needed: "a", U+4E2D and U+00E9 make 3.
    EXPECT_EQ(Utf8ToUtf16(bytes.data(), 6, nullptr, 0), 3);
    char16_t units[3];
    // With room for only 2 units, the conversion writes 2 and stops.
    EXPECT_EQ(Utf8ToUtf16(bytes.data(), 6, units, 2), 2);
    EXPECT_EQ(units[1], u'\u4E2D');
    EXPECT_EQ(Utf8ToUtf16("\xE4\xB8", 2, units, 3), 1);  // missing byte counts as 0
    EXPECT_EQ(units[0], char16_t(0x4E00));
    const char16_t source[] = {u'a', u'\u00E9', u'\u4E2D', 0xD800};
    // A lone surrogate still takes 3 bytes, so the total is 1 + 2 + 3 + 3 = 9.
    EXPECT_EQ(Utf16ToUtf8(source, 4, nullptr, 0), 1 + 2 + 3 + 3);
    char out[8];
    // With 5 bytes of room, "a" and e-acute use 3. The next 3-byte sequence does not fit and is
    // not written in part.
    EXPECT_EQ(Utf16ToUtf8(source, 4, out, 5), 3);  // the three-byte sequence does not fit
    EXPECT_FALSE(IsValidUtf8("\xE4\xB8", 2));
    // This validator rejects 4-byte sequences as well as truncated ones.
    EXPECT_FALSE(IsValidUtf8("\xF0\x9F\x98\x80", 4));
    EXPECT_TRUE(IsValidUtf8("ok\xC3\xA9", 4));
}

// ---- Failed saves leave the old file as it was -------------------------------------------

struct FailedSave : FileFixture {
    // target starts with old on disk, while the document holds a large, modified text that never
    // reaches it.
    std::string target;
    const std::string old = "old contents\r\n";
    // The new text is 200000 bytes, so a failing save has written a large part of it by the time
    // it stops.
    void SetUp() override {
        target = dir.File("keep.asm");
        TempDir::Write(target, old);
        ASSERT_TRUE(doc.OnOpenDocument(target));
        doc.DeleteContents();
        const std::string text(200000, 'n');
        doc.LoadText(text.data(), static_cast<int64_t>(text.size()));
        doc.SetModifiedFlag(true);
    }
    // A failed save must leave the old bytes, keep the document modified and set an error. Only
    // keep.asm may remain in the folder, so no temporary file is left behind.
    void ExpectUntouched(const CPfxEditDoc& saver) {
        EXPECT_EQ(TempDir::Read(target), old);
        EXPECT_TRUE(saver.IsModified());
        EXPECT_FALSE(saver.LastError().empty());
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            EXPECT_EQ(entry.path().filename(), "keep.asm") << "left behind: " << entry.path();
        }
    }
};

TEST_F(FailedSave, WhenTheDiskFillsUp) {
#ifdef _WIN32
    GTEST_SKIP()
        << "needs a per-process file size limit to fail write() part-way; Windows has none";
#else
    // A file size limit makes write() fail part-way, as a full disk does.
    struct rlimit saved {};
    // The limit is 4096 bytes. SIGXFSZ is ignored, so an over-long write() returns an error
    // instead of ending the process.
    getrlimit(RLIMIT_FSIZE, &saved);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    tight.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &tight);
    const bool saved_ok = doc.OnSaveDocument(target);
    // The old limit and signal handler are put back before any check, so a failed check cannot
    // leave the limit in place for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved_ok);
    ExpectUntouched(doc);
#endif
}

TEST_F(FailedSave, WhenSavingStopsPartWayWithANotice) {
    // A saver that has written part of the text when it gives up, as an encoding failure
    // (notice 261) or a failed scratch mapping (notice 258) does.
    struct GivesUp : CPfxEditDoc {
        void Serialize(platform::CArchive& archive) override {
            // Loading goes through the normal code. Only saving writes 300000 bytes, raises the
            // notice and throws.
            if (archive.IsLoading()) return CPfxEditDoc::Serialize(archive);
            const std::string part(300000, 'p');
            archive.Write(part.data(), part.size());
            ReportNotice(kNoticeEncodeFailed, 0);
            throw platform::CUserException();
        }
    } partial;
    partial.DeleteContents();
    partial.LoadText("new", 3);
    partial.SetModifiedFlag(true);
    EXPECT_FALSE(partial.OnSaveDocument(target));
    ExpectUntouched(partial);
}

// The save must fail and leave the directory in place. The directory is removed before
// ExpectUntouched, because that check allows only keep.asm in the folder.
TEST_F(FailedSave, WhenTheTargetIsADirectory) {
    std::filesystem::create_directory(dir.File("sub.asm"));
    EXPECT_FALSE(doc.OnSaveDocument(dir.File("sub.asm")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("sub.asm")));
    std::filesystem::remove(dir.File("sub.asm"));
    ExpectUntouched(doc);
}

TEST_F(FailedSave, WhenTheFolderDoesNotExist) {
    // A path in a folder that does not exist must fail without creating that folder.
    EXPECT_FALSE(doc.OnSaveDocument(dir.File("missing/x.asm")));
    ExpectUntouched(doc);
}

TEST_F(FileFixture, OpeningAMissingFileLeavesTheDocumentUnchanged) {
    // A failed open must keep the text from the earlier successful one and set an error.
    ASSERT_TRUE(Open("keep me"));
    EXPECT_FALSE(doc.OnOpenDocument(dir.File("nope.asm")));
    EXPECT_EQ(Lines(doc), (std::vector<std::string>{"keep me"}));
    EXPECT_FALSE(doc.LastError().empty());
}

TEST_F(FileFixture, SaveUnderANewPathKeepsTheWrapSetting) {
    ASSERT_TRUE(Open("a"));
    // The wrap settings must survive the save under a new path, and the document's path name must
    // become the new one. The test expects ShowRuler to read 1 after the save.
    doc.wrapMode = 2;
    doc.wrapColumn = 10;
    doc.ShowRuler = 0;
    ASSERT_TRUE(doc.OnSaveDocument(dir.File("other.asm")));
    EXPECT_EQ(doc.GetPathName(), dir.File("other.asm"));
    EXPECT_EQ(doc.wrapMode, 2);
    EXPECT_EQ(doc.wrapColumn, 10);
    EXPECT_EQ(doc.ShowRuler, 1);
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
