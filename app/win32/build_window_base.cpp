// The build windows' shared window class and creation helpers.
#include "app/win32/build_window_base.h"

#include <algorithm>

#include "platform/wide_path_win32.h"
#include "platform/win32/ui_font.h"

namespace app {
namespace {

// The one class every build window shares; CreateTopLevel registers it on first use and finds it
// already registered on later calls.
constexpr wchar_t kClassName[] = L"PellicorBuildWindow";

// The screen's vertical resolution, with 96 used when no screen device context can be had or it
// reports zero or less, so Scaled always gets a positive factor.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// The top-left corner that centres a window of this size over `owner` (the screen's work
// area without an owner), kept on that monitor.
POINT CentredOver(HWND owner, int width, int height) {
    RECT area{};
    HMONITOR monitor = MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    RECT over = info.rcWork;
    // The owner's frame is centred on only while it is shown and not minimised; otherwise the
    // monitor's work area is the frame.
    if (owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &over);
    area = info.rcWork;
    LONG x = over.left + (over.right - over.left - width) / 2;
    LONG y = over.top + (over.bottom - over.top - height) / 2;
    // Keeps the window inside the work area. For example, with an area of 0..1920, a width of 800
    // and a computed x of 1500, x becomes min(1500, 1120) = 1120. A window wider than the area
    // gets its left edge at area.left, because max is applied last.
    x = std::max(area.left, std::min(x, area.right - width));
    y = std::max(area.top, std::min(y, area.bottom - height));
    return POINT{x, y};
}

}  // namespace

// The window is destroyed before its font is deleted, so no living control still holds the deleted
// font. While a base destructor runs, virtual calls reach only this class's HandleMessage.
BuildWindowBase::~BuildWindowBase() {
    DestroyNow();
    if (m_messageFont != nullptr) DeleteObject(m_messageFont);
}

bool BuildWindowBase::CreateTopLevel(HWND owner, const std::wstring& title, DWORD style,
                                     int clientWidth, int clientHeight,
                                     const std::wstring& captions) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    // Registration happens only when this module lacks the class, so any number of build windows
    // can be made one after another.
    if (!GetClassInfoExW(instance, kClassName, &windowClass)) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &BuildWindowBase::Procedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kClassName;
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        if (RegisterClassExW(&windowClass) == 0) return false;
    }
    m_dpi = ScreenDpi();
    m_messageFont = platform::CreateUiFontFor(captions);
    // The client size is scaled first, and AdjustWindowRectEx then adds the frame for this style.
    // For example, 400 at 144 DPI becomes 600 before the border is added.
    RECT frame{0, 0, Scaled(clientWidth), Scaled(clientHeight)};
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const POINT corner = CentredOver(owner, width, height);
    // Passing `this` lets Procedure bind the object during WM_NCCREATE. Success is judged by
    // m_hwnd, which Procedure sets.
    CreateWindowExW(exStyle, kClassName, title.c_str(), style, corner.x, corner.y, width, height,
                    owner, nullptr, instance, this);
    return m_hwnd != nullptr;
}

HWND BuildWindowBase::AddControl(const wchar_t* className, const std::wstring& text, DWORD style,
                                 int id) {
    HWND control = CreateWindowExW(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                                   0, 0, m_hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (control != nullptr && m_messageFont != nullptr) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_messageFont), FALSE);
    }
    return control;
}

int BuildWindowBase::Scaled(int pixels) const {
    // MulDiv rounds to nearest: 10 at 120 DPI gives 12.5, which becomes 13.
    return MulDiv(pixels, m_dpi, 96);
}

void BuildWindowBase::DestroyNow() {
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

LRESULT BuildWindowBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DPICHANGED) {
        // For this message, the high word of wParam is the new vertical DPI and lParam points at
        // the system's suggested window rectangle.
        ApplyDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

void BuildWindowBase::ApplyDpi(int dpi, const RECT& suggested) {
    if (dpi <= 0 || dpi == m_dpi) return;
    const int oldDpi = m_dpi;
    m_dpi = dpi;
    if (m_messageFont != nullptr) {
        LOGFONTW description{};
        GetObjectW(m_messageFont, sizeof description, &description);
        // Height and width scale by the ratio and keep their sign. For example, -16 at 96 DPI
        // becomes -24 at 144.
        description.lfHeight = MulDiv(description.lfHeight, dpi, oldDpi);
        description.lfWidth = MulDiv(description.lfWidth, dpi, oldDpi);
        HFONT scaled = CreateFontIndirectW(&description);
        if (scaled != nullptr) {
            for (HWND child = GetWindow(m_hwnd, GW_CHILD); child != nullptr;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
                // Only children still using the message font are switched, so a control with its
                // own font keeps it for OnDpiChanged to replace.
                if (font == m_messageFont) {
                    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(scaled), FALSE);
                }
            }
            // The old font is deleted only after every child has moved off it.
            DeleteObject(m_messageFont);
            m_messageFont = scaled;
        }
    }
    // Runs before the resize so that fonts of the derived window exist when WM_SIZE lays out.
    OnDpiChanged();
    // The new frame brings WM_SIZE, whose layout uses the new scale.
    SetWindowPos(m_hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

LRESULT CALLBACK BuildWindowBase::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message with the creation parameters; earlier messages find no
    // pointer and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<BuildWindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<BuildWindowBase*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    const LRESULT result = self->HandleMessage(message, wParam, lParam);
    // Clearing the pointer and m_hwnd after the last message stops later calls from reaching the
    // object, and tells DestroyNow that the window is gone.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->m_hwnd = nullptr;
    }
    return result;
}

std::string WindowTextUtf8(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    // One extra slot for the terminator; a negative copy count shrinks the text to empty.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return platform::Utf8FromWide(text);
}

std::wstring WideFromUtf8Text(const std::string& utf8) {
    std::wstring wide;
    platform::WideFromUtf8(utf8, wide);
    return wide;
}

}  // namespace app
