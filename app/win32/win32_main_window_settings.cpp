// What the main window of the Win32 shell does for the remembered settings: its place on the
// screens and the documents folder.

#include "app/win32/win32_main_window.h"
#include "app/win32/win32_text.h"

// These need the types windows.h defines.
#include <shlobj.h>

namespace app {
namespace {

// A window can be grabbed by its title bar when this much of a strip along its top lies on
// one monitor's work area.
constexpr int kTitleStripHeight = 20;
constexpr int kGrabbableWidth = 40;

BOOL CALLBACK StripOnMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto* strip = reinterpret_cast<RECT*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    RECT visible{};
    if (IntersectRect(&visible, strip, &info.rcWork) &&
        visible.right - visible.left >= kGrabbableWidth && visible.top == strip->top) {
        strip->bottom = strip->top - 1;  // found: marks the strip empty for the caller
        return FALSE;
    }
    return TRUE;
}

bool IsReachableOnMonitors(const RECT& frame) {
    RECT strip{frame.left, frame.top, frame.right, frame.top + kTitleStripHeight};
    EnumDisplayMonitors(nullptr, nullptr, &StripOnMonitor, reinterpret_cast<LPARAM>(&strip));
    return strip.bottom < strip.top;
}

}  // namespace

std::string Win32MainWindow::DocumentsFolder() {
    wchar_t folder[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder)) &&
        GetFileAttributesW(folder) != INVALID_FILE_ATTRIBUTES) {
        return Utf8FromWide(folder);
    }
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        return Utf8FromWide(folder);
    }
    return {};
}

// The normal place (the restored one while maximized), in screen pixels.
WindowPlacement Win32MainWindow::Placement() {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(m_hwnd, &placement);
    const RECT& normal = placement.rcNormalPosition;
    return WindowPlacement{normal.left, normal.top, normal.right - normal.left,
                           normal.bottom - normal.top, placement.showCmd == SW_SHOWMAXIMIZED};
}

// An unreachable place (a monitor that is gone) leaves the window where it is.
void Win32MainWindow::RestorePlacement(const WindowPlacement& stored) {
    if (stored.width <= 0 || stored.height <= 0) return;
    const RECT frame{stored.x, stored.y, stored.x + stored.width, stored.y + stored.height};
    if (!IsReachableOnMonitors(frame)) return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(m_hwnd, &placement);
    placement.rcNormalPosition = frame;
    // The window is not shown yet: the program shows it as placed.
    placement.showCmd =
        IsWindowVisible(m_hwnd) ? (stored.maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL) : SW_HIDE;
    SetWindowPlacement(m_hwnd, &placement);
    m_startMaximized = stored.maximized;
}

void Win32MainWindow::Show(int showCommand) {
    ShowWindow(m_hwnd, m_startMaximized ? SW_SHOWMAXIMIZED : showCommand);
    UpdateWindow(m_hwnd);
}

}  // namespace app
