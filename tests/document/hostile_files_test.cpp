// Hostile files: empty, all zero bytes, broken encodings, millions of lines, paths that are not
// files, files over the size limit and a file shortened while it is read. Every one either
// loads into a sound table or is refused with a clear reason, leaving the document as it was.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <climits>
#include <filesystem>
#include <utility>

#include "platform/archive.h"
#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "tests/document/doc_test_support.h"
#include "tests/document/temp_dir.h"

#ifdef _WIN32
// After the project headers: windows.h defines VK_ macros that would rename their keys.
#include <windows.h>
#endif

namespace {

// A document that keeps the notices it reports.
struct NoticeDoc : CPfxEditDoc {
    std::vector<std::pair<int, int>> notices;
    int OnNotice(int code, int value) override {
        notices.emplace_back(code, value);
        return 0;
    }
    bool Noticed(int code) const {
        for (const auto& [c, v] : notices) {
            if (c == code) return true;
        }
        return false;
    }
};

struct HostileFixture : ::testing::Test {
    TempDir dir;
    NoticeDoc doc;
    bool Open(const std::string& bytes) {
        const std::string path = dir.File("hostile.asm");
        TempDir::Write(path, bytes);
        return doc.OnOpenDocument(path);
    }
};

std::string Ansi(const std::u16string& units) {
    return platform::AnsiCodePage().FromUtf16(units);
}

std::string Utf16LE(const std::u16string& units) {
    std::string bytes;
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

struct LoadCase {
    const char* name;
    std::string bytes;
    int encoding;
    std::vector<std::string> lines;
};

class HostileLoad : public HostileFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(HostileLoad, LoadsIntoASoundTable) {
    const LoadCase& c = GetParam();
    doc.encoding = kEncodingUtf16BE;  // what an empty file must leave alone
    ASSERT_TRUE(Open(c.bytes)) << doc.LastError();
    EXPECT_TRUE(TableInvariantsHold(doc));
    EXPECT_EQ(doc.encoding, c.encoding);
    EXPECT_EQ(Lines(doc), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileLoad,
    ::testing::Values(
        LoadCase{"ZeroBytes", "", kEncodingUtf16BE, {""}},
        // A zero byte makes its line the UTF-8 sample, and zeros are valid there.
        LoadCase{
            "OnlyZeroBytes", std::string(4096, '\0'), kEncodingUtf8, {std::string(4096, '\0')}},
        LoadCase{"ZeroBytesAcrossLines",
                 std::string("\0\r\n\0\0\n", 6),
                 kEncodingUtf8,
                 {std::string(1, '\0'), std::string(2, '\0'), ""}},
        // The first line fails the sniff, so every line is kept as the bytes it is.
        LoadCase{"InvalidUtf8Everywhere",
                 "\xC3\x28 a\n\x80\xBF\n\xF0\x9F\x98\x80\n\xED\xA0\x80\xFF\xC3",
                 kEncodingAnsi,
                 {"\xC3\x28 a", "\x80\xBF", "\xF0\x9F\x98\x80", "\xED\xA0\x80\xFF\xC3"}},
        // After a valid first line, stray bytes become the characters with their codes; a lead
        // byte at the end takes a zero as its missing trail byte.
        LoadCase{"InvalidUtf8AfterAValidLine",
                 "\xC3\xA9\nx\xFF\n\xE4",
                 kEncodingUtf8,
                 {Ansi(u"\u00E9"), Ansi(u"x\u00FF"), Ansi(u"\u4000")}},
        LoadCase{"Utf16WithLoneSurrogates",
                 "\xFF\xFE" + Utf16LE(u"a\xD800"
                                      u"b\r\n\xDC00"
                                      u"c"),
                 kEncodingUtf16LE,
                 {"a?b", "?c"}},
        // An odd length rules out UTF-16; the bytes stay as they are.
        LoadCase{"Utf16WithAnOddByteCount",
                 std::string("\xFF\xFE"
                             "a\0b\0c",
                             7),
                 kEncodingAnsi,
                 {std::string("\xFF\xFE"
                              "a\0b\0c",
                              7)}},
        LoadCase{"Utf16SignatureAlone", "\xFF\xFE", kEncodingUtf16LE, {""}},
        LoadCase{"LoneCarriageReturns", "\r\r\r", kEncodingAnsi, {"", "", "", ""}},
        LoadCase{"GbkLeadByteAtTheEnd", "ab\r\n\xD6", kEncodingAnsi, {"ab", "\xD6"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileFixture, FiveMillionEmptyLinesLoadAndSaveBack) {
    const std::string bytes(5'000'000, '\n');
    ASSERT_TRUE(Open(bytes)) << doc.LastError();
    EXPECT_EQ(doc.lineCount, 5'000'001);
    EXPECT_EQ(doc.lineEndStyle, kLineEndLf);
    EXPECT_TRUE(TableInvariantsHold(doc));
    const std::string out = dir.File("out.asm");
    ASSERT_TRUE(doc.OnSaveDocument(out)) << doc.LastError();
    EXPECT_TRUE(TempDir::Read(out) == bytes);
}

// Paths that must be refused at once, with a reason, leaving the open document alone.
struct RefusedCase {
    const char* name;
    std::string (*makePath)(const TempDir& dir);
    const char* reason;
    bool memoryNotice;
};

class RefusedPath : public HostileFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPath, IsRefusedAndTheDocumentStaysAsItWas) {
    const RefusedCase& c = GetParam();
    ASSERT_TRUE(Open("keep me\r\nplease"));
    const std::string openPath = doc.GetPathName();
    TextPos at{4, 0};
    doc.InsertText(at, "!", 1, nullptr);
    doc.RecordInsertion(TextPos{4, 0}, at);
    doc.NoteChange(1);
    const std::string path = c.makePath(dir);
#ifndef _WIN32
    alarm(20);  // a path that makes the open wait (a FIFO) fails the test instead of hanging it
#endif
    EXPECT_FALSE(doc.OnOpenDocument(path));
#ifndef _WIN32
    alarm(0);
#endif
    EXPECT_NE(doc.LastError().find(c.reason), std::string::npos) << doc.LastError();
    EXPECT_EQ(Lines(doc), (std::vector<std::string>{"keep! me", "please"}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.recordCount, 1);
    EXPECT_EQ(doc.GetPathName(), openPath);
    EXPECT_TRUE(TableInvariantsHold(doc));
    EXPECT_EQ(doc.Noticed(kNoticeOutOfMemory), c.memoryNotice);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RefusedPath,
    ::testing::Values(
        RefusedCase{"ADirectory", [](const TempDir& d) { return d.Path(); }, "directory", false},
#ifdef _WIN32
        // A named pipe that is waiting for its client: opening it succeeds, loading must not.
        RefusedCase{"ANamedPipe",
                    [](const TempDir&) {
                        const std::string path =
                            "\\\\.\\pipe\\pellicor-test-" + std::to_string(GetCurrentProcessId());
                        static HANDLE server = INVALID_HANDLE_VALUE;
                        if (server == INVALID_HANDLE_VALUE) {
                            server =
                                CreateNamedPipeA(path.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                                 PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
                        }
                        EXPECT_NE(server, INVALID_HANDLE_VALUE);
                        return path;
                    },
                    "not a regular file", false},
        RefusedCase{"ACharacterDevice", [](const TempDir&) { return std::string("NUL"); },
                    "not a regular file", false},
#else
        RefusedCase{"AFifoWithoutWriter",
                    [](const TempDir& d) {
                        const std::string path = d.File("pipe");
                        mkfifo(path.c_str(), 0600);
                        return path;
                    },
                    "not a regular file", false},
        RefusedCase{"ACharacterDevice", [](const TempDir&) { return std::string("/dev/zero"); },
                    "not a regular file", false},
#endif
        RefusedCase{"AMissingFile", [](const TempDir& d) { return d.File("missing.asm"); },
                    "No such file", false},
        // A sparse file: its size is real but it takes no disk space.
        RefusedCase{"AFileOverTheSizeLimit",
                    [](const TempDir& d) {
                        const std::string path = d.File("huge.asm");
                        TempDir::Write(path, "");
                        std::filesystem::resize_file(path, static_cast<uintmax_t>(INT_MAX) + 1);
                        return path;
                    },
                    "larger than the editor can hold", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that reports its old length after another process cut it short: reading the mapped
// pages past the new end is what raises a bus error.
class ShortenedFile : public platform::CFile {
public:
    uint64_t reportedLength = 0;
    uint64_t GetLength() const override { return reportedLength; }
};

TEST_F(HostileFixture, AFileShortenedWhileReadFailsWithNotice258) {
    const std::string path = dir.File("shrinking.asm");
    std::string bytes;
    while (bytes.size() < 1'000'000) bytes += "mov eax, ebx ; a line of the file\r\n";
    TempDir::Write(path, bytes);
    for (const int kept : {0, 4096, 300'000}) {
        SCOPED_TRACE("shortened to " + std::to_string(kept) + " bytes");
        ShortenedFile file;
        ASSERT_TRUE(file.Open(path, platform::CFile::modeRead));
        file.reportedLength = bytes.size();
        std::filesystem::resize_file(path, static_cast<uintmax_t>(kept));
        doc.DeleteContents();
        doc.notices.clear();
        platform::CArchive archive(&file, platform::CArchive::load);
        EXPECT_THROW(doc.Serialize(archive), platform::CFileException);
        EXPECT_TRUE(doc.Noticed(kNoticeOutOfMemory));
        TempDir::Write(path, bytes);
    }
}

}  // namespace
