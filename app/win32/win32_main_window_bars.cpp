// The main window's tool bar, status bar and menu states.
#include <algorithm>

#include "app/logic/main_menu.h"
#include "app/win32/resources/command_ids.h"
#include "app/win32/win32_dpi.h"
#include "app/win32/win32_main_window.h"
#include "app/win32/win32_text.h"

namespace app {
namespace {

constexpr int kStandardPicture = -1;

// The tool bar's picture for a command: the system's standard strip where it has one, else
// one of the program's own four after it.
struct ToolPicture {
    Command command;
    int standard;  // STD_* index, or kStandardPicture's -1 for the program's own
    int own;       // index in the program's strip
};

constexpr ToolPicture kToolPictures[] = {
    {Command::New, STD_FILENEW, 0},
    {Command::Open, STD_FILEOPEN, 0},
    {Command::Save, STD_FILESAVE, 0},
    {Command::PrintPreview, STD_PRINTPRE, 0},
    {Command::Print, STD_PRINT, 0},
    {Command::Cut, STD_CUT, 0},
    {Command::Paste, STD_PASTE, 0},
    {Command::Copy, STD_COPY, 0},
    {Command::DeleteSelection, STD_DELETE, 0},
    {Command::Undo, STD_UNDO, 0},
    {Command::Redo, STD_REDOW, 0},
    {Command::Find, STD_FIND, 0},
    {Command::Replace, STD_REPLACE, 0},
    {Command::GoToLine, kStandardPicture, 0},
    {Command::CompileToInlineCode, kStandardPicture, 1},
    {Command::CompileToFile, kStandardPicture, 2},
    {Command::TrialRun, kStandardPicture, 3},
    {Command::About, STD_HELP, 0},
};

int PictureIndex(Command command, int ownBase) {
    for (const ToolPicture& picture : kToolPictures) {
        if (picture.command != command) continue;
        return picture.standard != kStandardPicture ? picture.standard : ownBase + picture.own;
    }
    return I_IMAGENONE;
}

// Design widths of the first four panels (the last takes the rest), and the widest text each
// must hold, so numbers of the largest document never run into the next panel.
constexpr int kPanelWidths[Win32MainWindow::kStatusPanels - 1] = {200, 70, 70, 150};
constexpr const wchar_t* kWidestTexts[Win32MainWindow::kStatusPanels - 1] = {
    L"", L"行:99999999", L"列:99999999", L"文件长度:9999999999"};

int TextWidth(HWND window, const wchar_t* text) {
    HDC dc = GetDC(window);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    const HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    SIZE zero{};
    GetTextExtentPoint32W(dc, L"00", 2, &zero);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size.cx + zero.cx;
}

// The item of a menu bar's submenu that holds the recent files, by its place in the table.
int RecentFilesPosition() {
    const std::vector<MenuItem>& fileItems = MainMenu().front().items;
    for (size_t index = 0; index < fileItems.size(); ++index) {
        if (fileItems[index].kind == MenuItem::Kind::RecentFiles) return static_cast<int>(index);
    }
    return -1;
}

// A menu caption shows "&" as an accelerator mark; a path shows it as itself.
std::wstring MenuText(std::wstring text) {
    for (size_t at = text.find(L'&'); at != std::wstring::npos; at = text.find(L'&', at + 2)) {
        text.insert(at, 1, L'&');
    }
    return text;
}

}  // namespace

void Win32MainWindow::CreateToolBar() {
    m_toolBar = CreateWindowExW(
        0, TOOLBARCLASSNAMEW, nullptr,
        WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP | CCS_NODIVIDER, 0, 0, 0,
        0, m_hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(m_toolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(m_toolBar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16));
    SendMessageW(m_toolBar, TB_LOADIMAGES, IDB_STD_SMALL_COLOR,
                 reinterpret_cast<LPARAM>(HINST_COMMCTRL));
    TBADDBITMAP own{GetModuleHandleW(nullptr), IDB_TOOL_EXTRA};
    const int ownBase =
        static_cast<int>(SendMessageW(m_toolBar, TB_ADDBITMAP, 4, reinterpret_cast<LPARAM>(&own)));
    TBBUTTON buttons[kToolBarEntries]{};
    for (int index = 0; index < kToolBarEntries; ++index) {
        const ToolBarEntry& entry = kToolBar[index];
        TBBUTTON& button = buttons[index];
        if (entry.tip == nullptr) {
            button.fsStyle = BTNS_SEP;
            continue;
        }
        button.iBitmap = PictureIndex(entry.command, ownBase);
        button.idCommand = static_cast<int>(entry.command);
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON;
        button.dwData = static_cast<DWORD_PTR>(index);
    }
    SendMessageW(m_toolBar, TB_ADDBUTTONSW, kToolBarEntries, reinterpret_cast<LPARAM>(buttons));
    SendMessageW(m_toolBar, TB_AUTOSIZE, 0, 0);
}

// The tip of the button under the mouse, from the table.
void Win32MainWindow::ToolTip(NMTBGETINFOTIPW& request) const {
    for (const ToolBarEntry& entry : kToolBar) {
        if (entry.tip == nullptr || static_cast<int>(entry.command) != request.iItem) continue;
        const std::wstring tip = WideFromUtf8(entry.tip);
        if (request.pszText != nullptr && request.cchTextMax > 0) {
            lstrcpynW(request.pszText, tip.c_str(), request.cchTextMax);
        }
        return;
    }
}

void Win32MainWindow::SetToolButtonEnabled(Command command, bool enabled) {
    SendMessageW(m_toolBar, TB_ENABLEBUTTON, static_cast<WPARAM>(command), MAKELPARAM(enabled, 0));
}

void Win32MainWindow::CreateStatusBar() {
    m_statusBar = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr,
                                  WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | SBARS_TOOLTIPS, 0, 0, 0,
                                  0, m_hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    static const wchar_t* const kDesignTexts[kStatusPanels] = {L"", L"行:", L"列:", L"文档长度:",
                                                               L""};
    RECT client{};
    GetClientRect(m_hwnd, &client);
    SetStatusPanelEdges(client.right);
    for (int panel = 0; panel < kStatusPanels; ++panel) {
        SendMessageW(m_statusBar, SB_SETTEXTW, panel,
                     reinterpret_cast<LPARAM>(kDesignTexts[panel]));
    }
}

int Win32MainWindow::StatusPanelWidth(int panel) const {
    const int scaled = ScaledForWindow(m_hwnd, kPanelWidths[panel]);
    return std::max(scaled, TextWidth(m_statusBar, kWidestTexts[panel]));
}

// The first four panels keep their widths; the last takes the rest of the bar.
void Win32MainWindow::SetStatusPanelEdges(int clientWidth) {
    int edges[kStatusPanels]{};
    int right = 0;
    for (int panel = 0; panel < kStatusPanels - 1; ++panel) {
        right += StatusPanelWidth(panel);
        edges[panel] = right;
    }
    edges[kStatusPanels - 1] = std::max(clientWidth, right) > right ? -1 : right;
    SendMessageW(m_statusBar, SB_SETPARTS, kStatusPanels, reinterpret_cast<LPARAM>(edges));
}

void Win32MainWindow::SetStatusText(StatusPanel panel, const std::string& text) {
    const std::wstring wide = WideFromUtf8(text);
    SendMessageW(m_statusBar, SB_SETTEXTW, panel, reinterpret_cast<LPARAM>(wide.c_str()));
    // A remark may be longer than its panel: the tip shows it whole when it is cut.
    if (panel == kRemarkPanel)
        SendMessageW(m_statusBar, SB_SETTIPTEXTW, panel, reinterpret_cast<LPARAM>(wide.c_str()));
}

std::wstring Win32MainWindow::StatusPanelText(int panel) const {
    const LRESULT info = SendMessageW(m_statusBar, SB_GETTEXTLENGTHW, panel, 0);
    std::wstring text(LOWORD(info) + 1, L'\0');
    SendMessageW(m_statusBar, SB_GETTEXTW, panel, reinterpret_cast<LPARAM>(text.data()));
    text.resize(LOWORD(info));
    return text;
}

// ---- menus ----

HMENU Win32MainWindow::TopMenu(Menu menu) const {
    const std::vector<MenuItem>& top = MainMenu();
    for (size_t index = 0; index < top.size(); ++index) {
        if (top[index].states == menu) return GetSubMenu(GetMenu(m_hwnd), static_cast<int>(index));
    }
    return nullptr;
}

HMENU Win32MainWindow::FindRecentFilesMenu(HMENU menuBar) {
    const int position = RecentFilesPosition();
    return position < 0 ? nullptr : GetSubMenu(GetSubMenu(menuBar, 0), position);
}

// The 编辑 menu (from the bar or as the context menu) and the 查看 menu show the editor's
// state while they are open.
void Win32MainWindow::MenuPopup(HMENU menu, bool opening) {
    if (!m_logic) return;
    for (const Menu which : {Menu::Edit, Menu::View}) {
        if (menu != TopMenu(which)) continue;
        if (opening) {
            m_logic->MenuOpening(which);
        } else {
            m_logic->MenuClosed(which);
        }
    }
}

void Win32MainWindow::SetMenuItemEnabled(Command command, bool enabled) {
    EnableMenuItem(GetMenu(m_hwnd), static_cast<UINT>(command),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void Win32MainWindow::SetMenuItemChecked(Command command, bool checked) {
    CheckMenuItem(GetMenu(m_hwnd), static_cast<UINT>(command),
                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// Entry i runs kFirstRecentFileId + i; "&1 path" as the other shell numbers them.
void Win32MainWindow::SetRecentFiles(const std::vector<std::string>& paths) {
    if (m_recentMenu == nullptr) return;
    while (GetMenuItemCount(m_recentMenu) > 0) DeleteMenu(m_recentMenu, 0, MF_BYPOSITION);
    for (size_t index = 0; index < paths.size(); ++index) {
        std::wstring path = WideFromUtf8(paths[index]);
        std::replace(path.begin(), path.end(), L'/', L'\\');
        const std::wstring caption =
            (index < 9 ? L"&" : L"") + std::to_wstring(index + 1) + L" " + MenuText(path);
        AppendMenuW(m_recentMenu, MF_STRING, kFirstRecentFileId + static_cast<UINT>(index),
                    caption.c_str());
    }
    EnableMenuItem(GetSubMenu(GetMenu(m_hwnd), 0), RecentFilesPosition(),
                   MF_BYPOSITION | (paths.empty() ? MF_GRAYED : MF_ENABLED));
}

}  // namespace app
