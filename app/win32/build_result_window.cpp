// Result window: a read-only box (its own context menu with copy and select-all, Ctrl+A), the
// copying hint, 复制 and 确定, run in a modal loop of its own with the main window disabled.
#include "app/win32/build_result_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "app/nasm/code_page_text.h"
#include "platform/win32/gdi_font.h"

namespace app {
namespace {

// Layout values pass through Scaled; the client area comes to 9+512+9 = 530 by 9+288+6+18+6+24+9 =
// 360.
constexpr int kTextId = 100;
constexpr int kCopyId = 101;
constexpr int kMargin = 9;
constexpr int kTextWidth = 512;
constexpr int kTextHeight = 288;
constexpr int kHintHeight = 18;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kGap = 6;
constexpr UINT_PTR kSubclassId = 1;
// kHint is shown at first and is replaced by kCopiedHint once 复制 has put the text on the
// clipboard.
constexpr const wchar_t* kHint = L"右键菜单全选并复制到剪切板，再粘贴到易语言的编辑器";
constexpr const wchar_t* kCopiedHint = L"已复制到剪贴板，可以粘贴到易语言的编辑器了";

bool IsFixedPitch(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The bit's name says the opposite of what it means: set for variable pitch.
    return (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
}

// Another program may hold the clipboard for a moment: a few tries before giving up.
bool OpenClipboardSoon(HWND owner) {
    // Ten tries 20 ms apart: about 200 ms at most before the copy is given up.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(20);
    }
    return false;
}

bool PutTextOnClipboard(HWND owner, const std::wstring& text) {
    if (!OpenClipboardSoon(owner)) return false;
    EmptyClipboard();
    // The size counts the terminating zero: five characters take 12 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool placed = false;
    if (memory != nullptr) {
        void* target = GlobalLock(memory);
        memcpy(target, text.c_str(), bytes);
        GlobalUnlock(memory);
        // After SetClipboardData succeeds the system owns the memory, so it is freed here only on
        // failure.
        placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        if (!placed) GlobalFree(memory);
    }
    CloseClipboard();
    return placed;
}

// The buffer holds one more character for the terminator, and the string is then cut to the
// characters actually copied; a failed read gives an empty string.
std::wstring WholeText(HWND box) {
    const int length = GetWindowTextLengthW(box);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(box, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

}  // namespace

// The editor's own font is used when GDI makes it fixed pitch; otherwise the same description is
// retried without a face. The second font is returned unchecked and may be null.
HFONT MakeFixedPitchFont(const platform::LogFont& font) {
    LOGFONTW description = platform::ToLogFontW(font);
    HFONT made = CreateFontIndirectW(&description);
    if (made != nullptr && IsFixedPitch(made)) return made;
    if (made != nullptr) DeleteObject(made);
    // No face name: the system's fixed-pitch face for the code page, at the same height.
    platform::LogFont generic = font;
    generic.lfFaceName[0] = '\0';
    description = platform::ToLogFontW(generic);
    return CreateFontIndirectW(&description);
}

// The statement is converted from its code page to UTF-8 and then to wide text for the box.
BuildResultWindow::BuildResultWindow(HWND owner, const std::string& statement,
                                     const platform::LogFont& editorFont)
    : m_owner(owner) {
    const int clientWidth = kMargin + kTextWidth + kMargin;
    const int clientHeight =
        kMargin + kTextHeight + kGap + kHintHeight + kGap + kButtonHeight + kMargin;
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    if (!CreateTopLevel(owner, L"生成置入代码", style, clientWidth, clientHeight,
                        std::wstring(kHint) + kCopiedHint + L"复制(&C)确定(&O)")) {
        return;
    }
    m_text = AddControl(L"EDIT", WideFromUtf8Text(nasm::CodePageToUtf8(statement)),
                        WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY |
                            ES_AUTOVSCROLL | ES_NOHIDESEL,
                        kTextId);
    // The font is chosen before it is given to the box; FALSE skips a redraw, since the window is
    // not shown yet.
    m_textFont = MakeFixedPitchFont(editorFont);
    SendMessageW(m_text, WM_SETFONT, reinterpret_cast<WPARAM>(m_textFont), FALSE);
    // The object's address is the subclass data through which TextProcedure reaches RunCommand and
    // ShowContextMenu.
    SetWindowSubclass(m_text, &BuildResultWindow::TextProcedure, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
    m_hint = AddControl(L"STATIC", kHint, SS_LEFT | SS_NOPREFIX, -1);
    m_copy = AddControl(L"BUTTON", L"复制(&C)", WS_TABSTOP | BS_PUSHBUTTON, kCopyId);
    m_ok = AddControl(L"BUTTON", L"确定(&O)", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    Layout();
}

// The window goes first, because the box uses m_textFont until it is destroyed.
BuildResultWindow::~BuildResultWindow() {
    DestroyNow();
    if (m_textFont != nullptr) DeleteObject(m_textFont);
}

// Only an owner that was enabled is disabled, and then re-enabled, so an owner that was already
// disabled stays that way. The shown callback runs once, with the window visible and before the
// loop.
void BuildResultWindow::RunModal(const std::function<void(BuildResultWindow&)>& shown) {
    if (Handle() == nullptr) return;
    const bool ownerWasEnabled = m_owner != nullptr && IsWindowEnabled(m_owner);
    if (ownerWasEnabled) EnableWindow(m_owner, FALSE);
    ShowWindow(Handle(), SW_SHOWNORMAL);
    SetFocus(m_text);
    if (shown) shown(*this);
    MSG message{};
    // The loop ends when Close sets m_done, when the window is gone, on WM_QUIT, or when
    // GetMessageW fails.
    while (!m_done && Handle() != nullptr) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // Quitting: the main loop must see it too.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got < 0) break;
        // IsDialogMessageW gives Tab, Enter and Esc their dialog meaning: Enter presses the
        // default 确定, and Esc sends IDCANCEL.
        if (IsDialogMessageW(Handle(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The owner first, so activation goes back to it and not to another program.
    if (ownerWasEnabled) EnableWindow(m_owner, TRUE);
    // Hidden, then the owner is activated, then destroyed, so the window vanishes before it is
    // torn down.
    if (Handle() != nullptr) ShowWindow(Handle(), SW_HIDE);
    if (ownerWasEnabled) SetActiveWindow(m_owner);
    DestroyNow();
}

// The whole text is copied whatever is selected; the hint changes only when the copy succeeded.
void BuildResultWindow::CopyAll() {
    if (PutTextOnClipboard(Handle(), WholeText(m_text))) {
        SetWindowTextW(m_hint, kCopiedHint);
    }
}

// WM_COPY copies only the current selection; EM_SETSEL with 0 and -1 selects everything.
void BuildResultWindow::RunCommand(int command) {
    switch (command) {
        case kCopySelection:
            SendMessageW(m_text, WM_COPY, 0, 0);
            break;
        case kSelectAll:
            SendMessageW(m_text, EM_SETSEL, 0, -1);
            break;
        default:
            break;
    }
}

void BuildResultWindow::ShowContextMenu(LPARAM screenPoint) {
    // The coordinates are read as signed shorts, so a point on a monitor left of or above the main
    // one stays negative. A value of -1 marks a menu opened from the keyboard.
    POINT point{static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))};
    if (screenPoint == -1) {
        // From the keyboard: at the box's top-left corner.
        point = POINT{0, 0};
        ClientToScreen(m_text, &point);
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(m_text, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    HMENU menu = CreatePopupMenu();
    // Copying is greyed out while the selection is empty.
    AppendMenuW(menu, MF_STRING | (start == end ? MF_GRAYED : 0), kCopySelection,
                L"复制(&C)\tCtrl+C");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kSelectAll, L"全选(&A)\tCtrl+A");
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND; 0 means the menu was
    // dismissed.
    const int chosen = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                       point.x, point.y, 0, Handle(), nullptr));
    DestroyMenu(menu);
    if (chosen != 0) RunCommand(chosen);
}

// With a 530×360 client and Scaled returning its argument: buttonTop 327, hintTop 303, and a box
// 512 wide and 288 high. 确定 starts at 441 and 复制 at 530-9-160-6 = 355.
void BuildResultWindow::Layout() {
    RECT client{};
    GetClientRect(Handle(), &client);
    const int margin = Scaled(kMargin);
    const int gap = Scaled(kGap);
    const int buttonWidth = Scaled(kButtonWidth);
    const int buttonHeight = Scaled(kButtonHeight);
    const int hintHeight = Scaled(kHintHeight);
    const int buttonTop = client.bottom - margin - buttonHeight;
    const int hintTop = buttonTop - gap - hintHeight;
    const int width = client.right - 2 * margin;
    MoveWindow(m_text, margin, margin, width, hintTop - gap - margin, TRUE);
    MoveWindow(m_hint, margin, hintTop, width, hintHeight, TRUE);
    MoveWindow(m_ok, client.right - margin - buttonWidth, buttonTop, buttonWidth, buttonHeight,
               TRUE);
    MoveWindow(m_copy, client.right - margin - 2 * buttonWidth - gap, buttonTop, buttonWidth,
               buttonHeight, TRUE);
}

// Closing only marks the loop done; RunModal hides and destroys the window after the current
// message returns.
void BuildResultWindow::Close() {
    m_done = true;
    // Wakes the modal loop's GetMessageW when closing came from outside a message.
    PostMessageW(Handle(), WM_NULL, 0, 0);
}

LRESULT BuildResultWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            // m_ok is the last control added, so a WM_SIZE before all four exist is skipped.
            if (m_ok != nullptr) Layout();
            return 0;
        case WM_GETMINMAXINFO: {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            // The smallest client area is 184 by 132 before scaling, which leaves room for both
            // buttons side by side.
            RECT frame{0, 0, Scaled(2 * kMargin + 2 * kButtonWidth + kGap),
                       Scaled(2 * kMargin + 60 + kHintHeight + kButtonHeight + 2 * kGap)};
            AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE)),
                               FALSE, static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE)));
            limits->ptMinTrackSize = POINT{frame.right - frame.left, frame.bottom - frame.top};
            return 0;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kCopyId:
                    CopyAll();
                    return 0;
                case IDOK:
                // IDCANCEL also comes from Esc, through IsDialogMessageW in the modal loop.
                case IDCANCEL:
                    Close();
                    return 0;
                default:
                    break;
            }
            break;
        case WM_CLOSE:
            Close();
            return 0;
        default:
            break;
    }
    return BuildWindowBase::HandleMessage(message, wParam, lParam);
}

LRESULT CALLBACK BuildResultWindow::TextProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                                  LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<BuildResultWindow*>(data);
    switch (message) {
        case WM_GETDLGCODE:
            // Enter and Esc belong to the window's buttons: the box is only read.
            return DefSubclassProc(hwnd, message, wParam, lParam) &
                   ~(DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
        case WM_KEYDOWN:
            // A negative GetKeyState means Ctrl was down when this key message was generated.
            if (wParam == 'A' && GetKeyState(VK_CONTROL) < 0) {
                self->RunCommand(kSelectAll);
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == 1) return 0;  // Ctrl+A's character: handled as a key above
            break;
        case WM_CONTEXTMENU:
            // The box's own context menu is replaced entirely; default processing never sees this
            // message.
            self->ShowContextMenu(lParam);
            return 0;
        case WM_NCDESTROY:
            // Removes the subclass as the box is destroyed, so no further message reaches
            // TextProcedure.
            RemoveWindowSubclass(hwnd, &BuildResultWindow::TextProcedure, kSubclassId);
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace app
