// Window services the editor calls, and CWnd: the handler methods a window system calls.
#pragma once

#include <memory>
#include <string>

#include "platform/clipboard.h"
#include "platform/drag_drop.h"
#include "platform/geometry.h"
#include "platform/keys.h"
#include "platform/runtime_class.h"
#include "platform/surface.h"

namespace platform {

struct ScrollInfo {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
};

// What a window offers the code that runs in it. Implemented once per toolkit (Qt) and
// once for tests (headless). Coordinates are client pixels.
class WindowServices {
public:
    virtual ~WindowServices() = default;

    virtual Rect ClientRect() const = 0;
    // Marks a rectangle (null: the whole client area) to be painted by the next paint.
    virtual void Invalidate(const Rect* rect) = 0;
    // Paints what is invalid now instead of later.
    virtual void UpdateWindow() = 0;
    // Moves the pixels inside `clip` by (dx, dy) and invalidates what was uncovered.
    virtual void ScrollWindow(int dx, int dy, const Rect& clip) = 0;

    virtual void SetScrollInfo(int bar, const ScrollInfo& info) = 0;
    virtual ScrollInfo GetScrollInfo(int bar) const = 0;
    virtual void ShowScrollBar(int bar, bool show) = 0;

    virtual void CreateCaret(int width, int height) = 0;
    virtual void DestroyCaret() = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;
    virtual void SetCaretPos(Point client) = 0;
    // Where an input method should show its candidates (the caret rectangle).
    virtual void SetImeCursorRect(const Rect& client) = 0;

    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
    virtual void SetCursor(CursorKind kind) = 0;
    virtual void SetFocus() = 0;
    virtual bool HasFocus() const = 0;
    // Whether the window belongs to the active top-level window.
    virtual bool IsActive() const = 0;
    // The screen point of a client point.
    virtual Point ClientToScreen(Point client) const { return client; }

    // GetKeyState's "down" bit for VK_SHIFT, VK_CONTROL and VK_MENU.
    virtual bool IsKeyDown(int virtualKey) const = 0;
    // Rows per wheel notch; 3 when the system does not say.
    virtual int WheelScrollLines() const = 0;
    // SM_CXBORDER.
    virtual int SystemBorderWidth() const = 0;

    virtual void SetTimer(int id, int milliseconds) = 0;
    virtual void KillTimer(int id) = 0;

    // A surface for measuring text outside painting (the screen's metrics).
    virtual std::unique_ptr<DrawSurface> MeasuringSurface() = 0;

    // The busy cursor over the whole application while a long command runs; calls nest and
    // every Begin is matched by one End. A window without a pointer ignores them.
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}

    // A small tip window with a text (code-page bytes) shown near a client point, until
    // HideToolTip or the next ShowToolTip. A window system without tips ignores both.
    virtual void ShowToolTip(const Point& at, const std::string& text) {}
    virtual void HideToolTip() {}

    // ---- Clipboard and drag-and-drop ----
    // The process's clipboard; null when the window system offers none.
    virtual Clipboard* GetClipboard() { return nullptr; }
    // Runs a drag of text from this window with copy and move allowed, and returns when it
    // ends (drop notifications for this process's windows arrive meanwhile). `render` is
    // called at most once, when the data is first needed. kDropNone: cancelled or refused.
    virtual DropEffect DoDragDrop(const DragRenderer& render) { return kDropNone; }
};

// A window's handlers with the classic message-handler names. A toolkit host translates its
// events into these calls; tests call them directly. Handlers run synchronously.
class CWnd : public CObject {
public:
    ~CWnd() override = default;

    // Attached by the host before OnCreate; null for a window that has no system window.
    WindowServices* Window() const { return m_pWindow; }
    void AttachWindow(WindowServices* window) { m_pWindow = window; }

    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() {}
    virtual void OnSize(unsigned type, int cx, int cy) {}
    virtual void OnPaint(DrawSurface& surface) {}
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}
    // repeat: repeat count; flags: the key's scan-code flags (unused by the editor).
    virtual void OnKeyDown(unsigned virtualKey, unsigned repeat, unsigned flags) {}
    // One byte of typed text in the ANSI code page (a double-byte character is two calls).
    virtual void OnChar(unsigned byte, unsigned repeat, unsigned flags) {}
    // An input method's result string, as code-page bytes.
    virtual void OnImeComposition(const std::string& resultBytes) {}
    virtual void OnLButtonDown(unsigned keyFlags, Point point) {}
    virtual void OnLButtonUp(unsigned keyFlags, Point point) {}
    virtual void OnLButtonDblClk(unsigned keyFlags, Point point) {}
    virtual void OnRButtonDown(unsigned keyFlags, Point point) {}
    virtual void OnMouseMove(unsigned keyFlags, Point point) {}
    // The pointer left the client area.
    virtual void OnMouseLeave() {}
    // delta: multiples of 120 per notch, positive away from the user.
    virtual bool OnMouseWheel(unsigned keyFlags, int delta, Point point) { return false; }
    virtual void OnHScroll(int code, int pos) {}
    virtual void OnVScroll(int code, int pos) {}
    virtual void OnCaptureChanged() {}
    // Returns true when the handler chose a cursor.
    virtual bool OnSetCursor(int hitArea) { return false; }
    virtual void OnTimer(int id) {}

    // ---- Context menu and non-client painting --------------------------------------------
    // The window system's default for a released right button asks for a context menu at
    // the point (client coordinates), as the default window procedure does.
    virtual void OnRButtonUp(unsigned keyFlags, Point point) { OnContextMenu(point); }
    virtual void OnContextMenu(Point point) {}
    // The frame around the client area, in the coordinates of the whole window.
    struct NonClientArea {
        Rect window;                     // (0, 0, window width, window height)
        Point clientOrigin;              // where the client area's top-left lies in the window
        bool verticalScrollBar = false;  // the window has the vertical-scroll-bar style
    };
    // Paints the non-client area on a surface covering the whole window; the window system
    // paints the frame and the scroll bars around it.
    virtual void OnNcPaint(DrawSurface& windowSurface, const NonClientArea& area) {}

    // ---- Drop target ----
    // keyFlags: MK_ flags of the keys held. Each returns the effect the drop would have.
    virtual DropEffect OnDragEnter(const DropData& data, unsigned keyFlags, Point point) {
        return kDropNone;
    }
    virtual DropEffect OnDragOver(const DropData& data, unsigned keyFlags, Point point) {
        return kDropNone;
    }
    virtual void OnDragLeave() {}
    // effect: the one the last OnDragOver answered. Returns whether the drop was taken.
    virtual bool OnDrop(const DropData& data, DropEffect effect, Point point) { return false; }

protected:
    WindowServices* m_pWindow = nullptr;
};

}  // namespace platform
