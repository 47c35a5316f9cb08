// A native Win32 window that gives a CWnd a window: messages in, window services out.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/win32/native_window.h"
#include "platform/window.h"

namespace platform {

// Hosts one CWnd (not owned; it must outlive the host or be detached with SetClient(nullptr)).
// The window's client area is the CWnd's client area. Scroll bars, the caret, capture, timers
// and cursors are the system's own; painting is double-buffered through a memory bitmap.
class Win32EditorHost : public WindowServices, public NativeWindow {
public:
    // Creates the window: a child of `parent` at `bounds` (parent pixels), or a top-level
    // window with the caption `title` at `bounds` (screen pixels) when parent is null. The
    // window is shown; a top-level window is not activated by being created.
    Win32EditorHost(HWND parent, const Rect& bounds, const std::wstring& title = std::wstring());
    ~Win32EditorHost() override;
    Win32EditorHost(const Win32EditorHost&) = delete;
    Win32EditorHost& operator=(const Win32EditorHost&) = delete;

    // Detaches the previous client (OnDestroy), then attaches this one and sends it OnCreate
    // and OnSize, as a window system does for a new window.
    void SetClient(CWnd* client);
    CWnd* Client() const { return m_client; }

    HWND Handle() const override { return m_hwnd; }

    // Called when the window is destroyed other than by this object's destructor (closed by
    // the user, or by its parent going); the client is detached first. A program whose main
    // window this is quits here.
    void SetClosedHandler(std::function<void()> handler);

    // Where an exception that escaped a handler is reported (the window procedure catches it
    // and goes on); by default it is written to the debugger output and stderr.
    using ExceptionReporter = std::function<void(const char* what)>;
    static void SetExceptionReporter(ExceptionReporter reporter);

    // ---- WindowServices ----
    Rect ClientRect() const override;
    void Invalidate(const Rect* rect) override;
    void UpdateWindow() override;
    void ScrollWindow(int dx, int dy, const Rect& clip) override;
    void SetScrollInfo(int bar, const ScrollInfo& info) override;
    ScrollInfo GetScrollInfo(int bar) const override;
    void ShowScrollBar(int bar, bool show) override;
    void CreateCaret(int width, int height) override;
    void DestroyCaret() override;
    void ShowCaret() override;
    void HideCaret() override;
    void SetCaretPos(Point client) override;
    void SetImeCursorRect(const Rect& client) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override;
    void SetCursor(CursorKind kind) override;
    void SetFocus() override;
    bool HasFocus() const override;
    bool IsActive() const override;
    Point ClientToScreen(Point client) const override;
    bool IsKeyDown(int virtualKey) const override;
    int WheelScrollLines() const override;
    int SystemBorderWidth() const override;
    void SetTimer(int id, int milliseconds) override;
    void KillTimer(int id) override;
    std::unique_ptr<DrawSurface> MeasuringSurface() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void ShowToolTip(const Point& at, const std::string& text) override;
    void HideToolTip() override;
    Clipboard* GetClipboard() override;
    // Waits, as the system's drag detection does, until the mouse moves the drag distance (a
    // release first is a click: no effect), then runs an OLE drag with copy and move allowed.
    DropEffect DoDragDrop(const DragRenderer& render) override;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static const wchar_t* RegisterWindowClass();
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    void Destroyed();
    void Paint();
    void PrintClient(HDC dc);
    void DeliverSize(WPARAM type, LPARAM size);
    bool KeyDown(WPARAM key, LPARAM info, bool systemKey);
    void Char(WPARAM unit, LPARAM info);
    bool ImeComposition(LPARAM flags);
    void PlaceImeWindows();
    void MouseButton(UINT message, WPARAM keys, LPARAM point);
    bool MouseWheel(WPARAM wParam, LPARAM screenPoint);
    bool ContextMenu(LPARAM screenPoint);
    void Scroll(int bar, WPARAM request);
    void ApplyScrollInfo(int bar, const ScrollInfo& info);
    bool ChooseCursor(int hitArea);
    HCURSOR ShownCursor() const;
    bool PointerOverClient() const;
    bool OwnsCaret() const;
    // Asks for WM_MOUSELEAVE once the pointer is over the window.
    void TrackMouseLeave();
    void MouseLeft();
    void CreateToolTipWindow();

    // Clipboard and drag-and-drop objects (win32_editor_host_transfer.cpp).
    void RegisterDropTarget();
    void RevokeDropTarget();

    HWND m_hwnd = nullptr;
    CWnd* m_client = nullptr;
    HCURSOR m_cursor = nullptr;  // the one the client chose last
    int m_waitDepth = 0;
    wchar_t m_highSurrogate = 0;  // the first half of a character typed as two WM_CHARs
    Rect m_imeRect;
    bool m_imeRectSet = false;
    Point m_caretPos;
    int m_caretHeight = 0;
    std::function<void()> m_closed;
    bool m_dropTargetRegistered = false;
    bool m_barHidden[2] = {false, false};  // by ShowScrollBar: horizontal, vertical
    ScrollInfo m_hiddenBarInfo[2];
    bool m_trackingLeave = false;
    HWND m_tip = nullptr;    // a tracking tooltip, made on first use; owned by the window
    std::wstring m_tipText;  // the tooltip keeps a pointer to it
};

}  // namespace platform
