// The Find, Replace and About windows driven as the user drives them: seeded controls, the
// buttons reaching the shared search, what stays open, and the keyboard of the modeless
// Replace window through the message loop's hook.
#include "app/win32/resources/dialog_ids.h"
#include "app/win32/win32_dialogs.h"
#include "tests/app_logic/logic_fixture.h"
#include "tests/win32_app/dialogs_fixture.h"

namespace dialogstest {
namespace {

using app::EditorRange;

struct SearchDialogs : logictest::Logic {
    app::Win32Dialogs windows;

    void OpenFind(ModalScript& script, const std::string& seed) {
        script.Run([&] { windows.ShowFind(nullptr, logic->Search(), findOptions, seed); });
        EXPECT_EQ(script.StepsLeft(), 0);
        EXPECT_EQ(script.Unexpected(), 0);
    }
    HWND OpenReplace(const std::string& seed, bool inSelection = false) {
        windows.ShowReplace(nullptr, logic->Search(), findOptions, seed, inSelection);
        return windows.ReplaceWindow();
    }
    std::string LastMessage() const {
        return dialogs.Messages().empty() ? std::string() : dialogs.Messages().back().text;
    }
    static MSG Key(HWND window, UINT message, WPARAM key) {
        MSG msg{};
        msg.hwnd = window;
        msg.message = message;
        msg.wParam = key;
        msg.lParam = message == WM_SYSCHAR ? (1 << 29) : 1;  // Alt held for a mnemonic
        return msg;
    }
    static std::string ComboEntry(HWND dialog, int index) {
        wchar_t entry[64] = {};
        SendDlgItemMessageW(dialog, IDC_DIRECTION, CB_GETLBTEXT, index,
                            reinterpret_cast<LPARAM>(entry));
        return app::dlg::Utf8FromWide(entry);
    }
};

// The window opens with the seed selected in its box and the last search's settings; an
// unknown remembered direction shows as all directions.
TEST_F(SearchDialogs, TheFindWindowStartsFromTheSeedAndTheLastSearch) {
    const struct {
        bool matchCase;
        bool wholeWord;
        int direction;
        int shown;
    } cases[] = {
        {true, false, app::kFindUp, 2}, {false, true, app::kFindDown, 1}, {false, false, 7, 0}};
    for (const auto& c : cases) {
        findOptions.matchCase = c.matchCase;
        findOptions.wholeWord = c.wholeWord;
        findOptions.direction = c.direction;
        ModalScript script;
        script.Then([&](HWND dialog) {
            EXPECT_EQ(Text(dialog, IDC_FIND_TEXT), "标签 ecx");
            EXPECT_EQ(IsChecked(dialog, IDC_MATCH_CASE), c.matchCase);
            EXPECT_EQ(IsChecked(dialog, IDC_WHOLE_WORD), c.wholeWord);
            EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_DIRECTION, CB_GETCURSEL, 0, 0), c.shown);
            EXPECT_EQ(ComboEntry(dialog, 0), "0.所有方向");
            EXPECT_EQ(ComboEntry(dialog, 1), "1.向下查找");
            EXPECT_EQ(ComboEntry(dialog, 2), "2.向上查找");
            HWND box = GetDlgItem(dialog, IDC_FIND_TEXT);
            EXPECT_EQ(GetFocus(), box);
            DWORD from = 1, to = 0;
            SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                         reinterpret_cast<LPARAM>(&to));
            EXPECT_EQ(from, 0u);
            EXPECT_EQ(to, 6u);  // the whole seed, in UTF-16 units
            Press(dialog, IDCANCEL);
        });
        OpenFind(script, "标签 ecx");
        EXPECT_EQ(findOptions.direction, c.direction) << "cancel changes nothing";
    }
}

// Found: the match is selected, the settings remembered, the window closed. Not found or
// empty: the user is told and the window stays, an empty box getting the focus back.
TEST_F(SearchDialogs, TheFindWindowClosesOnlyWhenItFinds) {
    Editor().SetText("mov eax, 1\r\nmov ebx, 2\r\nmov ebx, 3");
    Editor().GoToPosition(2, 0);
    ModalScript script;
    script
        .Then([&](HWND dialog) {
            TypeInto(dialog, IDC_FIND_TEXT, "");
            Press(dialog, IDOK);
        })
        .Then([&](HWND dialog) {
            EXPECT_EQ(LastMessage(), "请输入要查找的关键字");
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_FIND_TEXT));
            TypeInto(dialog, IDC_FIND_TEXT, "zzz");
            Press(dialog, IDOK);
        })
        .Then([&](HWND dialog) {
            EXPECT_EQ(LastMessage(), "搜索字符串未找到!");
            EXPECT_TRUE(findOptions.text.empty());
            TypeInto(dialog, IDC_FIND_TEXT, "MOV EBX");
            SendDlgItemMessageW(dialog, IDC_DIRECTION, CB_SETCURSEL, app::kFindAll, 0);
            // From the keyboard, through the window's own loop: Alt+W ticks 匹配整个词组,
            // Enter presses the default button.
            HWND box = GetDlgItem(dialog, IDC_FIND_TEXT);
            PostMessageW(box, WM_SYSCHAR, L'w', 1 << 29);
            PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
        });
    OpenFind(script, "");
    EXPECT_EQ(script.Seen(), (std::vector<std::string>{"查找", "查找", "查找"}));
    EXPECT_EQ(Selection(), (EditorRange{{1, 0}, {1, 7}}));  // all directions: from the top
    EXPECT_EQ(findOptions.text, "MOV EBX");
    EXPECT_EQ(findOptions.direction, app::kFindAll);
    EXPECT_TRUE(findOptions.wholeWord);
    EXPECT_FALSE(findOptions.matchCase);
}

// Find next, replace the match (moving on), replace all; 替换 only while a match is selected,
// 全部替换 only with something to look for.
TEST_F(SearchDialogs, TheReplaceWindowsButtonsWorkThroughTheText) {
    Editor().SetText("mov ecx, ebx\r\nadd ecx, ecx\r\nsub ecx, 1");
    HWND window = OpenReplace("ecx");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(Caption(window), "替换");
    EXPECT_EQ(Text(window, IDC_FIND_TEXT), "ecx");
    EXPECT_FALSE(IsEnabled(window, IDC_REPLACE));
    EXPECT_TRUE(IsEnabled(window, IDC_REPLACE_ALL));

    TypeInto(window, IDC_FIND_TEXT, "");
    EXPECT_FALSE(IsEnabled(window, IDC_REPLACE_ALL));
    TypeInto(window, IDC_FIND_TEXT, "ecx");
    EXPECT_TRUE(IsEnabled(window, IDC_REPLACE_ALL));
    TypeInto(window, IDC_REPLACEMENT, "edx");

    Press(window, IDOK);
    EXPECT_EQ(Selection(), (EditorRange{{0, 4}, {0, 7}}));
    EXPECT_TRUE(IsEnabled(window, IDC_REPLACE));
    Press(window, IDC_REPLACE);
    EXPECT_EQ(Editor().GetText(), "mov edx, ebx\r\nadd ecx, ecx\r\nsub ecx, 1");
    EXPECT_EQ(Selection(), (EditorRange{{1, 4}, {1, 7}}));
    Press(window, IDC_REPLACE_ALL);
    EXPECT_EQ(Editor().GetText(), "mov edx, ebx\r\nadd edx, edx\r\nsub edx, 1");
    EXPECT_EQ(LastMessage(), "全部替换完成!");
    Press(window, IDOK);
    EXPECT_EQ(LastMessage(), "搜索字符串未找到!");
    EXPECT_FALSE(IsEnabled(window, IDC_REPLACE));
    EXPECT_EQ(findOptions.text, "ecx");
    EXPECT_TRUE(IsWindow(window)) << "the window stays open";
}

// 仅在选定区域 limits replace-all to the selection, as the window was seeded.
TEST_F(SearchDialogs, ReplaceAllInTheSelectionFromTheWindow) {
    Editor().SetText("inc eax\r\ninc eax\r\ninc eax\r\ninc eax");
    Editor().SelectRange(1, 0, 2, 7);
    HWND window = OpenReplace("eax", true);
    EXPECT_TRUE(IsChecked(window, IDC_IN_SELECTION));
    TypeInto(window, IDC_REPLACEMENT, "ebx");
    Press(window, IDC_REPLACE_ALL);
    EXPECT_EQ(Editor().GetText(), "inc eax\r\ninc ebx\r\ninc ebx\r\ninc eax");
    EXPECT_EQ(LastMessage(), "已替换 2 处。");
}

// Asked for again while open, the same window is raised and seeded anew; once closed, it
// opens afresh: 替换 grey again and the check boxes from what was last found.
TEST_F(SearchDialogs, TheReplaceWindowIsReusedWhileOpenAndFreshAfterClosing) {
    Editor().SetText("Push EBP\r\npush ebp");
    HWND first = OpenReplace("ebp");
    SetChecked(first, IDC_MATCH_CASE, true);
    Press(first, IDOK);
    EXPECT_EQ(Selection(), (EditorRange{{1, 5}, {1, 8}}));
    EXPECT_TRUE(IsEnabled(first, IDC_REPLACE));
    EXPECT_EQ(OpenReplace("push", true), first);
    EXPECT_EQ(Text(first, IDC_FIND_TEXT), "push");
    EXPECT_TRUE(IsChecked(first, IDC_IN_SELECTION));
    EXPECT_TRUE(IsChecked(first, IDC_MATCH_CASE)) << "the user's setting stays while open";

    Press(first, IDCANCEL);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(windows.ReplaceWindow(), nullptr);
    HWND second = OpenReplace("ebp");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(IsEnabled(second, IDC_REPLACE));
    EXPECT_TRUE(IsChecked(second, IDC_MATCH_CASE));
    EXPECT_FALSE(IsChecked(second, IDC_IN_SELECTION));
    windows.CloseReplace();
    EXPECT_FALSE(IsWindow(second));
}

// Enter presses the default button, Tab moves on, Alt+letter presses its button, Escape
// closes; messages for other windows are left to the loop.
TEST_F(SearchDialogs, TheReplaceWindowsKeyboardThroughTheMessageLoop) {
    Editor().SetText("xor eax, eax\r\nxor eax, eax");
    HWND window = OpenReplace("eax");
    HWND findBox = GetDlgItem(window, IDC_FIND_TEXT);
    SetFocus(findBox);

    MSG enter = Key(findBox, WM_KEYDOWN, VK_RETURN);
    EXPECT_TRUE(app::Win32Dialogs::PreTranslateMessage(enter));
    EXPECT_EQ(Selection(), (EditorRange{{0, 4}, {0, 7}}));

    MSG tab = Key(findBox, WM_KEYDOWN, VK_TAB);
    EXPECT_TRUE(app::Win32Dialogs::PreTranslateMessage(tab));
    EXPECT_EQ(GetFocus(), GetDlgItem(window, IDC_REPLACEMENT));

    MSG altA = Key(GetFocus(), WM_SYSCHAR, L'a');
    EXPECT_TRUE(app::Win32Dialogs::PreTranslateMessage(altA));
    EXPECT_EQ(Editor().GetText(), "xor , \r\nxor , ");
    EXPECT_EQ(LastMessage(), "全部替换完成!");

    HWND other = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    MSG elsewhere = Key(other, WM_KEYDOWN, VK_RETURN);
    EXPECT_FALSE(app::Win32Dialogs::PreTranslateMessage(elsewhere));
    DestroyWindow(other);

    MSG escape = Key(GetFocus(), WM_KEYDOWN, VK_ESCAPE);
    EXPECT_TRUE(app::Win32Dialogs::PreTranslateMessage(escape));
    EXPECT_FALSE(IsWindow(window));
    MSG afterwards = Key(findBox, WM_KEYDOWN, VK_RETURN);
    EXPECT_FALSE(app::Win32Dialogs::PreTranslateMessage(afterwards));
}

INT_PTR CALLBACK PlainDialog(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// Another part of the program's modeless dialog gets the same keys once added, until it goes.
TEST_F(SearchDialogs, OtherModelessDialogsJoinTheKeyboardHandling) {
    HWND dialog = CreateDialogParamW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PELLICOR_INTEGER), nullptr, PlainDialog, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    HWND value = GetDlgItem(dialog, IDC_INTEGER_VALUE);
    SetFocus(value);
    MSG before = Key(value, WM_KEYDOWN, VK_TAB);
    EXPECT_FALSE(app::Win32Dialogs::PreTranslateMessage(before));
    app::Win32Dialogs::AddModeless(dialog);
    MSG tab = Key(value, WM_KEYDOWN, VK_TAB);
    EXPECT_TRUE(app::Win32Dialogs::PreTranslateMessage(tab));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    DestroyWindow(dialog);
    MSG after = Key(value, WM_KEYDOWN, VK_TAB);
    EXPECT_FALSE(app::Win32Dialogs::PreTranslateMessage(after));
}

// The program's picture at 48 by 48 (at 96 dots per inch) and the texts; 确定 and Escape both close
// it.
TEST_F(SearchDialogs, TheAboutWindow) {
    for (const int close : {IDOK, IDCANCEL}) {
        ModalScript script;
        script.Then([&](HWND dialog) {
            EXPECT_EQ(Caption(dialog), "关于本软件");
            EXPECT_EQ(Text(dialog, IDC_ABOUT_TEXT), "    支持NASM编译器和语法关键字。");
            HWND picture = GetDlgItem(dialog, IDC_ABOUT_ICON);
            EXPECT_NE(SendMessageW(picture, STM_GETICON, 0, 0), 0);
            RECT place{};
            GetWindowRect(picture, &place);
            HDC screen = GetDC(nullptr);
            const int side = MulDiv(48, GetDeviceCaps(screen, LOGPIXELSY), 96);
            ReleaseDC(nullptr, screen);
            EXPECT_EQ(place.right - place.left, side);
            EXPECT_EQ(place.bottom - place.top, side);
            SendMessageW(dialog, WM_COMMAND, close, 0);
        });
        script.Run([&] { windows.ShowAbout(nullptr); });
        EXPECT_EQ(script.StepsLeft(), 0);
        EXPECT_EQ(script.Unexpected(), 0);
    }
}

}  // namespace
}  // namespace dialogstest
