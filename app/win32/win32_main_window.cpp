// The main window of the Win32 shell: the editor unit between tool bar and status bar, the
// window procedure, and the windows the shared logic asks for.
#include "app/win32/win32_main_window.h"

#include <stdexcept>

#include "app/win32/resources/command_ids.h"
#include "app/win32/win32_dpi.h"
#include "app/win32/win32_editor_font.h"
#include "app/win32/win32_live_check_shell.h"
#include "app/win32/win32_text.h"
#include "app/win32/win32_trial_run_dialog.h"
#include "app/win32/win32_unit_host.h"
#include "platform/print.h"

// The printer service arrives with the printing files of platform/win32.
#if __has_include("platform/win32/win32_printing.h")
#include "platform/win32/win32_printing.h"
#define PELLICOR_WIN32_PRINTING 1
#else
#define PELLICOR_WIN32_PRINTING 0
#endif

// These need the types windows.h defines.
#include <commctrl.h>

namespace app {
namespace {

constexpr wchar_t kMainWindowClass[] = L"PellicorMainWindow";
// The design size of the main window, in pixels at 96 dots per inch.
constexpr int kDesignLeft = 50;
constexpr int kDesignTop = 50;
constexpr int kDesignWidth = 550;
constexpr int kDesignHeight = 422;
// WM_DPICHANGED, which the build's Windows 7 headers leave out.
constexpr UINT kDpiChanged = 0x02E0;

HINSTANCE Module() {
    return GetModuleHandleW(nullptr);
}

void RegisterMainWindowClass(WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(Module(), kMainWindowClass, &windowClass)) return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = Module();
    windowClass.hIcon = LoadIconW(Module(), MAKEINTRESOURCEW(IDI_PROGRAM));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(Module(), MAKEINTRESOURCEW(IDI_PROGRAM),
                                                        IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kMainWindowClass;
    RegisterClassExW(&windowClass);
}

// The main window's design record for its editor: font, every mark shown, insert mode.
EditorDesign MainEditorDesign() {
    EditorDesign design;
    design.font = StartupEditorFont();
    return design;
}

void ReportUnexpectedError(HWND owner, const char* what) {
    const std::wstring text = L"程序内部错误：" + WideFromUtf8(what);
    OutputDebugStringW(text.c_str());
    MessageBoxW(owner, text.c_str(), L"Pellicor", MB_OK | MB_ICONERROR);
}

}  // namespace

Win32MainWindow::Win32MainWindow(Win32AppGlobals& globals, const Win32WindowParts& parts)
    : m_globals(globals), m_parts(parts) {
#if PELLICOR_WIN32_PRINTING
    // The service stands for the process's printer while the window lives; the editor's
    // print and preview commands reach it through the framework.
    m_printing = std::make_unique<platform::Win32PrintService>();
#endif
    CreateMainWindow();
    m_editor = std::make_unique<Win32EditorUnit>(m_hwnd, MainEditorDesign());
    m_buildWindows = m_parts.makeBuildWindows(m_hwnd);
    m_logic =
        std::make_unique<AppLogic>(AppParts{*m_editor, *m_globals.language, m_globals.findOptions,
                                            m_parts.dialogs, *this, *m_buildWindows});
    m_liveCheckShell = std::make_unique<Win32LiveCheckShell>();
    m_logic->EnableLiveCheck(*m_liveCheckShell);
    m_logic->Trial().SetWindowOpener([this] { ShowTrialRunWindow(); });
    CreateToolBar();
    CreateStatusBar();
    LayOut();
    m_logic->Start(m_globals.settingsFile);
}

Win32MainWindow::~Win32MainWindow() {
    if (m_hwnd != nullptr) {
        // Destroyed by its owner, not closed: no question, the settings stay as they were.
        m_parts.searchDialogs.CloseReplace();
        CloseTrialRunWindow();
        m_quitOnClose = false;
        DestroyWindow(m_hwnd);
    }
    if (m_accelerators != nullptr) DestroyAcceleratorTable(m_accelerators);
}

void Win32MainWindow::CreateMainWindow() {
    RegisterMainWindowClass(&WindowProc);
    const HMENU menu = LoadMenuW(Module(), MAKEINTRESOURCEW(IDR_MAIN_MENU));
    if (menu == nullptr) throw std::runtime_error("the program's menu resource is missing");
    m_accelerators = LoadAcceleratorsW(Module(), MAKEINTRESOURCEW(IDR_ACCELERATORS));
    m_hwnd = CreateWindowExW(WS_EX_ACCEPTFILES, kMainWindowClass, L"Pellicor",
                             WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, kDesignLeft, kDesignTop,
                             kDesignWidth, kDesignHeight, nullptr, menu, Module(), this);
    if (m_hwnd == nullptr) throw std::runtime_error("the main window could not be created");
    const int width = ScaledForWindow(m_hwnd, kDesignWidth);
    const int height = ScaledForWindow(m_hwnd, kDesignHeight);
    SetWindowPos(m_hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    m_recentMenu = FindRecentFilesMenu(menu);
}

LRESULT CALLBACK Win32MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr || self->m_hwnd == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // An exception must not cross the system's frames: the user hears of it and works on.
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        ReportUnexpectedError(hwnd, error.what());
    }
    return 0;
}

LRESULT Win32MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (m_logic && m_logic->RunMenuId(LOWORD(wParam))) return 0;
            break;
        case WM_SIZE:
            LayOut();
            return 0;
        case kDpiChanged:
            MovedToMonitorOfOtherDpi(*reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_SETFOCUS:
            if (const HWND view = EditorView()) SetFocus(view);
            return 0;
        case WM_INITMENUPOPUP:
            MenuPopup(reinterpret_cast<HMENU>(wParam), true);
            return 0;
        case WM_UNINITMENUPOPUP:
            MenuPopup(reinterpret_cast<HMENU>(wParam), false);
            return 0;
        case WM_NOTIFY:
            if (const auto* header = reinterpret_cast<const NMHDR*>(lParam);
                header->hwndFrom == m_toolBar && header->code == TBN_GETINFOTIPW) {
                ToolTip(*reinterpret_cast<NMTBGETINFOTIPW*>(lParam));
                return 0;
            }
            break;
        case WM_DROPFILES:
            DroppedFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_CLOSE:
            Close();
            return 0;
        case WM_DESTROY:
            Destroyed();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

// The close box, Alt+F4 and 退出: the logic asks about unsaved changes first.
void Win32MainWindow::Close() {
    if (!m_logic->QueryClose()) return;
    m_parts.searchDialogs.CloseReplace();
    CloseTrialRunWindow();
    DestroyWindow(m_hwnd);
}

void Win32MainWindow::ShowTrialRunWindow() {
    if (m_trialDialog && m_trialDialog->Window() == nullptr) m_trialDialog.reset();
    if (!m_trialDialog)
        m_trialDialog = std::make_unique<dlg::TrialRunDialog>(m_hwnd, m_logic->Trial());
    m_trialDialog->Raise();
}

// While the editor still exists: closing the window clears the line it marks.
void Win32MainWindow::CloseTrialRunWindow() {
    m_trialDialog.reset();
}

HWND Win32MainWindow::TrialRunWindow() const {
    return m_trialDialog ? m_trialDialog->Window() : nullptr;
}

// The logic may be the caller (退出 closes the window from inside a command): it stays until
// this object goes; the editor unit has gone with its window.
void Win32MainWindow::Destroyed() {
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    m_hwnd = nullptr;
    if (m_quitOnClose) PostQuitMessage(0);
}

void Win32MainWindow::CloseMainWindow() {
    SendMessageW(m_hwnd, WM_CLOSE, 0, 0);
}

EditorProxy& Win32MainWindow::Editor() {
    return *m_editor;
}

HWND Win32MainWindow::EditorWindow() const {
    return m_editor ? m_editor->Window() : nullptr;
}

HWND Win32MainWindow::EditorView() const {
    return m_editor ? m_editor->ViewWindow() : nullptr;
}

// The tool bar on top, the status bar at the bottom, the editor between them.
void Win32MainWindow::LayOut() {
    if (m_toolBar == nullptr || m_statusBar == nullptr) return;
    SendMessageW(m_toolBar, TB_AUTOSIZE, 0, 0);
    SendMessageW(m_statusBar, WM_SIZE, 0, 0);
    RECT client{}, tools{}, status{};
    GetClientRect(m_hwnd, &client);
    GetWindowRect(m_toolBar, &tools);
    GetWindowRect(m_statusBar, &status);
    const int top = tools.bottom - tools.top;
    const int bottom = client.bottom - (status.bottom - status.top);
    SetStatusPanelEdges(client.right);
    if (const HWND editor = EditorWindow()) {
        MoveWindow(editor, 0, top, client.right, std::max(0, bottom - top), TRUE);
    }
    if (m_wrapPending && m_logic && bottom > top && client.right > 0) {
        m_logic->Editor().SetFlag(EditorFlag::WrapOff, false);
        m_wrapPending = m_logic->Editor().Flag(EditorFlag::WrapOff);
    }
}

// Per-monitor awareness: the system suggests the place and size at the new monitor's scale;
// the bars' measures (the status panels' widths) follow in LayOut.
void Win32MainWindow::MovedToMonitorOfOtherDpi(const RECT& suggested) {
    SetWindowPos(m_hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    LayOut();
}

// ---- what the logic shows ----

void Win32MainWindow::SetTitle(const std::string& title) {
    SetWindowTextW(m_hwnd, WideFromUtf8(title).c_str());
}

void Win32MainWindow::ShowFindWindow(const std::string& seed) {
    m_parts.searchDialogs.ShowFind(m_hwnd, m_logic->Search(), m_globals.findOptions, seed);
}

void Win32MainWindow::ShowReplaceWindow(const std::string& seed, bool inSelection) {
    m_parts.searchDialogs.ShowReplace(m_hwnd, m_logic->Search(), m_globals.findOptions, seed,
                                      inSelection);
}

void Win32MainWindow::CloseReplaceWindow() {
    m_parts.searchDialogs.CloseReplace();
}

void Win32MainWindow::ShowAboutWindow() {
    m_parts.searchDialogs.ShowAbout(m_hwnd);
}

// At the mouse for a right click, below the caret for the Menu key and Shift+F10.
void Win32MainWindow::ShowContextMenu(std::optional<std::pair<int, int>> screenPoint) {
    POINT at{};
    if (screenPoint) {
        at = POINT{screenPoint->first, screenPoint->second};
    } else {
        GetCursorPos(&at);
    }
    TrackPopupMenu(TopMenu(Menu::Edit), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y,
                   0, m_hwnd, nullptr);
}

bool Win32MainWindow::IsFontAvailable(const platform::LogFont& font) {
    return IsUsableFont(font);
}

void Win32MainWindow::WrapWhenSized() {
    m_logic->Editor().SetFlag(EditorFlag::WrapOff, false);
    m_wrapPending = m_logic->Editor().Flag(EditorFlag::WrapOff);
}

// Files dropped on the window: the first opens, after the question about unsaved changes.
void Win32MainWindow::DroppedFiles(HDROP drop) {
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring path(length, L'\0');
    if (length > 0) DragQueryFileW(drop, 0, path.data(), length + 1);
    DragFinish(drop);
    if (length > 0 && m_logic->CheckModified()) m_logic->OpenPath(Utf8FromWide(path));
}

}  // namespace app
