// PrintPreviewWindow: pages recorded as metafiles, drawn scaled on a grey desk, and the
// preview's own modal message loop.
#include "platform/win32/print_preview_window.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/document.h"
#include "platform/preview_print.h"
#include "platform/win32/ui_font.h"

namespace platform {

namespace {

constexpr wchar_t kClassName[] = L"PellicorPrintPreview";
// Posted by Run after the first paint and handled in Handle, so the shown callback runs from
// inside the preview's own message loop rather than before that loop starts.
constexpr UINT kShownMessage = WM_APP + 1;
constexpr COLORREF kDeskColour = RGB(128, 128, 128);
constexpr COLORREF kShadowColour = RGB(64, 64, 64);
constexpr COLORREF kSheetColour = RGB(255, 255, 255);
constexpr int kToolPadding = 4;
constexpr int kButtonHeight = 26;
constexpr int kButtonWidth = 76;
constexpr int kCounterWidth = 150;
constexpr int kDeskPadding = 16;
// PageArea also takes the shadow offset off the desk height, so the shadow under a full-height
// sheet stays inside the client area.
constexpr int kShadowOffset = 4;

struct ButtonSpec {
    int id;
    const wchar_t* text;
};
// LayOutControls places the buttons left to right in this order. CreateControls also feeds all of
// these captions to the font search.
constexpr ButtonSpec kButtons[] = {
    {PrintPreviewWindow::kPrint, L"打印(&P)..."}, {PrintPreviewWindow::kFirst, L"首页"},
    {PrintPreviewWindow::kPrevious, L"上一页"},   {PrintPreviewWindow::kNext, L"下一页"},
    {PrintPreviewWindow::kLast, L"末页"},         {PrintPreviewWindow::kClose, L"关闭(&C)"},
};

// The static is initialised on the first call only, so later calls reuse that first atom whatever
// procedure they pass. A failed registration (atom 0) keeps failing for the life of the process.
bool RegisterPreviewClass(WNDPROC procedure) {
    static const ATOM atom = [procedure] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // The sheet is scaled to the client size and centred in it, so any resize needs a full
        // repaint.
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = procedure;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        return ::RegisterClassExW(&wc);
    }();
    return atom != 0;
}

// ExtTextOutW with ETO_OPAQUE and no text fills the rectangle with the background colour, so no
// brush is needed. The DC keeps that background colour afterwards.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    ::SetBkColor(dc, colour);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

}  // namespace

// GoTo passes page 0 when there are no pages, so a count of 0 reads as page 0 of 0.
std::wstring PrintPreviewWindow::CounterFor(int page, int count) {
    wchar_t text[64];
    std::swprintf(text, std::size(text), L"第 %d 页，共 %d 页", page, count);
    return text;
}

PrintPreviewWindow::PrintPreviewWindow(CView& view, const PrintInfo& info, Setup setup)
    : m_view(view), m_info(info), m_setup(std::move(setup)) {}

PrintPreviewWindow::~PrintPreviewWindow() {
    // Close re-enables the owner and destroys the window if it is still open. The font is deleted
    // only afterwards, because the controls were using it.
    Close();
    if (m_uiFont != nullptr) ::DeleteObject(m_uiFont);
}

// ---- Pages -----------------------------------------------------------------------------------

void PrintPreviewWindow::Render() {
    // Every page is laid out before the window shows; a long document takes a while.
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    // The view prints into a copy, so m_info keeps what the opener passed and Run returns the job
    // as the view left it.
    m_rendered = m_info;
    // Pages are recorded as enhanced metafiles against the reference context's metrics instead of
    // going to a printer.
    Win32PrintDevice device(m_setup.reference, m_setup.sheet, Win32PrintDevice::Pages::Metafiles);
    RunPrintPages(m_view, device, m_rendered);
    m_pages = device.TakeMetafiles();
    // The new page set always starts at its first page.
    m_current = 0;
    ::SetCursor(previous);
}

// The sheet scaled to fit the desk below the tool row, kept in proportion and centred.
RECT PrintPreviewWindow::PageArea() const {
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    const int deskLeft = kDeskPadding;
    const int deskTop = m_toolHeight + kDeskPadding;
    // The max(1, …) guards keep both scale ratios positive even when the window is tiny.
    const int deskWidth = std::max(1, static_cast<int>(client.right) - 2 * kDeskPadding);
    const int deskHeight =
        std::max(1, static_cast<int>(client.bottom) - deskTop - kDeskPadding - kShadowOffset);
    // The sheet's size in inches, so sheets with unequal resolutions keep their shape.
    const PrintSheet& sheet = m_setup.sheet;
    const double inchesWide = static_cast<double>(sheet.paper.Width()) / sheet.resolutionX;
    const double inchesHigh = static_cast<double>(sheet.paper.Height()) / sheet.resolutionY;
    // Worked example: client 800×900 with a tool row of 34 gives deskTop 50, deskWidth 768 and
    // deskHeight 830. A 5100×6600 sheet at 600 dpi is 8.5×11 inches, so scale = min(90.4, 75.45) =
    // 75.45. That makes the sheet 641×830, placed at left 79 and top 50.
    const double scale = std::min(deskWidth / inchesWide, deskHeight / inchesHigh);
    const int width = std::max(1, static_cast<int>(inchesWide * scale));
    const int height = std::max(1, static_cast<int>(inchesHigh * scale));
    const int left = deskLeft + (deskWidth - width) / 2;
    const int top = deskTop + (deskHeight - height) / 2;
    return RECT{left, top, left + width, top + height};
}

// Drawn back to front: tool row, desk, shadow, sheet and finally the page. The sheet covers the
// shadow except for its offset strip.
void PrintPreviewWindow::Paint(HDC dc, const RECT& client) const {
    RECT tools{0, 0, client.right, m_toolHeight};
    FillSolid(dc, tools, ::GetSysColor(COLOR_BTNFACE));
    RECT desk{0, m_toolHeight, client.right, client.bottom};
    FillSolid(dc, desk, kDeskColour);
    const RECT sheet = PageArea();
    const RECT shadow{sheet.left + kShadowOffset, sheet.top + kShadowOffset,
                      sheet.right + kShadowOffset, sheet.bottom + kShadowOffset};
    FillSolid(dc, shadow, kShadowColour);
    FillSolid(dc, sheet, kSheetColour);
    if (m_pages.empty()) return;
    const PrintSheet& s = m_setup.sheet;
    // The scales map sheet device units to window pixels. For example, printable.left 150 on a
    // 5100-wide sheet drawn 641 wide lands 18 pixels in.
    const double scaleX = static_cast<double>(sheet.right - sheet.left) / s.paper.Width();
    const double scaleY = static_cast<double>(sheet.bottom - sheet.top) / s.paper.Height();
    const RECT printable{sheet.left + static_cast<LONG>(s.printable.left * scaleX),
                         sheet.top + static_cast<LONG>(s.printable.top * scaleY),
                         sheet.left + static_cast<LONG>(s.printable.right * scaleX),
                         sheet.top + static_cast<LONG>(s.printable.bottom * scaleY)};
    // The clip keeps the metafile from drawing outside the sheet. RestoreDC removes the clip
    // again.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, sheet.left, sheet.top, sheet.right, sheet.bottom);
    ::PlayEnhMetaFile(dc, m_pages[static_cast<size_t>(m_current)].Get(), &printable);
    ::RestoreDC(dc, saved);
}

// The bitmap is not deleted here, so the caller owns it. The old object is selected back before
// the memory DC is deleted.
HBITMAP PrintPreviewWindow::Snapshot() const {
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    HDC screen = ::GetDC(m_hwnd);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    HDC memory = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    Paint(memory, client);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(m_hwnd, screen);
    return bitmap;
}

// ---- The window ------------------------------------------------------------------------------

std::wstring PrintPreviewWindow::Caption() const {
    if (m_hwnd == nullptr) return std::wstring();
    // The +1 leaves room for the terminating null. The resize to the count actually copied drops
    // that null and follows any shrink between the two calls.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(m_hwnd)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(m_hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

namespace {
std::wstring ControlText(HWND control) {
    if (control == nullptr) return std::wstring();
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}
}  // namespace

std::wstring PrintPreviewWindow::CounterText() const {
    return ControlText(Button(kCounter));
}

std::wstring PrintPreviewWindow::NoteText() const {
    return ControlText(Button(kNote));
}

// Also returns the counter and note statics. It gives null before creation and after the window is
// destroyed.
HWND PrintPreviewWindow::Button(int id) const {
    return m_hwnd != nullptr ? ::GetDlgItem(m_hwnd, id) : nullptr;
}

bool PrintPreviewWindow::Create() {
    if (!RegisterPreviewClass(&WindowProc)) return false;
    const std::wstring caption = L"打印预览 - " + Win32PrintService::TitleOf(m_view);
    // Passing this as the creation parameter lets WindowProc bind the object during WM_NCCREATE.
    // The 800×900 size holds only until Run maximises the window.
    m_hwnd = ::CreateWindowExW(0, kClassName, caption.c_str(),
                               WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                               800, 900, m_setup.owner, nullptr, ::GetModuleHandleW(nullptr), this);
    if (m_hwnd == nullptr) return false;
    CreateControls();
    LayOutControls();
    // Sets the counter text and the navigation buttons' enabled state for the rendered page count.
    GoTo(0);
    return true;
}

void PrintPreviewWindow::CreateControls() {
    // The sample counter contains all ten digits, so the chosen font can draw any page number.
    std::wstring captions = m_setup.sheetNote + CounterFor(1234567890, 0);
    for (const ButtonSpec& button : kButtons) captions += button.text;
    m_uiFont = CreateUiFontFor(captions);
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // Controls start with zero size; LayOutControls positions them. Each id travels in the HMENU
    // slot.
    auto make = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int id) {
        HWND control =
            ::CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_hwnd,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        if (control != nullptr && m_uiFont != nullptr) {
            ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_uiFont), FALSE);
        }
    };
    for (const ButtonSpec& button : kButtons) {
        make(L"BUTTON", button.text, WS_TABSTOP | BS_PUSHBUTTON, button.id);
    }
    make(L"STATIC", L"", SS_CENTER | SS_CENTERIMAGE, kCounter);
    make(L"STATIC", m_setup.sheetNote.c_str(), SS_LEFT | SS_CENTERIMAGE, kNote);
    // PageArea, Paint and GoTo all depend on this height, so it must be set before the first
    // layout or paint.
    m_toolHeight = kButtonHeight + 2 * kToolPadding;
}

void PrintPreviewWindow::LayOutControls() {
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    int x = kToolPadding;
    for (const ButtonSpec& button : kButtons) {
        ::MoveWindow(Button(button.id), x, kToolPadding, kButtonWidth, kButtonHeight, TRUE);
        x += kButtonWidth + kToolPadding;
    }
    ::MoveWindow(Button(kCounter), x, kToolPadding, kCounterWidth, kButtonHeight, TRUE);
    x += kCounterWidth + kToolPadding;
    // Worked example: six buttons of 76 + 4 put the counter at x = 484, and the note at x = 638.
    // The note takes the rest of the width, clamped to 0 when the client is narrower.
    const int noteWidth = std::max(0, static_cast<int>(client.right) - x - kToolPadding);
    ::MoveWindow(Button(kNote), x, kToolPadding, noteWidth, kButtonHeight, TRUE);
}

void PrintPreviewWindow::GoTo(int pageIndex) {
    const int count = PageCount();
    // Out-of-range requests stop at the ends. With 5 pages, index 7 becomes 4 and Next/Last are
    // disabled. With no pages the range is [0, 0] and every navigation button is disabled.
    m_current = std::clamp(pageIndex, 0, std::max(0, count - 1));
    ::SetWindowTextW(Button(kCounter), CounterFor(count > 0 ? m_current + 1 : 0, count).c_str());
    ::EnableWindow(Button(kFirst), m_current > 0);
    ::EnableWindow(Button(kPrevious), m_current > 0);
    ::EnableWindow(Button(kNext), m_current + 1 < count);
    ::EnableWindow(Button(kLast), m_current + 1 < count);
    // Only the area below the tool row is invalidated, without an erase, so the buttons do not
    // flicker.
    RECT desk{};
    ::GetClientRect(m_hwnd, &desk);
    desk.top = m_toolHeight;
    ::InvalidateRect(m_hwnd, &desk, FALSE);
}

// Run's loop calls this before dialog navigation, and WM_KEYDOWN calls it too. False lets other
// keys through. End with no pages asks for -1, which GoTo clamps to 0.
bool PrintPreviewWindow::HandleKey(WPARAM key) {
    switch (key) {
        case VK_PRIOR:
            GoTo(m_current - 1);
            return true;
        case VK_NEXT:
            GoTo(m_current + 1);
            return true;
        case VK_HOME:
            GoTo(0);
            return true;
        case VK_END:
            GoTo(PageCount() - 1);
            return true;
        case VK_ESCAPE:
            Close();
            return true;
        default:
            return false;
    }
}

void PrintPreviewWindow::OnCommand(int id) {
    switch (id) {
        case kPrint:
            OnPrint();
            break;
        case kFirst:
            GoTo(0);
            break;
        case kPrevious:
            GoTo(m_current - 1);
            break;
        case kNext:
            GoTo(m_current + 1);
            break;
        case kLast:
            GoTo(PageCount() - 1);
            break;
        case kClose:
        case IDCANCEL:
            Close();
            break;
        default:
            break;
    }
}

// With a preview print handler installed, the opener prints once the preview has gone;
// otherwise the preview prints the document itself and closes when the pages went out.
void PrintPreviewWindow::OnPrint() {
    const PreviewPrintHandler& handler = CurrentPreviewPrintHandler();
    if (handler) {
        if (handler()) Close();
        return;
    }
    // The preview window is passed as the owner of the print dialog. Nothing happens when no print
    // callback is set.
    if (m_setup.print && m_setup.print(m_hwnd)) Close();
}

void PrintPreviewWindow::Close() {
    // The guard makes repeated calls do nothing: destructor, WM_CLOSE, Escape, and the end of the
    // loop. Setting m_closed also ends Run's loop.
    if (m_hwnd == nullptr || m_closed) return;
    m_closed = true;
    // The owner comes back before the preview goes, so it gets the activation.
    if (m_setup.owner != nullptr) ::EnableWindow(m_setup.owner, TRUE);
    ::DestroyWindow(m_hwnd);
}

LRESULT CALLBACK PrintPreviewWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    // Messages before WM_NCCREATE find no object and go to DefWindowProcW. Binding m_hwnd here
    // lets Handle use it before CreateWindowExW returns.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* opening = static_cast<PrintPreviewWindow*>(create->lpCreateParams);
        opening->m_hwnd = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(opening));
    }
    auto* self = reinterpret_cast<PrintPreviewWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT PrintPreviewWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // Copied because WM_NCDESTROY clears m_hwnd but DefWindowProcW still needs the handle.
    HWND hwnd = m_hwnd;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(hwnd, &ps);
            RECT client{};
            ::GetClientRect(hwnd, &client);
            // Drawn in a bitmap first: no flicker while paging.
            HDC memory = ::CreateCompatibleDC(dc);
            // Drawn into an off-screen bitmap first, then copied; the bitmap is freed after every
            // paint.
            HBITMAP bitmap = ::CreateCompatibleBitmap(dc, client.right, client.bottom);
            HGDIOBJ old = ::SelectObject(memory, bitmap);
            Paint(memory, client);
            ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
            ::SelectObject(memory, old);
            ::DeleteObject(bitmap);
            ::DeleteDC(memory);
            ::EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            // Paint covers the whole client, so skipping the erase avoids a flash.
            return 1;
        case WM_SIZE:
            LayOutControls();
            ::InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) OnCommand(LOWORD(wParam));
            return 0;
        case WM_KEYDOWN:
            if (HandleKey(wParam)) return 0;
            break;
        case WM_MOUSEWHEEL:
            // Wheel up goes back a page and wheel down goes forward. Each wheel message moves one
            // page, whatever the delta's size.
            GoTo(m_current + (GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -1 : 1));
            return 0;
        case WM_CTLCOLORSTATIC:
            ::SetBkColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
        case WM_CLOSE:
            // Goes through Close so the owner is re-enabled before the window is destroyed.
            Close();
            return 0;
        case kShownMessage:
            if (m_setup.shown) m_setup.shown(*this);
            return 0;
        case WM_NCDESTROY:
            // Marks the preview closed even when something else destroyed the window, so Run's
            // loop ends. Clearing the user data sends later messages to DefWindowProcW.
            m_closed = true;
            m_hwnd = nullptr;
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// ---- The loop --------------------------------------------------------------------------------

PrintInfo PrintPreviewWindow::Run() {
    // Rendered first, so the page count is known when Create calls GoTo(0).
    Render();
    if (!Create()) return m_rendered;
    // Disabling the owner makes the preview modal; Close re-enables it.
    if (m_setup.owner != nullptr) ::EnableWindow(m_setup.owner, FALSE);
    ::ShowWindow(m_hwnd, SW_SHOWMAXIMIZED);
    ::UpdateWindow(m_hwnd);
    if (m_setup.shown) ::PostMessageW(m_hwnd, kShownMessage, 0, 0);
    bool quit = false;
    WPARAM quitCode = 0;
    MSG msg{};
    while (!m_closed) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        // GetMessageW returns 0 for WM_QUIT and -1 on error. Both close the preview, but only a
        // real quit is posted again.
        if (got <= 0) {
            quit = got == 0;
            quitCode = msg.wParam;
            Close();
            break;
        }
        // The paging keys work whichever of the preview's controls has the focus.
        const bool ours = msg.hwnd == m_hwnd || ::IsChild(m_hwnd, msg.hwnd);
        // Checked before IsDialogMessageW, which would otherwise take the paging keys when a
        // button has focus.
        if (ours && msg.message == WM_KEYDOWN && HandleKey(msg.wParam)) continue;
        // Gives Tab movement between the buttons and their mnemonics.
        if (ours && ::IsDialogMessageW(m_hwnd, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // A quit request that ended the preview belongs to the loop around it.
    if (quit) ::PostQuitMessage(static_cast<int>(quitCode));
    return m_rendered;
}

}  // namespace platform
