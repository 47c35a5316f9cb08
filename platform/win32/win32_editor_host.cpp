// Win32EditorHost: window messages translated into CWnd handler calls, window services in Win32.
#include "platform/win32/win32_editor_host.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/win32/gdi_surface.h"
#include "platform/win32/typed_text.h"
#include "platform/win32/win32_system_colours.h"

namespace platform {

namespace {

constexpr wchar_t kClassName[] = L"PellicorEditorHost";

Win32EditorHost::ExceptionReporter& Reporter() {
    static Win32EditorHost::ExceptionReporter reporter;
    return reporter;
}

void ReportException(const char* what) {
    if (Reporter()) {
        Reporter()(what);
        return;
    }
    const std::string line = std::string("pellicor: a window handler failed: ") + what + "\n";
    OutputDebugStringA(line.c_str());
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err != nullptr && err != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(err, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
}

Point PointOf(LPARAM lParam) {
    // Signed: a captured mouse reports points left of and above the client area.
    return Point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

RECT ToRECT(const Rect& rect) {
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

Rect FromRECT(const RECT& rect) {
    return Rect{rect.left, rect.top, rect.right, rect.bottom};
}

HCURSOR SystemCursor(const wchar_t* id) {
    return LoadCursorW(nullptr, id);
}

// BeginPaint and EndPaint as one scope: the update region is validated however the paint ends.
class PaintScope {
public:
    explicit PaintScope(HWND hwnd) : m_hwnd(hwnd) { m_dc = ::BeginPaint(hwnd, &m_paint); }
    ~PaintScope() { ::EndPaint(m_hwnd, &m_paint); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC Dc() const { return m_dc; }
    Rect Area() const { return FromRECT(m_paint.rcPaint); }

private:
    HWND m_hwnd;
    HDC m_dc;
    PAINTSTRUCT m_paint{};
};

// A memory bitmap of the paint area, selected into a DC compatible with the window's. Its
// viewport origin is moved so that drawing uses client coordinates.
class BackBuffer {
public:
    BackBuffer(HDC windowDc, const Rect& area) : m_area(area) {
        m_dc = CreateCompatibleDC(windowDc);
        m_bitmap = CreateCompatibleBitmap(windowDc, area.Width(), area.Height());
        if (m_dc == nullptr || m_bitmap == nullptr) return;
        m_old = SelectObject(m_dc, m_bitmap);
        const RECT whole{0, 0, area.Width(), area.Height()};
        ::FillRect(m_dc, &whole, GetSysColorBrush(COLOR_WINDOW));
        SetViewportOrgEx(m_dc, -area.left, -area.top, nullptr);
    }
    ~BackBuffer() {
        if (m_old != nullptr) SelectObject(m_dc, m_old);
        if (m_bitmap != nullptr) DeleteObject(m_bitmap);
        if (m_dc != nullptr) DeleteDC(m_dc);
    }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    bool Valid() const { return m_old != nullptr; }
    HDC Dc() const { return m_dc; }
    void CopyTo(HDC windowDc) const {
        SetViewportOrgEx(m_dc, 0, 0, nullptr);
        BitBlt(windowDc, m_area.left, m_area.top, m_area.Width(), m_area.Height(), m_dc, 0, 0,
               SRCCOPY);
    }

private:
    Rect m_area;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

std::wstring ReadImeResult(HWND hwnd) {
    const HIMC context = ImmGetContext(hwnd);
    if (context == nullptr) return std::wstring();
    std::wstring result;
    const LONG size = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    if (size > 0) {
        result.resize(static_cast<size_t>(size) / sizeof(wchar_t));
        ImmGetCompositionStringW(context, GCS_RESULTSTR, result.data(), static_cast<DWORD>(size));
    }
    ImmReleaseContext(hwnd, context);
    return result;
}

std::u16string ToU16(const std::wstring& text) {
    return std::u16string(text.begin(), text.end());
}

bool IsHighSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

// ---- Window class and lifetime ---------------------------------------------------------------

const wchar_t* Win32EditorHost::RegisterWindowClass() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        // Double clicks select words; the whole window repaints on resizing because the layout
        // (line numbers, wrapping) depends on the width.
        windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &Win32EditorHost::WindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = SystemCursor(IDC_ARROW);
        windowClass.hbrBackground = nullptr;  // painting covers everything
        windowClass.lpszClassName = kClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    return registered ? kClassName : nullptr;
}

Win32EditorHost::Win32EditorHost(HWND parent, const Rect& bounds, const std::wstring& title)
    : m_cursor(SystemCursor(IDC_ARROW)) {
    const wchar_t* className = RegisterWindowClass();
    const DWORD scrollBars = WS_VSCROLL | WS_HSCROLL;
    const DWORD style = parent != nullptr
                            ? WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | scrollBars
                            : WS_OVERLAPPEDWINDOW | WS_VISIBLE | scrollBars;
    CreateWindowExW(0, className, title.c_str(), style, bounds.left, bounds.top, bounds.Width(),
                    bounds.Height(), parent, nullptr, GetModuleHandleW(nullptr), this);
}

Win32EditorHost::~Win32EditorHost() {
    m_closed = nullptr;  // the owner is the one ending the window
    SetClient(nullptr);
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

void Win32EditorHost::SetExceptionReporter(ExceptionReporter reporter) {
    Reporter() = std::move(reporter);
}

void Win32EditorHost::SetClient(CWnd* client) {
    if (client == m_client) return;
    if (m_client != nullptr) {
        RevokeDropTarget();
        CWnd* old = m_client;
        m_client = nullptr;
        old->OnDestroy();
        old->AttachWindow(nullptr);
    }
    m_client = client;
    if (m_client == nullptr) return;
    m_client->AttachWindow(this);
    m_client->OnCreate();
    const Rect area = ClientRect();
    if (m_client != nullptr) m_client->OnSize(SIZE_RESTORED, area.Width(), area.Height());
    // A window that already has the focus gave its WM_SETFOCUS to the previous client.
    if (m_client != nullptr && HasFocus()) m_client->OnSetFocus();
    RegisterDropTarget();
    Invalidate(nullptr);
}

void Win32EditorHost::SetClosedHandler(std::function<void()> handler) {
    m_closed = std::move(handler);
}

// ---- Window procedure --------------------------------------------------------------------------

LRESULT CALLBACK Win32EditorHost::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* host =
            static_cast<Win32EditorHost*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        host->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host));
    }
    auto* host = reinterpret_cast<Win32EditorHost*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (host == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        host->m_hwnd = nullptr;
        host->m_tip = nullptr;  // an owned window: gone with its owner
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return host->HandleMessage(message, wParam, lParam);
}

// An exception must not unwind through the system's code that called the window procedure:
// it is reported, and the message counts as handled.
LRESULT Win32EditorHost::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return Dispatch(message, wParam, lParam);
    } catch (const std::exception& error) {
        ReportException(error.what());
    } catch (...) {
        ReportException("unknown exception");
    }
    return 0;
}

LRESULT Win32EditorHost::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

LRESULT Win32EditorHost::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint covers the whole update area
        case WM_PRINTCLIENT:
            PrintClient(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_SYSCOLORCHANGE:
            LoadSystemColoursFromWin32();
            Invalidate(nullptr);
            break;
        case WM_SIZE:
            DeliverSize(wParam, lParam);
            return 0;
        case WM_SETFOCUS:
            if (m_client != nullptr) m_client->OnSetFocus();
            return 0;
        case WM_KILLFOCUS:
            if (m_client != nullptr) m_client->OnKillFocus();
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (KeyDown(wParam, lParam, message == WM_SYSKEYDOWN)) return 0;
            break;
        case WM_CHAR:
            Char(wParam, lParam);
            return 0;
        case WM_IME_STARTCOMPOSITION:
            PlaceImeWindows();
            break;
        case WM_IME_COMPOSITION:
            // The result is taken here; passed on, it would come back as WM_IME_CHAR/WM_CHAR.
            if (ImeComposition(lParam)) return 0;
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_RBUTTONUP:
        case WM_MOUSEMOVE:
            // The right button's release is not passed on: the client's OnRButtonUp asks for
            // the context menu, as the default processing would with WM_CONTEXTMENU.
            MouseButton(message, wParam, lParam);
            return 0;
        case WM_MOUSELEAVE:
            MouseLeft();
            return 0;
        case WM_MOUSEWHEEL:
            if (MouseWheel(wParam, lParam)) return 0;
            break;  // the default passes it to the parent
        case WM_CONTEXTMENU:
            if (ContextMenu(lParam)) return 0;
            break;
        case WM_CAPTURECHANGED:
            if (m_client != nullptr) m_client->OnCaptureChanged();
            return 0;
        case WM_TIMER:
            if (m_client != nullptr) m_client->OnTimer(static_cast<int>(wParam));
            return 0;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == m_hwnd &&
                ChooseCursor(static_cast<short>(LOWORD(lParam)))) {
                return TRUE;
            }
            break;
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (lParam != 0) break;  // a scroll-bar control's, not the window's own bars
            Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam);
            return 0;
        case WM_GETDLGCODE:
            // Tab, Return, Escape and the arrows belong to the text, not to a dialog.
            return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        case WM_DESTROY:
            Destroyed();
            return 0;
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

// The window went away (destroyed by its owner or closed): the client is detached as it would
// be by SetClient(nullptr).
void Win32EditorHost::Destroyed() {
    SetClient(nullptr);
    if (m_closed) m_closed();
}

// ---- Painting and size -------------------------------------------------------------------------

void Win32EditorHost::Paint() {
    PaintScope paint(m_hwnd);
    const Rect area = paint.Area();
    if (paint.Dc() == nullptr || m_client == nullptr || area.Width() <= 0 || area.Height() <= 0) {
        return;
    }
    BackBuffer buffer(paint.Dc(), area);
    if (!buffer.Valid()) {
        // No memory for the buffer: paint straight onto the window rather than not at all.
        GdiSurface surface(paint.Dc(), area);
        m_client->OnPaint(surface);
        return;
    }
    {
        GdiSurface surface(buffer.Dc(), area);
        m_client->OnPaint(surface);
    }
    buffer.CopyTo(paint.Dc());
}

// The whole client area into another DC (PrintWindow, WM_PRINT), painted as the screen is.
void Win32EditorHost::PrintClient(HDC dc) {
    const Rect area = ClientRect();
    if (dc == nullptr || m_client == nullptr || area.Width() <= 0 || area.Height() <= 0) return;
    BackBuffer buffer(dc, area);
    if (!buffer.Valid()) return;
    {
        GdiSurface surface(buffer.Dc(), area);
        m_client->OnPaint(surface);
    }
    buffer.CopyTo(dc);
}

void Win32EditorHost::DeliverSize(WPARAM type, LPARAM size) {
    // A minimised window has no client area; the layout keeps the size it had (wrapping at
    // the window width would otherwise wrap every line at width zero).
    if (m_client == nullptr || type == SIZE_MINIMIZED) return;
    m_client->OnSize(static_cast<unsigned>(type), LOWORD(size), HIWORD(size));
}

Rect Win32EditorHost::ClientRect() const {
    RECT rect{};
    if (m_hwnd != nullptr) GetClientRect(m_hwnd, &rect);
    return FromRECT(rect);
}

void Win32EditorHost::Invalidate(const Rect* rect) {
    if (m_hwnd == nullptr) return;  // a null window would invalidate every window
    if (rect == nullptr) {
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return;
    }
    const RECT area = ToRECT(*rect);
    InvalidateRect(m_hwnd, &area, FALSE);
}

void Win32EditorHost::UpdateWindow() {
    if (m_hwnd != nullptr) ::UpdateWindow(m_hwnd);
}

void Win32EditorHost::ScrollWindow(int dx, int dy, const Rect& clip) {
    if (m_hwnd == nullptr) return;
    const RECT area = ToRECT(clip);
    ScrollWindowEx(m_hwnd, dx, dy, &area, &area, nullptr, nullptr, SW_INVALIDATE);
}

std::unique_ptr<DrawSurface> Win32EditorHost::MeasuringSurface() {
    return GdiSurface::ForMeasuring();
}

// ---- Keyboard and input method -------------------------------------------------------------

// Virtual keys go straight to the client with the repeat count and the key flags (KF_REPEAT
// among them). A system key with Alt held is the system's (menus, Alt+F4); F10 and Shift+F10
// arrive as system keys without Alt and are the client's too.
bool Win32EditorHost::KeyDown(WPARAM key, LPARAM info, bool systemKey) {
    const unsigned flags = HIWORD(info);
    if (m_client == nullptr || (systemKey && (flags & KF_ALTDOWN) != 0)) return false;
    const unsigned repeat = std::max(1u, static_cast<unsigned>(LOWORD(info)));
    m_client->OnKeyDown(static_cast<unsigned>(key), repeat, flags);
    return !systemKey;
}

// One OnChar per code-page byte; a character typed as a surrogate pair arrives in two
// messages and is converted once both halves are there.
void Win32EditorHost::Char(WPARAM unit, LPARAM info) {
    const auto character = static_cast<wchar_t>(unit);
    if (IsHighSurrogate(character)) {
        m_highSurrogate = character;
        return;
    }
    std::wstring text;
    if (IsLowSurrogate(character) && m_highSurrogate != 0) text.push_back(m_highSurrogate);
    text.push_back(character);
    m_highSurrogate = 0;
    const std::string bytes = TypedTextToCodePage(ToU16(text));
    const unsigned repeat = std::max(1u, static_cast<unsigned>(LOWORD(info)));
    for (char byte : bytes) {
        if (m_client == nullptr) return;
        m_client->OnChar(static_cast<unsigned char>(byte), repeat, HIWORD(info));
    }
}

bool Win32EditorHost::ImeComposition(LPARAM flags) {
    if ((flags & GCS_RESULTSTR) == 0) return false;
    if (m_client == nullptr) return true;
    const std::string bytes = TypedTextToCodePage(ToU16(ReadImeResult(m_hwnd)));
    if (!bytes.empty()) m_client->OnImeComposition(bytes);
    return true;
}

void Win32EditorHost::SetImeCursorRect(const Rect& client) {
    m_imeRect = client;
    m_imeRectSet = true;
    PlaceImeWindows();
}

// The composition window starts at the caret; candidates open below it without covering it.
void Win32EditorHost::PlaceImeWindows() {
    if (m_hwnd == nullptr || !HasFocus()) return;
    const Rect caret = m_imeRectSet ? m_imeRect
                                    : Rect{m_caretPos.x, m_caretPos.y, m_caretPos.x + 1,
                                           m_caretPos.y + std::max(m_caretHeight, 1)};
    const HIMC context = ImmGetContext(m_hwnd);
    if (context == nullptr) return;
    COMPOSITIONFORM composition{};
    composition.dwStyle = CFS_POINT;
    composition.ptCurrentPos = POINT{caret.left, caret.top};
    ImmSetCompositionWindow(context, &composition);
    CANDIDATEFORM candidates{};
    candidates.dwIndex = 0;
    candidates.dwStyle = CFS_EXCLUDE;
    candidates.ptCurrentPos = POINT{caret.left, caret.bottom};
    candidates.rcArea = ToRECT(caret);
    ImmSetCandidateWindow(context, &candidates);
    ImmReleaseContext(m_hwnd, context);
}

bool Win32EditorHost::IsKeyDown(int virtualKey) const {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

// ---- Mouse -----------------------------------------------------------------------------------

void Win32EditorHost::MouseButton(UINT message, WPARAM keys, LPARAM point) {
    if (m_client == nullptr) return;
    const auto flags = static_cast<unsigned>(keys);
    const Point at = PointOf(point);
    const bool press = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
                       message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
    // A click takes the focus first, so the caret exists when the click places it.
    if (press && !HasFocus()) ::SetFocus(m_hwnd);
    if (m_client == nullptr) return;
    switch (message) {
        case WM_LBUTTONDOWN:
            m_client->OnLButtonDown(flags, at);
            break;
        case WM_LBUTTONUP:
            m_client->OnLButtonUp(flags, at);
            break;
        case WM_LBUTTONDBLCLK:
            m_client->OnLButtonDblClk(flags, at);
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            m_client->OnRButtonDown(flags, at);
            break;
        case WM_RBUTTONUP:
            m_client->OnRButtonUp(flags, at);
            break;
        case WM_MOUSEMOVE:
            TrackMouseLeave();
            m_client->OnMouseMove(flags, at);
            break;
        default:
            break;
    }
}

bool Win32EditorHost::MouseWheel(WPARAM wParam, LPARAM screenPoint) {
    if (m_client == nullptr) return false;
    POINT point{static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))};
    ::ScreenToClient(m_hwnd, &point);
    const int delta = static_cast<short>(HIWORD(wParam));
    if (delta == 0) return false;
    return m_client->OnMouseWheel(LOWORD(wParam), delta, Point{point.x, point.y});
}

// A context menu asked for with the mouse over the client area (another program, a pen) goes
// to the client. The keyboard's request (point -1, -1) is not: the Menu key and Shift+F10
// already reached the client as keys.
bool Win32EditorHost::ContextMenu(LPARAM screenPoint) {
    if (m_client == nullptr) return false;
    if (screenPoint == static_cast<LPARAM>(-1) || static_cast<DWORD>(screenPoint) == 0xFFFFFFFF) {
        return true;
    }
    POINT point{static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))};
    ::ScreenToClient(m_hwnd, &point);
    const Rect client = ClientRect();
    if (!client.Contains(Point{point.x, point.y})) return false;  // the scroll bars' own menu
    m_client->OnContextMenu(Point{point.x, point.y});
    return true;
}

void Win32EditorHost::SetCapture() {
    if (m_hwnd != nullptr) ::SetCapture(m_hwnd);
}

// The system reports the end of the capture with WM_CAPTURECHANGED, which reaches the client.
void Win32EditorHost::ReleaseCapture() {
    if (HasCapture()) ::ReleaseCapture();
}

bool Win32EditorHost::HasCapture() const {
    return m_hwnd != nullptr && GetCapture() == m_hwnd;
}

int Win32EditorHost::WheelScrollLines() const {
    UINT lines = 3;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) return 3;
    // WHEEL_PAGESCROLL reads as -1: the client's default applies.
    return static_cast<int>(lines);
}

int Win32EditorHost::SystemBorderWidth() const {
    return GetSystemMetrics(SM_CXBORDER);
}

Point Win32EditorHost::ClientToScreen(Point client) const {
    POINT point{client.x, client.y};
    if (m_hwnd != nullptr) ::ClientToScreen(m_hwnd, &point);
    return Point{point.x, point.y};
}

// ---- Cursors ---------------------------------------------------------------------------------

HCURSOR Win32EditorHost::ShownCursor() const {
    if (m_waitDepth > 0) return SystemCursor(IDC_WAIT);
    return m_cursor != nullptr ? m_cursor : SystemCursor(IDC_ARROW);
}

bool Win32EditorHost::PointerOverClient() const {
    POINT point{};
    if (m_hwnd == nullptr || !GetCursorPos(&point) || WindowFromPoint(point) != m_hwnd) {
        return false;
    }
    ::ScreenToClient(m_hwnd, &point);
    return ClientRect().Contains(Point{point.x, point.y});
}

// While the client is busy its wait cursor shows over the whole window; otherwise the client
// decides over the client area and the class cursor (or the frame's) shows elsewhere.
bool Win32EditorHost::ChooseCursor(int hitArea) {
    if (m_waitDepth > 0) {
        ::SetCursor(ShownCursor());
        return true;
    }
    if (hitArea != HTCLIENT || m_client == nullptr || !m_client->OnSetCursor(hitArea)) {
        return false;
    }
    ::SetCursor(ShownCursor());
    return true;
}

void Win32EditorHost::SetCursor(CursorKind kind) {
    switch (kind) {
        case CursorKind::Arrow:
            m_cursor = SystemCursor(IDC_ARROW);
            break;
        case CursorKind::IBeam:
            m_cursor = SystemCursor(IDC_IBEAM);
            break;
        case CursorKind::Cross:
            m_cursor = SystemCursor(IDC_CROSS);
            break;
    }
    // Shown now only where it applies; elsewhere the next WM_SETCURSOR shows it.
    if (HasCapture() || PointerOverClient()) ::SetCursor(ShownCursor());
}

void Win32EditorHost::BeginWaitCursor() {
    ++m_waitDepth;
    ::SetCursor(ShownCursor());
}

void Win32EditorHost::EndWaitCursor() {
    if (m_waitDepth == 0) return;
    if (--m_waitDepth == 0 && (HasCapture() || PointerOverClient())) ::SetCursor(ShownCursor());
}

// ---- Tooltips and the pointer leaving -------------------------------------------------------

void Win32EditorHost::TrackMouseLeave() {
    if (m_trackingLeave) return;
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hwnd;
    m_trackingLeave = ::TrackMouseEvent(&track) != FALSE;
}

void Win32EditorHost::MouseLeft() {
    m_trackingLeave = false;
    if (m_client != nullptr) m_client->OnMouseLeave();
}

namespace {
// The tooltip's one tool: the whole window, positioned by hand (tracking, absolute).
TTTOOLINFOW TipTool(HWND owner, wchar_t* text) {
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = owner;
    tool.uId = 1;
    tool.lpszText = text;
    return tool;
}
}  // namespace

void Win32EditorHost::CreateToolTipWindow() {
    // The tooltip class comes with the bar controls; registering twice is harmless.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    m_tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, m_hwnd, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
    if (m_tip == nullptr) return;
    m_tipText.assign(1, L'\0');
    TTTOOLINFOW tool = TipTool(m_hwnd, m_tipText.data());
    ::SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Long messages wrap instead of running off the screen.
    ::SendMessageW(m_tip, TTM_SETMAXTIPWIDTH, 0, 600);
}

void Win32EditorHost::ShowToolTip(const Point& at, const std::string& text) {
    if (m_hwnd == nullptr) return;
    if (m_tip == nullptr) CreateToolTipWindow();
    if (m_tip == nullptr) return;
    const std::u16string wide = AnsiCodePage().ToUtf16(text);
    m_tipText.assign(wide.begin(), wide.end());
    TTTOOLINFOW tool = TipTool(m_hwnd, m_tipText.data());
    ::SendMessageW(m_tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    const Point screen = ClientToScreen(at);
    ::SendMessageW(m_tip, TTM_TRACKPOSITION, 0, MAKELPARAM(screen.x, screen.y));
    ::SendMessageW(m_tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void Win32EditorHost::HideToolTip() {
    if (m_tip == nullptr) return;
    TTTOOLINFOW tool = TipTool(m_hwnd, m_tipText.data());
    ::SendMessageW(m_tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

// ---- Focus and activation --------------------------------------------------------------------

void Win32EditorHost::SetFocus() {
    if (m_hwnd != nullptr) ::SetFocus(m_hwnd);
}

bool Win32EditorHost::HasFocus() const {
    return m_hwnd != nullptr && GetFocus() == m_hwnd;
}

bool Win32EditorHost::IsActive() const {
    return m_hwnd != nullptr && GetActiveWindow() == GetAncestor(m_hwnd, GA_ROOT);
}

// ---- Scroll bars -----------------------------------------------------------------------------

// The thumb's position during a drag is read with SIF_TRACKPOS: the message carries only its
// low 16 bits, which would jump back to the top of a document past 65,535 rows.
void Win32EditorHost::Scroll(int bar, WPARAM request) {
    if (m_client == nullptr) return;
    const int code = LOWORD(request);
    int pos = HIWORD(request);
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        if (::GetScrollInfo(m_hwnd, bar, &info)) pos = info.nTrackPos;
    }
    if (bar == SB_HORZ) {
        m_client->OnHScroll(code, pos);
    } else {
        m_client->OnVScroll(code, pos);
    }
}

// The bars stay (disabled) when everything fits, as the client expects: it hides the
// horizontal bar itself when wrapping makes it useless. A bar hidden that way keeps its
// information here: given to the system, a range that needs scrolling would show it again.
void Win32EditorHost::SetScrollInfo(int bar, const ScrollInfo& info) {
    const int index = bar == SB_HORZ ? 0 : 1;
    if (m_barHidden[index]) {
        m_hiddenBarInfo[index] = info;
        return;
    }
    ApplyScrollInfo(bar, info);
}

void Win32EditorHost::ApplyScrollInfo(int bar, const ScrollInfo& info) {
    SCROLLINFO native{};
    native.cbSize = sizeof native;
    native.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    native.nMin = info.min;
    native.nMax = info.max;
    native.nPage = static_cast<UINT>(std::max(info.page, 0));
    native.nPos = info.pos;
    ::SetScrollInfo(m_hwnd, bar, &native, TRUE);
}

ScrollInfo Win32EditorHost::GetScrollInfo(int bar) const {
    const int index = bar == SB_HORZ ? 0 : 1;
    if (m_barHidden[index]) return m_hiddenBarInfo[index];
    SCROLLINFO native{};
    native.cbSize = sizeof native;
    native.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (m_hwnd == nullptr || !::GetScrollInfo(m_hwnd, bar, &native)) return ScrollInfo{};
    return ScrollInfo{native.nMin, native.nMax, static_cast<int>(native.nPage), native.nPos};
}

// Showing or hiding a bar resizes the client area (WM_SIZE, delivered at once); a bar already
// in the state asked for is left alone so that the client's OnSize does not recurse.
void Win32EditorHost::ShowScrollBar(int bar, bool show) {
    if (m_hwnd == nullptr) return;
    const int index = bar == SB_HORZ ? 0 : 1;
    if (m_barHidden[index] == !show) return;
    if (!show) m_hiddenBarInfo[index] = GetScrollInfo(bar);
    m_barHidden[index] = !show;
    if (show) ApplyScrollInfo(bar, m_hiddenBarInfo[index]);
    ::ShowScrollBar(m_hwnd, bar, show ? TRUE : FALSE);
}

// ---- Caret -----------------------------------------------------------------------------------

// The thread has one caret. Calls made for this window leave a caret another window owns
// alone (DestroyCaret and SetCaretPos would otherwise act on it).
bool Win32EditorHost::OwnsCaret() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return m_hwnd != nullptr && GetGUIThreadInfo(GetCurrentThreadId(), &info) &&
           info.hwndCaret == m_hwnd;
}

void Win32EditorHost::CreateCaret(int width, int height) {
    if (m_hwnd == nullptr) return;
    m_caretHeight = height;
    ::CreateCaret(m_hwnd, nullptr, width, height);
}

void Win32EditorHost::DestroyCaret() {
    if (OwnsCaret()) ::DestroyCaret();
}

void Win32EditorHost::ShowCaret() {
    if (m_hwnd != nullptr) ::ShowCaret(m_hwnd);
}

void Win32EditorHost::HideCaret() {
    if (m_hwnd != nullptr) ::HideCaret(m_hwnd);
}

void Win32EditorHost::SetCaretPos(Point client) {
    m_caretPos = client;
    if (OwnsCaret()) ::SetCaretPos(client.x, client.y);
    if (!m_imeRectSet) PlaceImeWindows();
}

// ---- Timers ----------------------------------------------------------------------------------

void Win32EditorHost::SetTimer(int id, int milliseconds) {
    // Without a window the timer would be the thread's, with an id of the system's choosing.
    if (m_hwnd == nullptr) return;
    ::SetTimer(m_hwnd, static_cast<UINT_PTR>(id), static_cast<UINT>(std::max(milliseconds, 0)),
               nullptr);
}

void Win32EditorHost::KillTimer(int id) {
    if (m_hwnd != nullptr) ::KillTimer(m_hwnd, static_cast<UINT_PTR>(id));
}

}  // namespace platform
