// Saving gives back what was loaded: unchanged files round-trip byte for byte, links and
// permissions survive a save, and characters the code page lacks are never lost silently.
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "editor/document/pfx_edit_doc.h"
#include "editor/document/utf8.h"
#include "platform/code_page.h"
#include "tests/document/temp_dir.h"

namespace {

// Records notices and answers the lossy-save question as told.
class RecordingDoc : public CPfxEditDoc {
public:
    // Holds every (code, value) pair passed to OnNotice, in the order the document raised them.
    std::vector<std::pair<int, int>> notices;
    // This is returned only for kNoticeLossySave. The LossyLoad tests show that 0, the default,
    // makes the save fail and 1 lets it write.
    int lossySaveAnswer = 0;
    int OnNotice(int code, int value) override {
        notices.emplace_back(code, value);
        // Every other notice is answered with 0.
        return code == kNoticeLossySave ? lossySaveAnswer : 0;
    }
    // Looks for an exact match of both code and value; a notice with the same code and a different
    // value does not count.
    bool Saw(int code, int value) const {
        for (const auto& [c, v] : notices) {
            if (c == code && v == value) return true;
        }
        return false;
    }
};

std::string Utf8Of(const std::u16string& text) {
    // Three bytes per UTF-16 unit is enough room: a single unit needs at most 3 UTF-8 bytes, and a
    // surrogate pair needs 4 for its 2 units. The string is then cut to the count Utf16ToUtf8
    // returns.
    std::string bytes(text.size() * 3, '\0');
    bytes.resize(
        static_cast<size_t>(Utf16ToUtf8(text.data(), static_cast<int64_t>(text.size()),
                                        bytes.data(), static_cast<int64_t>(bytes.size()))));
    return bytes;
}

std::string Utf16Of(const std::u16string& text, bool bigEndian) {
    // Writes the byte-order signature first, then each unit as two bytes. For u'a' (0x0061),
    // big-endian gives 00 61 and little-endian gives 61 00.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// These are the on-disk forms the round-trip cases are written in.
enum class Form { Ansi, Utf8Signed, Utf8Plain, Utf16LE, Utf16BE };

std::string Encode(const std::u16string& text, Form form) {
    switch (form) {
        case Form::Ansi:
            // This form goes through the platform's ANSI code page and gets no signature.
            return platform::AnsiCodePage().FromUtf16(text);
        case Form::Utf8Signed:
            return "\xEF\xBB\xBF" + Utf8Of(text);
        case Form::Utf8Plain:
            return Utf8Of(text);
        case Form::Utf16LE:
            return Utf16Of(text, false);
        case Form::Utf16BE:
            return Utf16Of(text, true);
    }
    return {};
}

std::u16string Joined(const std::vector<std::u16string>& lines, const std::u16string& lineEnd) {
    std::u16string text;
    // The separator goes only between lines, so the text ends with a break only when the last line
    // is empty.
    for (size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? lineEnd : u"") + lines[i];
    return text;
}

struct RoundTripCase {
    std::string name;
    std::string bytes;
};

std::vector<RoundTripCase> RoundTripCases() {
    // The cases are 5 forms times 3 styles times with or without a final break, plus one
    // single-line case per form, plus the two cases at the end: 37 in all.
    const std::vector<std::pair<std::string, Form>> forms = {{"ansi", Form::Ansi},
                                                             {"utf8_signed", Form::Utf8Signed},
                                                             {"utf8_plain", Form::Utf8Plain},
                                                             {"utf16le", Form::Utf16LE},
                                                             {"utf16be", Form::Utf16BE}};
    const std::vector<std::pair<std::string, std::u16string>> styles = {
        {"crlf", u"\r\n"}, {"lf", u"\n"}, {"cr", u"\r"}};
    // A Chinese comment makes the UTF-8 forms detectable; the text ends with or without a
    // line break.
    const std::vector<std::u16string> lines = {u"; \u6CE8\u91CA: \u5165\u53E3", u"mov eax, 1", u"",
                                               u"\tret ; \u8FD4\u56DE"};
    std::vector<RoundTripCase> cases;
    for (const auto& [formName, form] : forms) {
        for (const auto& [styleName, lineEnd] : styles) {
            for (bool finalBreak : {false, true}) {
                std::vector<std::u16string> text = lines;
                // An extra empty line makes Joined end the text with a line break.
                if (finalBreak) text.emplace_back();
                cases.push_back({formName + "_" + styleName + (finalBreak ? "_final_break" : ""),
                                 Encode(Joined(text, lineEnd), form)});
            }
        }
        // This text has no line break at all, so no line-end style can be told from it.
        cases.push_back({formName + "_one_line", Encode(u"db 0x55 ; \u5355\u884C", form)});
    }
    cases.push_back({"empty", ""});
    // These are plain ASCII bytes with LF breaks and no signature. The round trip needs the save
    // to add no signature and to keep every byte.
    cases.push_back({"ascii_only_utf8_is_ansi", "mov al, 1\nret\n"});
    return cases;
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The file is saved unchanged over the path it came from, and the bytes on disk must not change.
TEST_P(RoundTrip, OpenThenSaveUnchangedGivesTheSameBytes) {
    TempDir dir;
    const std::string path = dir.File("source.asm");
    TempDir::Write(path, GetParam().bytes);
    RecordingDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path)) << doc.LastError();
    ASSERT_TRUE(doc.OnSaveDocument(path)) << doc.LastError();
    EXPECT_EQ(TempDir::Read(path), GetParam().bytes);
    // No notice may be raised, so no character in any of these texts may need replacing on load.
    EXPECT_TRUE(doc.notices.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, RoundTrip, ::testing::ValuesIn(RoundTripCases()),
                         [](const auto& info) { return info.param.name; });

// The file is loaded as ANSI and switched to UTF-8. The save must then prefix the text with the EF
// BB BF signature.
TEST(Utf8Signature, ADocumentNotLoadedFromUtf8WritesIt) {
    TempDir dir;
    const std::string path = dir.File("ansi.asm");
    TempDir::Write(path, "nop\r\n");
    RecordingDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.encoding = kEncodingUtf8;
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(TempDir::Read(path), "\xEF\xBB\xBFnop\r\n");
}

// utf8Signature is set again by every load: 0 for the plain file and 1 for the signed one.
// Reopening the plain file and saving it must write no signature left over from the signed load.
TEST(Utf8Signature, EachLoadDecidesAgain) {
    TempDir dir;
    const std::string plain = dir.File("plain.asm");
    const std::string signed8 = dir.File("signed.asm");
    TempDir::Write(plain, "; \xE4\xB8\xAD\n");
    TempDir::Write(signed8, "\xEF\xBB\xBF; \xE4\xB8\xAD\n");
    RecordingDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(plain));
    EXPECT_EQ(doc.utf8Signature, 0);
    ASSERT_TRUE(doc.OnOpenDocument(signed8));
    EXPECT_EQ(doc.utf8Signature, 1);
    ASSERT_TRUE(doc.OnOpenDocument(plain));
    ASSERT_TRUE(doc.OnSaveDocument(plain));
    EXPECT_EQ(TempDir::Read(plain), "; \xE4\xB8\xAD\n");
}

// ---- Symbolic links, permissions, owners and hard links -----------------------------------

class LinkedSave : public ::testing::Test {
protected:
    // dir holds the "real" and "links" folders. real is the one actual file that every link in
    // these tests leads to.
    TempDir dir;
    std::string real;
    // Each test starts with real/code.asm holding "old\n", and links/ empty.
    void SetUp() override {
        std::filesystem::create_directories(dir.File("real"));
        std::filesystem::create_directories(dir.File("links"));
        real = dir.File("real/code.asm");
        TempDir::Write(real, "old\n");
    }
    // Opens through `path`, replaces the text and saves through the same path.
    void EditAndSaveThrough(const std::string& path) {
        // The text is replaced the way a load fills a document: clear it, load the new bytes, then
        // OnContentReady with the path, then save. An ASSERT failing here returns only from this
        // helper, and the calling test keeps running.
        RecordingDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path)) << doc.LastError();
        doc.DeleteContents();
        const std::string text = "new text\n";
        doc.LoadText(text.data(), static_cast<int64_t>(text.size()));
        doc.OnContentReady(path.c_str());
        ASSERT_TRUE(doc.OnSaveDocument(path)) << doc.LastError();
    }
    static bool IsLink(const std::string& path) {
        // symlink_status looks at the link itself, so this reports whether the path is still a
        // link rather than what it points to.
        return std::filesystem::is_symlink(std::filesystem::symlink_status(path));
    }
};

TEST_F(LinkedSave, LinksStayLinksAndTheirTargetGetsTheText) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links are a POSIX file-system feature here: creating them on Windows "
                    "needs a privilege, and a save on Windows replaces the named file itself";
#else
    struct Case {
        const char* name;
        std::string link;
        std::string target;
    };
    const std::vector<Case> cases = {
        {"absolute", dir.File("links/abs.asm"), real},
        {"relative_in_same_folder", dir.File("real/rel.asm"), "code.asm"},
        {"relative_from_another_folder", dir.File("links/up.asm"), "../real/code.asm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // real is reset to "old\n" for each case, so the text written by an earlier case cannot
        // make a later one pass.
        TempDir::Write(real, "old\n");
        // The target string is stored as given. A relative target is resolved from the folder that
        // holds the link.
        std::filesystem::create_symlink(c.target, c.link);
        EditAndSaveThrough(c.link);
        EXPECT_TRUE(IsLink(c.link));
        // The link must still read back as the same string, so the save may not rewrite it as an
        // absolute or resolved path.
        EXPECT_EQ(std::filesystem::read_symlink(c.link).string(), c.target);
        EXPECT_EQ(TempDir::Read(real), "new text\n");
        // No temporary file is left beside the link or the target.
        for (const char* folder : {"real", "links"}) {
            for (const auto& entry : std::filesystem::directory_iterator(dir.File(folder))) {
                EXPECT_EQ(entry.path().extension(), ".asm") << entry.path();
            }
        }
    }
#endif
}

TEST_F(LinkedSave, AChainOfLinksReachesTheRealFile) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links are a POSIX file-system feature here: creating them on Windows "
                    "needs a privilege, and a save on Windows replaces the named file itself";
#else
    // second.asm points to first.asm, which points to the real file. The save must follow both
    // links and leave both in place.
    std::filesystem::create_symlink("../real/code.asm", dir.File("links/first.asm"));
    std::filesystem::create_symlink("first.asm", dir.File("links/second.asm"));
    EditAndSaveThrough(dir.File("links/second.asm"));
    EXPECT_TRUE(IsLink(dir.File("links/first.asm")));
    EXPECT_TRUE(IsLink(dir.File("links/second.asm")));
    EXPECT_EQ(TempDir::Read(real), "new text\n");
#endif
}

TEST_F(LinkedSave, PermissionBitsOfTheTargetAreKept) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX permission bits; on Windows ReplaceFileW keeps the target's attributes "
                    "and security, checked by the read-only save test";
#else
    // The modes include a read-only one, 0444. EditAndSaveThrough still requires the save to
    // succeed through the link.
    for (mode_t mode : {0600, 0640, 0755, 0444}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(real.c_str(), mode), 0);
        // The link is removed and made again for each mode, because create_symlink fails if the
        // name already exists.
        std::filesystem::remove(dir.File("links/p.asm"));
        std::filesystem::create_symlink(real, dir.File("links/p.asm"));
        EditAndSaveThrough(dir.File("links/p.asm"));
        struct stat st {};
        ASSERT_EQ(::stat(real.c_str(), &st), 0);
        // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits from st_mode.
        EXPECT_EQ(st.st_mode & 07777, mode);
        ::chmod(real.c_str(), 0644);
    }
#endif
}

TEST_F(LinkedSave, OwnerAndGroupAreKeptWhereTheProcessMaySetThem) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX owner and group ids do not exist on Windows";
#else
    // Only root may give a file an owner other than itself. The ids used below need not belong to
    // any account.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file another owner";
    ASSERT_EQ(::chown(real.c_str(), 4321, 8765), 0);
    EditAndSaveThrough(real);
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
#endif
}

// Atomic replacement renames a new file over the saved name: the other hard links keep the
// old file, which stays complete.
TEST_F(LinkedSave, OtherHardLinksKeepTheOldText) {
    // other is a second name for the same file as real.
    const std::string other = dir.File("links/other-name.asm");
    std::filesystem::create_hard_link(real, other);
    EditAndSaveThrough(real);
    EXPECT_EQ(TempDir::Read(real), "new text\n");
    // The save went through real, so the name other must still show the old text in full.
    EXPECT_EQ(TempDir::Read(other), "old\n");
}

// ---- Characters the code page cannot hold ---------------------------------------------------

class LossyLoad : public ::testing::Test {
protected:
    // doc is opened in SetUp, so each test starts with a loaded document that has already reported
    // its replacements.
    TempDir dir;
    std::string path;
    std::string original;
    RecordingDoc doc;
    void SetUp() override {
        path = dir.File("hangul.asm");
        // Korean (2 characters), an emoji (one character, a surrogate pair) and Chinese text,
        // which the code page holds.
        original = Utf8Of(u"; \uC548\uB155 \U0001F600 \u4E2D\u6587\nnop\n");
        TempDir::Write(path, original);
        ASSERT_TRUE(doc.OnOpenDocument(path)) << doc.LastError();
    }
};

TEST_F(LossyLoad, TheLoadCountsAndReportsTheReplacedCharacters) {
    // The count is stored on the document and also passed as the value of the notice.
    EXPECT_EQ(doc.replacedCharacters, 3);
    EXPECT_TRUE(doc.Saw(kNoticeCharactersReplaced, 3));
}

TEST_F(LossyLoad, AnUnchangedSaveOverTheFileIsRefusedByDefault) {
    // lossySaveAnswer is still 0 here, so the save over the loaded file is refused. The file keeps
    // its original bytes and an error is set.
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_TRUE(doc.Saw(kNoticeLossySave, 3));
    EXPECT_EQ(TempDir::Read(path), original);
    EXPECT_FALSE(doc.LastError().empty());
}

TEST_F(LossyLoad, ASaveThroughALinkToTheSameFileIsRefusedToo) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links are a POSIX file-system feature here: creating them on Windows "
                    "needs a privilege, and a save on Windows replaces the named file itself";
#else
    const std::string link = dir.File("alias.asm");
    std::filesystem::create_symlink(path, link);
    // The file is named by another path here, and the save is still refused. The check must
    // therefore recognise the file itself and not only the path string.
    EXPECT_FALSE(doc.OnSaveDocument(link));
    EXPECT_EQ(TempDir::Read(path), original);
#endif
}

TEST_F(LossyLoad, SavingUnderAnotherNameIsAllowedAndEndsTheQuestion) {
    const std::string copy = dir.File("copy.asm");
    // A save under a new name is not asked about, and afterwards replacedCharacters is 0.
    ASSERT_TRUE(doc.OnSaveDocument(copy)) << doc.LastError();
    EXPECT_FALSE(doc.Saw(kNoticeLossySave, 3));
    EXPECT_EQ(TempDir::Read(path), original);
    EXPECT_EQ(doc.replacedCharacters, 0);
    // The copy now holds exactly the document's text, so saving it again asks nothing.
    ASSERT_TRUE(doc.OnSaveDocument(copy));
}

TEST_F(LossyLoad, TheHookCanAgreeToTheSave) {
    // Answering 1 lets the save write. The replaced characters are lost from the file, and the
    // count goes back to 0.
    doc.lossySaveAnswer = 1;
    ASSERT_TRUE(doc.OnSaveDocument(path)) << doc.LastError();
    EXPECT_NE(TempDir::Read(path), original);
    EXPECT_EQ(doc.replacedCharacters, 0);
}

TEST_F(LossyLoad, ALoadWithoutReplacementsResetsTheCount) {
    // A second load whose characters all fit in the code page must clear the 3 left by the first
    // load.
    const std::string clean = dir.File("clean.asm");
    TempDir::Write(clean, Utf8Of(u"; \u4E2D\u6587\n"));
    ASSERT_TRUE(doc.OnOpenDocument(clean));
    EXPECT_EQ(doc.replacedCharacters, 0);
}

TEST(LossyUtf16, Utf16FilesCountTheirReplacementsToo) {
    TempDir dir;
    const std::string path = dir.File("u16.asm");
    // n-tilde, sharp s and the check mark are not in GBK; e-acute and the Chinese character are.
    TempDir::Write(path, Utf16Of(u"\u00F1\u00DF\u2713 \u00E9\u4E2D", true));
    RecordingDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.replacedCharacters, 3);
    EXPECT_TRUE(doc.Saw(kNoticeCharactersReplaced, 3));
}

}  // namespace
