// The system clipboard through Win32Clipboard: Chinese text both ways, exact bytes for our own
// copies, column blocks only while the clipboard still holds our data, and a busy clipboard.
#include <atomic>
#include <functional>
#include <thread>

#include "platform/win32/win32_transfer_format.h"
#include "tests/win32/clip_test_support.h"

namespace {

using platform::ReceivedText;
using platform::TransferText;
using platform::Win32Clipboard;

class SystemClipboard : public ::testing::Test {
protected:
    Gbk gbk;
    Win32Clipboard& clipboard = Win32Clipboard::Instance();
};

TEST_F(SystemClipboard, ChineseTextReachesOtherProgramsAsUnicodeAndComesBackAsTheSameBytes) {
    ASSERT_TRUE(clipboard.SetText(TransferText{kChineseGbk, false}));
    EXPECT_EQ(UnicodeAsOtherProgramReadsIt(), kChineseUtf16);
    EXPECT_TRUE(clipboard.HasText());
    ReceivedText received;
    ASSERT_TRUE(clipboard.GetText(received));
    EXPECT_EQ(received.bytes, kChineseGbk);
    EXPECT_EQ(received.replacedChars, 0);
    EXPECT_FALSE(clipboard.HoldsOwnColumnBlock());
}

TEST_F(SystemClipboard, OtherProgramsChineseTextArrivesAsGbk) {
    ASSERT_TRUE(PutUnicodeAsOtherProgram(kChineseUtf16));
    EXPECT_TRUE(clipboard.HasText());
    ReceivedText received;
    ASSERT_TRUE(clipboard.GetText(received));
    EXPECT_EQ(received.bytes, kChineseGbk);
    EXPECT_EQ(received.replacedChars, 0);
}

// Bytes that Unicode cannot carry back (a lead byte without its trail byte) survive our own
// copy: the private format is read, not the Unicode text.
TEST_F(SystemClipboard, OwnCopyComesBackByteForByte) {
    const std::string bytes = "ab\xC4";
    ASSERT_TRUE(clipboard.SetText(TransferText{bytes, false}));
    ReceivedText received;
    ASSERT_TRUE(clipboard.GetText(received));
    EXPECT_EQ(received.bytes, bytes);
}

TEST_F(SystemClipboard, EmptyClipboardHasNoTextAndLeavesTheResultUntouched) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    EXPECT_FALSE(clipboard.HasText());
    ReceivedText received{"kept", 3};
    EXPECT_FALSE(clipboard.GetText(received));
    EXPECT_EQ(received.bytes, "kept");
    EXPECT_EQ(received.replacedChars, 3);
}

struct UnicodeCase {
    const char* name;
    std::u16string unicode;
    std::string bytes;
    int replaced;
};

void PrintTo(const UnicodeCase& c, std::ostream* out) {
    *out << c.name;
}

class OtherProgramsText : public ::testing::TestWithParam<UnicodeCase> {
protected:
    Gbk gbk;
};

TEST_P(OtherProgramsText, BecomesCrLfLinesAndCountsLostCharacters) {
    const UnicodeCase& c = GetParam();
    ASSERT_TRUE(PutUnicodeAsOtherProgram(c.unicode));
    ReceivedText received;
    ASSERT_TRUE(Win32Clipboard::Instance().GetText(received));
    EXPECT_EQ(received.bytes, c.bytes);
    EXPECT_EQ(received.replacedChars, c.replaced);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OtherProgramsText,
    ::testing::Values(UnicodeCase{"lf_lines", u"a\nb\n", "a\r\nb\r\n", 0},
                      UnicodeCase{"cr_lines", u"a\rb", "a\r\nb", 0},
                      UnicodeCase{"mixed_line_ends", u"a\r\nb\n\rc", "a\r\nb\r\n\r\nc", 0},
                      // U+1F600 is one character in two units: one '?'.
                      UnicodeCase{"surrogate_pair", u"x\U0001F600y", "x?y", 1},
                      UnicodeCase{"chinese_and_lost_characters", u"\u4F60\u0E01\u597D\u0E02",
                                  "\xC4\xE3?\xBA\xC3?", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A private format from a process of another code page: its bytes mean something else here, so
// the Unicode text is read.
TEST_F(SystemClipboard, PrivateBytesOfAnotherCodePageAreIgnored) {
    platform::PrivateTransfer priv;
    priv.bytes = "\xE9t\xE9";  // "été" in 1252
    priv.codePage = 1252;
    PlainWindow other;
    ASSERT_TRUE(::OpenClipboard(other.Handle()));
    ::EmptyClipboard();
    ::SetClipboardData(CF_UNICODETEXT, GlobalWithUnicode(u"\u4F60"));
    ::SetClipboardData(platform::PrivateTransferFormat(),
                       platform::MakePrivateTransferGlobal(priv));
    ::CloseClipboard();
    ReceivedText received;
    ASSERT_TRUE(clipboard.GetText(received));
    EXPECT_EQ(received.bytes, "\xC4\xE3");
}

// Selects columns [left, right) of rows first..last as a column block (8 pixels per byte).
void SelectColumns(CPfxEditView& view, int first, int last, int left, int right) {
    view.ColumnSelect(platform::Rect{left * 8, view.RowTop(first), right * 8, view.RowTop(last)});
    ASSERT_EQ(view.m_nSelMode, 2);
}

TEST_F(SystemClipboard, ColumnCopyPastesAsABlockUntilAnotherWriterReplacesIt) {
    auto editor = EditorOnSystemClipboard("ab\xC4\xE3x\r\ncd\xBA\xC3y\r\nef\r\ngh");
    CPfxEditView& view = editor->View();
    SelectColumns(view, 0, 1, 2, 4);  // the Chinese characters of rows 0 and 1
    ASSERT_EQ(view.Copy(false), 1);
    EXPECT_TRUE(clipboard.HoldsOwnColumnBlock());
    EXPECT_EQ(UnicodeAsOtherProgramReadsIt(), u"\u4F60\r\n\u597D\r\n");
    // Reading by others, and the system's own handling meanwhile (Wine hands the clipboard on
    // to X), leave it ours.
    for (int i = 0; i < 20; ++i) {
        PumpMessages();
        ::Sleep(25);
    }
    EXPECT_TRUE(clipboard.HoldsOwnColumnBlock());

    view.ClearSelection();
    view.MoveCaret(1, 2);
    ASSERT_EQ(view.Paste(-1, -1, 0), 1);
    EXPECT_EQ(JoinedText(editor->Doc()),
              "ab\xC4\xE3x\r\ncd\xBA\xC3y\r\ne\xC4\xE3"
              "f\r\ng\xBA\xC3h");

    // The same bytes from another writer: plain text, pasted as a stream.
    ASSERT_TRUE(PutUnicodeAsOtherProgram(u"\u4F60\r\n\u597D\r\n"));
    EXPECT_FALSE(clipboard.HoldsOwnColumnBlock());
    editor->SetText("ef\r\ngh");
    view.MoveCaret(1, 0);
    ASSERT_EQ(view.Paste(-1, -1, 0), 1);
    EXPECT_EQ(JoinedText(editor->Doc()), "e\xC4\xE3\r\n\xBA\xC3\r\nf\r\ngh");
}

TEST_F(SystemClipboard, ColumnMarkEndsWithAnyLaterWrite) {
    auto editor = EditorOnSystemClipboard("abc\r\ndef");
    CPfxEditView& view = editor->View();
    struct Later {
        const char* name;
        std::function<bool()> write;
    };
    const Later laters[] = {
        {"another writer", [] { return PutUnicodeAsOtherProgram(u"other"); }},
        {"our stream copy",
         [&] {
             view.SelectRange(0, 0, 0, 2);
             return view.Copy(false) == 1;
         }},
        {"emptied by another program",
         [] {
             if (!::OpenClipboard(nullptr)) return false;
             const bool emptied = ::EmptyClipboard() != FALSE;
             ::CloseClipboard();
             return emptied;
         }},
    };
    for (const Later& later : laters) {
        SCOPED_TRACE(later.name);
        SelectColumns(view, 0, 1, 0, 2);
        ASSERT_EQ(view.Copy(false), 1);
        ASSERT_TRUE(clipboard.HoldsOwnColumnBlock());
        ASSERT_TRUE(later.write());
        EXPECT_FALSE(clipboard.HoldsOwnColumnBlock());
    }
}

// Another program holding the clipboard open for a moment delays a copy; one that keeps it
// makes the copy fail, and the clipboard keeps its content.
TEST_F(SystemClipboard, BusyClipboardIsRetriedBrieflyThenRefused) {
    struct Hold {
        const char* name;
        int milliseconds;
        bool copied;
    };
    for (const Hold hold : {Hold{"held briefly", 60, true}, Hold{"held long", 1500, false}}) {
        SCOPED_TRACE(hold.name);
        ASSERT_TRUE(PutUnicodeAsOtherProgram(u"before"));
        std::atomic<bool> ready{false};
        bool opened = false;
        std::thread other([&] {
            PlainWindow window;
            opened = ::OpenClipboard(window.Handle()) != FALSE;
            ready = true;
            ::Sleep(static_cast<DWORD>(hold.milliseconds));
            if (opened) ::CloseClipboard();
        });
        while (!ready) ::Sleep(1);
        const bool copied = clipboard.SetText(TransferText{"after", false});
        other.join();
        ASSERT_TRUE(opened);
        EXPECT_EQ(copied, hold.copied);
        EXPECT_EQ(UnicodeAsOtherProgramReadsIt(), hold.copied ? u"after" : u"before");
    }
}

}  // namespace
