// Progress box: label, marquee bar, 取消; Esc and the close box cancel as the button does.
#include "app/win32/build_progress_box.h"

#include <commctrl.h>

namespace app {
namespace {

constexpr int kMargin = 11;
constexpr int kWidth = 300;
constexpr int kLabelHeight = 18;
constexpr int kBarHeight = 18;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kGap = 8;

}  // namespace

BuildProgressBox::BuildProgressBox(HWND owner, std::function<void()> cancel)
    : m_owner(owner), m_onCancel(std::move(cancel)) {
    const int clientWidth = kMargin + kWidth + kMargin;
    const int clientHeight =
        kMargin + kLabelHeight + kGap + kBarHeight + kGap + kButtonHeight + kMargin;
    if (!CreateTopLevel(owner, L"编译", WS_POPUP | WS_CAPTION | WS_SYSMENU, clientWidth,
                        clientHeight, L"正在运行 nasm 编译……取消")) {
        return;
    }
    m_label = AddControl(L"STATIC", L"正在运行 nasm 编译……", SS_LEFT | SS_NOPREFIX, -1);
    m_bar = AddControl(PROGRESS_CLASSW, L"", PBS_MARQUEE, -1);
    SendMessageW(m_bar, PBM_SETMARQUEE, TRUE, 30);
    m_cancel = AddControl(L"BUTTON", L"取消", WS_TABSTOP | BS_DEFPUSHBUTTON, IDCANCEL);
    Layout();
    // Application-modal: the main window takes no clicks or keys while the box is up.
    if (m_owner != nullptr && IsWindowEnabled(m_owner)) {
        EnableWindow(m_owner, FALSE);
        m_ownerDisabled = true;
    }
    ShowWindow(Handle(), SW_SHOWNORMAL);
    SetFocus(m_cancel);
}

BuildProgressBox::~BuildProgressBox() {
    // The owner first, so activation goes back to it when the box disappears.
    if (m_ownerDisabled) EnableWindow(m_owner, TRUE);
    if (Handle() != nullptr) ShowWindow(Handle(), SW_HIDE);
    DestroyNow();
}

void BuildProgressBox::Layout() {
    const int margin = Scaled(kMargin);
    const int width = Scaled(kWidth);
    int top = margin;
    MoveWindow(m_label, margin, top, width, Scaled(kLabelHeight), TRUE);
    top += Scaled(kLabelHeight + kGap);
    MoveWindow(m_bar, margin, top, width, Scaled(kBarHeight), TRUE);
    top += Scaled(kBarHeight + kGap);
    MoveWindow(m_cancel, margin + width - Scaled(kButtonWidth), top, Scaled(kButtonWidth),
               Scaled(kButtonHeight), TRUE);
}

void BuildProgressBox::Cancel() {
    if (!m_onCancel) return;
    // Once: the box stays until the build has ended, a second press has nothing to stop.
    const std::function<void()> cancel = std::move(m_onCancel);
    m_onCancel = nullptr;
    EnableWindow(m_cancel, FALSE);
    cancel();
}

LRESULT BuildProgressBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) {
                Cancel();
                return 0;
            }
            break;
        case WM_CLOSE:
            Cancel();
            return 0;
        case WM_SIZE:
            if (m_cancel != nullptr) Layout();
            return 0;
        case WM_SETCURSOR:
            // The wait cursor belongs to the main window; over the box the arrow says "press".
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
            return TRUE;
        default:
            break;
    }
    return BuildWindowBase::HandleMessage(message, wParam, lParam);
}

}  // namespace app
