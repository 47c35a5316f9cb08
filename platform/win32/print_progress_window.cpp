// PrintProgressWindow: a small owned window with the page counter and Cancel.
#include "platform/win32/print_progress_window.h"

#include <cstdio>
#include <iterator>

#include "platform/win32/ui_font.h"

namespace platform {

namespace {

// Also used to centre the window and to size its controls.
constexpr int kWidth = 360;
constexpr int kHeight = 150;

bool RegisterProgressClass(WNDPROC procedure) {
    // Registration happens on the first call only; any later call reuses that atom, including a
    // failed 0.
    static const ATOM atom = [procedure] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = procedure;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        // A system colour brush, which the class uses without owning it.
        wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = PrintProgressWindow::kClassName;
        return ::RegisterClassExW(&wc);
    }();
    return atom != 0;
}

}  // namespace

PrintProgressWindow::PrintProgressWindow(HWND owner, const std::wstring& title) : m_owner(owner) {
    if (!RegisterProgressClass(&WindowProc)) return;
    RECT around{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (owner != nullptr) ::GetWindowRect(owner, &around);
    // Centred on the owner, or on the screen without one. An owner at 0,0,1000,800 puts the window
    // at x 320, y 325.
    const int x = around.left + (around.right - around.left - kWidth) / 2;
    const int y = around.top + (around.bottom - around.top - kHeight) / 2;
    m_hwnd = ::CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, L"打印",
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, kWidth, kHeight, owner,
                               nullptr, ::GetModuleHandleW(nullptr), this);
    if (m_hwnd == nullptr) return;
    CreateControls(title);
    // The owner is disabled only once the window exists; this makes the job modal.
    if (m_owner != nullptr) ::EnableWindow(m_owner, FALSE);
    ::ShowWindow(m_hwnd, SW_SHOW);
    ::UpdateWindow(m_hwnd);
}

PrintProgressWindow::~PrintProgressWindow() {
    // The owner comes back before the window goes, so it gets the activation.
    if (m_owner != nullptr) ::EnableWindow(m_owner, TRUE);
    if (m_hwnd != nullptr) ::DestroyWindow(m_hwnd);
    if (m_font != nullptr) ::DeleteObject(m_font);
}

void PrintProgressWindow::CreateControls(const std::wstring& title) {
    const std::wstring busy = L"正在打印：" + title;
    // The font is checked against the busy line, every digit and the Cancel caption together.
    m_font = CreateUiFontFor(busy + L"第 0123456789 页取消");
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    auto make = [&](const wchar_t* cls, const std::wstring& text, DWORD style, int id, int top,
                    int left, int width, int height) {
        HWND control = ::CreateWindowExW(
            0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, left, top, width, height, m_hwnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        if (control != nullptr && m_font != nullptr) {
            ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        }
    };
    // SS_NOPREFIX shows an & in the document title as itself.
    make(L"STATIC", busy, SS_LEFT | SS_NOPREFIX, -1, 12, 12, kWidth - 30, 20);
    make(L"STATIC", L"", SS_LEFT, kPage, 36, 12, kWidth - 30, 20);
    // Using IDCANCEL on the default button lets both Enter and Escape, through IsDialogMessageW,
    // press Cancel.
    make(L"BUTTON", L"取消", WS_TABSTOP | BS_DEFPUSHBUTTON, IDCANCEL, 68, (kWidth - 90) / 2, 80,
         26);
}

void PrintProgressWindow::ShowPage(unsigned page) {
    if (m_hwnd != nullptr) {
        wchar_t text[48];
        std::swprintf(text, std::size(text), L"第 %u 页", page);
        ::SetDlgItemTextW(m_hwnd, kPage, text);
    }
    MSG msg;
    // Drains every waiting message of the thread, stopping as soon as Cancel is set; anything left
    // stays queued.
    while (!m_cancelled && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Belongs to the loop around the job; the job stops.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            m_cancelled = true;
            break;
        }
        if (m_hwnd != nullptr && ::IsDialogMessageW(m_hwnd, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

LRESULT CALLBACK PrintProgressWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<PrintProgressWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr) {
        switch (message) {
            case WM_COMMAND:
                // Every command is swallowed; only IDCANCEL changes state.
                if (LOWORD(wParam) == IDCANCEL) self->m_cancelled = true;
                return 0;
            case WM_CLOSE:
                // The window is never destroyed here; only the destructor destroys it.
                self->m_cancelled = true;  // closing it is cancelling; it goes with the job
                return 0;
            case WM_NCDESTROY:
                // Clearing m_hwnd makes ShowPage stop touching the window once it is gone.
                self->m_hwnd = nullptr;
                ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
                break;
            default:
                break;
        }
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace platform
