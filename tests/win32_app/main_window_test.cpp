// The Win32 main window around the shared logic: the editor filling the space between the bars,
// the tool bar's entries and tips, the status bar's panels, every hot key reaching its command,
// the menus' states, the recent files and the close question.

#include <algorithm>
#include <functional>
#include <set>

#include "app/logic/main_menu.h"
#include "app/win32/win32_dpi.h"
#include "tests/win32_app/main_window_fixture.h"

// These need the types windows.h defines.
#include <shlobj.h>

namespace win32apptest {
namespace {

using app::Command;
using app::MessageAnswer;

// GetWindowRect gives screen coordinates; mapping from the desktop (nullptr) into `parent` turns
// the rectangle's two corners, read as two POINTs, into the parent's client coordinates, so they
// compare directly with GetClientRect and the other children.
RECT WindowRectIn(HWND child, HWND parent) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The editor must span the client area's full width, start where the tool bar ends, stop where the
// status bar begins, and keep a height above zero even at a small window size.
void ExpectEditorFillsTheSpaceBetweenTheBars(app::Win32MainWindow& window) {
    RECT client{};
    GetClientRect(window.Handle(), &client);
    const RECT tools = WindowRectIn(window.ToolBar(), window.Handle());
    const RECT status = WindowRectIn(window.StatusBar(), window.Handle());
    const RECT editor = WindowRectIn(window.EditorWindow(), window.Handle());
    EXPECT_EQ(editor.left, 0);
    EXPECT_EQ(editor.right, client.right);
    EXPECT_EQ(editor.top, tools.bottom);
    EXPECT_EQ(editor.bottom, status.top);
    EXPECT_GT(editor.bottom - editor.top, 0);
    // The view inside the unit's frame takes the whole frame (its scroll bars included).
    EXPECT_EQ(WindowRectIn(window.EditorView(), window.Handle()).right, editor.right);
    EXPECT_EQ(WindowRectIn(window.EditorView(), window.Handle()).bottom, editor.bottom);
}

// Checked at the shown size, then at 800×600 and 300×200; each resize is followed by handling
// whatever messages it left queued, so the layout has run before the check.
TEST_F(MainWindowTest, EditorFillsTheClientAreaBetweenToolBarAndStatusBarAtEverySize) {
    EXPECT_TRUE(IsWindowVisible(window->Handle()));
    ExpectEditorFillsTheSpaceBetweenTheBars(*window);
    SetWindowPos(window->Handle(), nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
    ExpectEditorFillsTheSpaceBetweenTheBars(*window);
    SetWindowPos(window->Handle(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
    ExpectEditorFillsTheSpaceBetweenTheBars(*window);
}

// The bar's buttons follow app::kToolBar index by index: an entry with no tip must be a separator,
// and any other must carry its command id, a picture index of its own, and answer the tip request
// with the table's text.
TEST_F(MainWindowTest, ToolBarHasTheTwentyFourEntriesWithPicturesAndTips) {
    const HWND bar = window->ToolBar();
    ASSERT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), app::kToolBarEntries);
    std::set<int> pictures;
    for (int index = 0; index < app::kToolBarEntries; ++index) {
        const app::ToolBarEntry& entry = app::kToolBar[index];
        TBBUTTON button{};
        ASSERT_TRUE(SendMessageW(bar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button)));
        if (entry.tip == nullptr) {
            EXPECT_TRUE(button.fsStyle & BTNS_SEP) << index;
            continue;
        }
        EXPECT_EQ(button.idCommand, static_cast<int>(entry.command)) << entry.tip;
        EXPECT_GE(button.iBitmap, 0) << entry.tip;
        // insert() reports false when the index is already in the set, so any two entries sharing
        // a picture fail here.
        EXPECT_TRUE(pictures.insert(button.iBitmap).second) << "picture shared: " << entry.tip;

        // The tip request is sent to the main window as the tool bar's WM_NOTIFY would arrive; the
        // window fills at most 80 wide characters of `text`.
        wchar_t text[80] = {};
        NMTBGETINFOTIPW request{};
        request.hdr.hwndFrom = bar;
        request.hdr.code = TBN_GETINFOTIPW;
        request.pszText = text;
        request.cchTextMax = 80;
        request.iItem = button.idCommand;
        SendMessageW(window->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
        EXPECT_EQ(app::Utf8FromWide(text), entry.tip);
    }
}

// lParam carrying the tool bar's handle makes this look like a button click; Undo after typing
// "abc" leaves the editor empty.
TEST_F(MainWindowTest, ToolBarButtonRunsItsCommand) {
    Type("abc");
    EXPECT_EQ(Text(), "abc");
    SendMessageW(window->Handle(), WM_COMMAND,
                 MAKEWPARAM(static_cast<int>(Command::Undo), BN_CLICKED),
                 reinterpret_cast<LPARAM>(window->ToolBar()));
    PumpMessages();
    EXPECT_EQ(Text(), "");
}

TEST_F(MainWindowTest, StatusBarHasFivePanelsShowingTheCaret) {
    // SB_GETPARTS returns the part count and fills the right edge of each part; 8 slots leave room
    // beyond kStatusPanels.
    int edges[8] = {};
    ASSERT_EQ(SendMessageW(window->StatusBar(), SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)),
              app::kStatusPanels);
    EXPECT_EQ(edges[app::kStatusPanels - 1], -1) << "the last panel takes the rest";
    // The remark panel has its design width (200 pixels at 96 dpi) at the window's scale.
    EXPECT_EQ(edges[0], app::ScaledForWindow(window->Handle(), 200));
    for (int panel = 1; panel < app::kStatusPanels - 1; ++panel)
        EXPECT_GT(edges[panel], edges[panel - 1]);

    // After these keys the caret is on the second line after three characters; the panels show it
    // as 行:1 and 列:3, so the line is shown as the editor counts it, with the first line as 0.
    Type("mov eax, 1");
    PressKey(VK_RETURN);
    Type("nop");
    for (int panel = 0; panel < app::kStatusPanels; ++panel) {
        EXPECT_EQ(app::Utf8FromWide(window->StatusPanelText(panel)),
                  window->Logic().StatusText(static_cast<app::StatusPanel>(panel)))
            << panel;
    }
    EXPECT_EQ(Text(), "mov eax, 1\r\nnop");
    EXPECT_EQ(window->StatusPanelText(app::kLinePanel), L"行:1");
    EXPECT_EQ(window->StatusPanelText(app::kColumnPanel), L"列:3");
}

// Every hot key of the menus, pressed in the editor, runs the command of its menu item.
TEST_F(MainWindowTest, EveryMenuHotKeyReachesItsCommand) {
    // Each entry pairs a key text such as "Ctrl+Shift+F7" with the command of its item, gathered
    // from the whole menu tree, submenus included.
    std::vector<std::pair<std::string, UINT>> keys;
    // Recursion needs a named std::function, since a lambda cannot call itself by name.
    std::function<void(const std::vector<app::MenuItem>&)> collect =
        [&](const std::vector<app::MenuItem>& items) {
            for (const app::MenuItem& item : items) {
                if (item.kind == app::MenuItem::Kind::Command && *item.keys != '\0')
                    keys.emplace_back(item.keys, static_cast<UINT>(item.command));
                collect(item.items);
            }
        };
    collect(app::MainMenu());
    ASSERT_GE(keys.size(), 20u);

    // A window of the test's own takes the commands the table sends, so nothing runs.
    static std::vector<UINT> received;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_COMMAND) received.push_back(LOWORD(wParam));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    };
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"PellicorHotKeyProbe";
    RegisterClassW(&windowClass);
    const HWND probe = CreateWindowExW(0, L"PellicorHotKeyProbe", L"", WS_OVERLAPPED, 0, 0, 10, 10,
                                       nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    for (const auto& [text, command] : keys) {
        Modifiers held;
        held.ctrl = text.find("Ctrl+") != std::string::npos;
        held.shift = text.find("Shift+") != std::string::npos;
        held.alt = text.find("Alt+") != std::string::npos;
        // The key is whatever follows the last '+'. One character serves directly as the
        // virtual-key code; otherwise the text is taken as a function key, so "F7" gives VK_F1 + 7
        // - 1, which is VK_F7.
        const std::string key =
            text.substr(text.rfind('+') == std::string::npos ? 0 : text.rfind('+') + 1);
        const int virtualKey = key.size() == 1 ? key[0] : VK_F1 + std::stoi(key.substr(1)) - 1;

        BYTE saved[256] = {};
        GetKeyboardState(saved);
        // Starts from all keys up, not from the saved state, so only the modifiers named in the
        // key text count as held.
        BYTE state[256] = {};
        state[VK_CONTROL] = held.ctrl ? 0x80 : 0;
        state[VK_SHIFT] = held.shift ? 0x80 : 0;
        state[VK_MENU] = held.alt ? 0x80 : 0;
        SetKeyboardState(state);
        MSG message{};
        message.hwnd = probe;
        message.message = held.alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        message.wParam = static_cast<WPARAM>(virtualKey);
        // A repeat count of 1; with Alt held, bit 29 (the context code) is set, as in a real
        // WM_SYSKEYDOWN.
        message.lParam = 1 | (held.alt ? (1 << 29) : 0);
        received.clear();
        // The main window's accelerator table translates the key but sends the WM_COMMAND to the
        // probe, so each key must produce exactly its menu item's command and nothing in the main
        // window runs.
        EXPECT_TRUE(TranslateAcceleratorW(probe, window->Accelerators(), &message)) << text;
        SetKeyboardState(saved);
        EXPECT_EQ(received, std::vector<UINT>{command}) << text;
    }
    DestroyWindow(probe);
}

// A few hot keys through the real window, with their effect on the editor.
TEST_F(MainWindowTest, HotKeysInTheEditorRunTheirCommands) {
    // Ctrl+A selects everything, Ctrl+U turns it to capitals, Ctrl+Z and Ctrl+Y undo and redo that
    // change.
    Type("abc def");
    PressKey('A', {.ctrl = true});
    PressKey('U', {.ctrl = true});
    EXPECT_EQ(Text(), "ABC DEF");
    PressKey('Z', {.ctrl = true});
    EXPECT_EQ(Text(), "abc def");
    PressKey('Y', {.ctrl = true});
    EXPECT_EQ(Text(), "ABC DEF");

    EXPECT_FALSE(window->Logic().WordWrap());
    // Alt+Z switches word wrap in the logic and must also set the check mark on its menu item.
    PressKey('Z', {.alt = true});
    EXPECT_TRUE(window->Logic().WordWrap());
    EXPECT_TRUE(
        GetMenuState(window->MenuBar(), static_cast<UINT>(Command::ToggleWordWrap), MF_BYCOMMAND) &
        MF_CHECKED);

    // Find and Replace go to the recorded dialogs; each call's text starts with its kind, and the
    // main window is the owner.
    PressKey('F', {.ctrl = true});
    PressKey('H', {.ctrl = true});
    ASSERT_EQ(searchDialogs.calls.size(), 2u);
    EXPECT_EQ(searchDialogs.calls[0].rfind("find:", 0), 0u);
    EXPECT_EQ(searchDialogs.calls[1].rfind("replace:", 0), 0u);
    EXPECT_EQ(searchDialogs.lastOwner, window->Handle());
}

TEST_F(MainWindowTest, EditMenuShowsTheEditorsStateWhenItOpens) {
    // The Edit menu is the menu bar's second popup; its items' states are set when
    // WM_INITMENUPOPUP arrives, so each check sends it first and WM_UNINITMENUPOPUP after.
    const HMENU edit = GetSubMenu(window->MenuBar(), 1);
    auto grayed = [&](Command command) {
        return (GetMenuState(window->MenuBar(), static_cast<UINT>(command), MF_BYCOMMAND) &
                MF_GRAYED) != 0;
    };
    SendMessageW(window->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
    EXPECT_TRUE(grayed(Command::Undo)) << "nothing to undo yet";
    EXPECT_TRUE(grayed(Command::Cut)) << "nothing selected";
    SendMessageW(window->Handle(), WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 0);

    // Typing gives something to undo, and selecting all gives something to cut, so both items
    // become enabled.
    Type("text");
    PressKey('A', {.ctrl = true});
    SendMessageW(window->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
    EXPECT_FALSE(grayed(Command::Undo));
    EXPECT_FALSE(grayed(Command::Cut));
    SendMessageW(window->Handle(), WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 0);
}

// With unsaved text, closing asks a Yes/No/Cancel question; Cancel keeps the window and its text,
// then No closes it without saving, and both queued answers are used up.
TEST_F(MainWindowTest, CloseQuestionCancelKeepsTheWindowAndNoClosesIt) {
    Type("unsaved");
    const HWND hwnd = window->Handle();
    dialogs.QueueAnswer(MessageAnswer::Cancel);
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    PumpMessages();
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(window->IsOpen());
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].buttons, app::MessageButtons::YesNoCancel);
    EXPECT_EQ(Text(), "unsaved");

    dialogs.QueueAnswer(MessageAnswer::No);
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    PumpMessages();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(dialogs.Unanswered(), 0);
}

// With nothing typed there is nothing to save, so Exit closes the window straight away, without a
// question.
TEST_F(MainWindowTest, ExitFromTheMenuClosesTheWindowFromInsideTheCommand) {
    const HWND hwnd = window->Handle();
    SendMessageW(hwnd, WM_COMMAND, static_cast<WPARAM>(Command::Exit), 0);
    PumpMessages();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(dialogs.Messages().size(), 0u) << "nothing to save, nothing asked";
}

TEST_F(MainWindowTest, OpenedFilesFillTheRecentFilesMenuWhoseEntriesOpenThem) {
    const HMENU recent = window->RecentFilesMenu();
    ASSERT_NE(recent, nullptr);
    const HMENU file = GetSubMenu(window->MenuBar(), 0);
    // The recent files popup is found by its position in the File menu, because its grayed state
    // is read on the item that holds the popup.
    auto recentGrayed = [&] {
        for (int position = 0; position < GetMenuItemCount(file); ++position) {
            if (GetSubMenu(file, position) == recent)
                return (GetMenuState(file, position, MF_BYPOSITION) & MF_GRAYED) != 0;
        }
        ADD_FAILURE() << "the recent files menu is not in the file menu";
        return false;
    };
    EXPECT_TRUE(recentGrayed());

    const std::string first = folder.FilePath("第一 & 个.asm");
    const std::string second = folder.FilePath("second.asm");
    WriteFile(first, "nop\r\n");
    WriteFile(second, "ret\r\n");
    ASSERT_TRUE(window->Logic().OpenPath(first));
    ASSERT_TRUE(window->Logic().OpenPath(second));
    EXPECT_FALSE(recentGrayed());
    ASSERT_EQ(GetMenuItemCount(recent), 2);
    wchar_t caption[MAX_PATH + 8] = {};
    // Position 1 holds the file opened first, behind the later one, and is numbered &2.
    GetMenuStringW(recent, 1, caption, MAX_PATH + 8, MF_BYPOSITION);
    std::wstring expected = app::WideFromUtf8(first);
    // The caption shows the path with backslashes, and a '&' doubled so the menu shows it as text
    // instead of taking it as a mnemonic marker.
    std::replace(expected.begin(), expected.end(), L'/', L'\\');
    expected.replace(expected.find(L'&'), 1, L"&&");
    EXPECT_EQ(std::wstring(caption), L"&2 " + expected);
    EXPECT_EQ(GetMenuItemID(recent, 1), static_cast<UINT>(app::kFirstRecentFileId + 1));

    // The item's id, kFirstRecentFileId + 1, sent as a command, reopens the first file.
    SendMessageW(window->Handle(), WM_COMMAND, app::kFirstRecentFileId + 1, 0);
    PumpMessages();
    EXPECT_EQ(Text(), "nop\r\n");
}

}  // namespace
}  // namespace win32apptest

namespace win32apptest {
namespace {

// The hot keys are the main window's: a key in another top-level window of the program (the
// output window, say) does its own work there.
TEST_F(MainWindowTest, HotKeysWorkInTheMainWindowOnlyNotInOtherTopLevelWindows) {
    Type("abc");
    // A top-level window owned by the main window, standing in for one of the program's other
    // windows.
    const HWND other =
        CreateWindowExW(0, L"EDIT", L"output", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                        window->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    // Keys aimed at the other window must leave the editor's text alone; the same keys aimed at
    // the main window's own handle still act.
    PressKey('A', {.ctrl = true}, other);
    PressKey('U', {.ctrl = true}, other);
    EXPECT_EQ(Text(), "abc");
    PressKey('A', {.ctrl = true}, window->Handle());
    PressKey('U', {.ctrl = true}, window->Handle());
    EXPECT_EQ(Text(), "ABC") << "the main window itself still takes them";
    DestroyWindow(other);
}

// Files dropped from the shell onto the window: the first one opens.
TEST_F(MainWindowTest, DroppedFileOpens) {
    const std::string path = folder.FilePath("拖入 文件.asm");
    WriteFile(path, "nop\r\n");
    const std::wstring wide = app::WideFromUtf8(path);
    // A DROPFILES header followed by the UTF-16 path, with room for two terminating zeros: one
    // ends the name and one ends the list; GMEM_ZEROINIT supplies them, since copy() writes none.
    const size_t bytes = sizeof(DROPFILES) + (wide.size() + 2) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset from the block's start to the list, here straight after the header;
    // fWide marks the names as UTF-16.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    wide.copy(reinterpret_cast<wchar_t*>(drop + 1), wide.size());
    GlobalUnlock(memory);
    SendMessageW(window->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    PumpMessages();
    EXPECT_EQ(Text(), "nop\r\n");
    EXPECT_EQ(window->Logic().CurrentPath(), path);
}

}  // namespace
}  // namespace win32apptest
