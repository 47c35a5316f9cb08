// The window a dialog opens over, and placing the dialog there.
#include "app/win32/win32_dialog_owner.h"

#include <algorithm>

namespace app::dlg {

ModalOwner::ModalOwner(HWND preferred)
    : m_owner(preferred != nullptr ? preferred : GetActiveWindow()) {
    // The owner itself is disabled by the dialog, which enables it again before it goes, so
    // that the owner takes the activation back.
    struct Search {
        HWND owner;
        std::vector<HWND>* windows;
    } search{m_owner, &m_disabled};
    // Collects this thread's visible, enabled top-level windows other than the owner; windows
    // already disabled or hidden are left out, so they stay that way afterwards.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& found = *reinterpret_cast<Search*>(data);
            if (window != found.owner && IsWindowVisible(window) && IsWindowEnabled(window))
                found.windows->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    // Disabled only after the enumeration, so the state being tested does not change under it.
    for (HWND window : m_disabled) EnableWindow(window, FALSE);
}

ModalOwner::~ModalOwner() {
    for (HWND window : m_disabled)
        if (IsWindow(window)) EnableWindow(window, TRUE);
}

void CentreOverOwner(HWND dialog) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    RECT around{};
    // With no owner, or one hidden or minimised, the dialog centres in the primary work area.
    if (owner == nullptr || !IsWindowVisible(owner) || IsIconic(owner)) {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
    } else {
        GetWindowRect(owner, &around);
    }
    RECT own{};
    GetWindowRect(dialog, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // An owner 800 wide at left 0 and a dialog 300 wide give x = 250.
    int x = around.left + (around.right - around.left - width) / 2;
    int y = around.top + (around.bottom - around.top - height) / 2;

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&around, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        // Clamps into the work area of the monitor nearest the owner; a dialog larger than the
        // area keeps its left and top edges in view.
        x = std::max<int>(work.left, std::min<int>(x, work.right - width));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    }
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace app::dlg
