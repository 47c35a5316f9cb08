// The dialog requests in the system dialogs' forms: filter lists, start folders, message box
// styles and answers, typed numbers, chosen fonts.
#include <gtest/gtest.h>

#include <climits>

#include "app/win32/win32_dialog_forms.h"
#include "platform/code_page.h"

namespace {

using app::MessageAnswer;
using app::MessageButtons;
using app::MessageIcon;
using app::dlg::StartName;

// A filter list with its nulls shown as '|'.
std::wstring Visible(std::wstring list) {
    // Nulls do not show in a failed comparison; '|' makes the separators visible, and the final
    // double null shows as "||".
    for (wchar_t& c : list)
        if (c == L'\0') c = L'|';
    return list;
}

TEST(DialogForms, FilterListsInTheFileDialogsForm) {
    const struct {
        std::string filters;
        std::wstring list;
    } cases[] = {
        {"汇编文件(*.asm *.inc);;所有文件(*)",
         L"汇编文件(*.asm;*.inc)|*.asm;*.inc|所有文件(*.*)|*.*||"},
        {"二进制数据文件(*.bin);;所有文件(*.*)",
         L"二进制数据文件(*.bin)|*.bin|所有文件(*.*)|*.*||"},
        // Already in Windows' form, blanks doubled, an empty entry from a trailing ";;".
        {"A(*.a;*.b);;B(*.c  *.d);;", L"A(*.a;*.b)|*.a;*.b|B(*.c;*.d)|*.c;*.d||"},
        // Without patterns an entry shows every file.
        {"Everything", L"Everything|*.*||"},
        {"", L"*.*|*.*||"},
    };
    for (const auto& c : cases) {
        // The ";;" separators become null-separated description and pattern pairs; blanks between
        // patterns become ';' in both, "(*)" becomes "*.*", and an entry with no parentheses gets
        // "*.*" as its pattern.
        EXPECT_EQ(Visible(app::dlg::FilterList(c.filters)), c.list) << c.filters;
    }
}

// The index counts from 1; 0 and an index past the last entry, here 3, both fall back to the first
// entry.
TEST(DialogForms, TheFilterIndexNamesTheRequestsOwnEntry) {
    const std::string filters = "汇编文件(*.asm *.inc);;所有文件(*)";
    const struct {
        unsigned index;
        std::string entry;
    } cases[] = {{1, "汇编文件(*.asm *.inc)"},
                 {2, "所有文件(*)"},
                 {0, "汇编文件(*.asm *.inc)"},
                 {3, "汇编文件(*.asm *.inc)"}};
    for (const auto& c : cases) EXPECT_EQ(app::dlg::FilterEntry(filters, c.index), c.entry);
}

// Split at the last slash of either kind; a slash right after a drive letter or at the very start
// stays with the folder, as "C:\\" and "\\" show, and a folder request keeps the whole name as the
// folder with no file.
TEST(DialogForms, StartNamesSplitIntoFolderAndOfferedFile) {
    const struct {
        std::string initial;
        bool isFolder;
        StartName expected;
    } cases[] = {
        {"C:\\work\\代码 1\\prog.asm", false, {"C:\\work\\代码 1", "prog.asm"}},
        {"C:/work/prog.asm", false, {"C:/work", "prog.asm"}},
        {"C:\\work\\代码/code.bin", false, {"C:\\work\\代码", "code.bin"}},
        {"C:\\prog.asm", false, {"C:\\", "prog.asm"}},
        {"\\prog.asm", false, {"\\", "prog.asm"}},
        {"prog.asm", false, {"", "prog.asm"}},
        {"C:\\work\\代码", true, {"C:\\work\\代码", ""}},
        {"", false, {"", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::dlg::SplitStartName(c.initial, c.isFolder), c.expected) << c.initial;
    }
}

TEST(DialogForms, MessageBoxStylesFollowTheRequest) {
    const struct {
        MessageIcon icon;
        MessageButtons buttons;
        UINT style;
    } cases[] = {
        {MessageIcon::Question, MessageButtons::YesNoCancel, MB_YESNOCANCEL | MB_ICONQUESTION},
        {MessageIcon::Information, MessageButtons::Ok, MB_OK | MB_ICONINFORMATION},
        {MessageIcon::Warning, MessageButtons::Ok, MB_OK | MB_ICONWARNING},
        {MessageIcon::Error, MessageButtons::YesNo, MB_YESNO | MB_ICONERROR},
        {MessageIcon::None, MessageButtons::Ok, MB_OK},
    };
    for (const auto& c : cases) {
        // Icon and button flags are ORed together; MessageIcon::None adds no icon flag, leaving
        // plain MB_OK.
        EXPECT_EQ(app::dlg::MessageBoxStyle({"text", "", c.icon, c.buttons}), c.style);
    }
}

// Closing a box without a button gives the button set's harmless answer.
TEST(DialogForms, MessageBoxResultsAsAnswers) {
    // A result of 0 stands for a box closed without a button: Cancel for YesNoCancel, No for
    // YesNo, and Ok for Ok.
    const struct {
        int result;
        MessageButtons buttons;
        MessageAnswer answer;
    } cases[] = {
        {IDYES, MessageButtons::YesNoCancel, MessageAnswer::Yes},
        {IDNO, MessageButtons::YesNoCancel, MessageAnswer::No},
        {IDCANCEL, MessageButtons::YesNoCancel, MessageAnswer::Cancel},
        {0, MessageButtons::YesNoCancel, MessageAnswer::Cancel},
        {IDYES, MessageButtons::YesNo, MessageAnswer::Yes},
        {IDNO, MessageButtons::YesNo, MessageAnswer::No},
        {0, MessageButtons::YesNo, MessageAnswer::No},
        {IDOK, MessageButtons::Ok, MessageAnswer::Ok},
        {0, MessageButtons::Ok, MessageAnswer::Ok},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::dlg::AnswerOf(c.result, c.buttons), c.answer) << c.result;
    }
}

TEST(DialogForms, TypedIntegers) {
    const struct {
        std::wstring text;
        std::optional<int> value;
    } cases[] = {
        {L"12", 12},
        {L"  7\t", 7},
        {L"-3", -3},
        {L"+4", 4},
        {L"0", 0},
        {L"１２", 12},  // full-width digits from an input method
        {L"－５", -5},
        {L"\x3000"
         L"9\x3000",
         9},  // ideographic blanks
        {L"2147483647", INT_MAX},
        {L"-2147483648", INT_MIN},
        {L"2147483648", std::nullopt},
        {L"99999999999999999999", std::nullopt},
        {L"", std::nullopt},
        {L"  ", std::nullopt},
        {L"-", std::nullopt},
        {L"1a", std::nullopt},
        {L"1 2", std::nullopt},
        {L"0x10", std::nullopt},
        {L"--1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::dlg::ParseInteger(c.text), c.value);
    }
}

// A Win32 font with each checked setting away from its default, so the conversion test sees every
// field carried over.
LOGFONTW Win32Font(const std::wstring& face, int height) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_BOLD;
    font.lfItalic = 1;
    font.lfCharSet = GB2312_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    // Copies at most LF_FACESIZE-1 characters, so the zero left by value-initialising the font
    // stays as the terminator.
    face.copy(font.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
    return font;
}

TEST(DialogForms, ChosenFontsKeepTheirSettingsAndFaceInTheCodePage) {
    // The face's bytes depend on the ANSI code page; pinning it to 936 for this test makes the
    // expected bytes hold on any machine.
    const platform::ScopedAnsiCodePage gbk(936);
    const platform::LogFont font = app::dlg::LogFontFromWin32(Win32Font(L"新宋体", -16));
    EXPECT_EQ(font.lfHeight, -16);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
    EXPECT_EQ(font.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
    EXPECT_STREQ(font.lfFaceName, "\xD0\xC2\xCB\xCE\xCC\xE5");  // 新宋体 in GBK
}

// 31 code-page bytes fit; a face whose last character would be cut in half loses it whole.
TEST(DialogForms, LongFacesAreShortenedAtACharacterBoundary) {
    const platform::ScopedAnsiCodePage gbk(936);
    // Each of these characters takes two bytes in code page 936, so the face needs 31 bytes and
    // just fits.
    const std::wstring face = L"A" + std::wstring(15, L'字');  // 1 + 30 bytes
    EXPECT_EQ(std::string(app::dlg::LogFontFromWin32(Win32Font(face, -12)).lfFaceName).size(), 31u);
    // 32 bytes do not fit in 31; cutting at byte 31 would split the last character, so it is
    // dropped whole, leaving 30 bytes: "AB" and 14 characters.
    const std::wstring longer = L"AB" + std::wstring(15, L'字');  // 2 + 30 bytes
    const std::string shortened = app::dlg::LogFontFromWin32(Win32Font(longer, -12)).lfFaceName;
    EXPECT_EQ(shortened, "AB" + platform::AnsiCodePage().FromUtf16(std::u16string(14, u'字')));
}

}  // namespace
