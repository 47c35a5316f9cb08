// An in-memory window that records what the editor asks of it, for tests without a screen.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_surface.h"
#include "platform/window.h"

namespace platform {

// Nothing is shown; every request is kept so a test can check it, and a test drives what the
// system would decide (focus, activation, key states). Painting happens only in UpdateWindow.
class HeadlessWindow : public WindowServices {
public:
    struct ScrollCall {
        int dx = 0;
        int dy = 0;
        Rect clip;
    };

    // Win32 caret counting: creation leaves the caret hidden once; each HideCaret hides once
    // more and each ShowCaret undoes one hide; showing a caret that is not hidden does
    // nothing. The caret shows when it exists and hideLevel is 0.
    struct Caret {
        bool created = false;
        int width = 0;
        int height = 0;
        int hideLevel = 0;
        Point pos;
    };

    // The tip window: whether it shows, where and what it says (the last text shown).
    struct ToolTip {
        bool shown = false;
        Point at;
        std::string text;
    };

    using PaintCallback = std::function<void(DrawSurface&)>;

    explicit HeadlessWindow(int width = 640, int height = 480);

    // ---- WindowServices ----
    Rect ClientRect() const override { return Rect{0, 0, m_width, m_height}; }
    void Invalidate(const Rect* rect) override;
    void UpdateWindow() override;
    void ScrollWindow(int dx, int dy, const Rect& clip) override;
    // Stores the information normalised as Win32 does: page within 0..max-min+1, pos within
    // min..max-page+1 (min when that is below min).
    void SetScrollInfo(int bar, const ScrollInfo& info) override;
    ScrollInfo GetScrollInfo(int bar) const override;
    void ShowScrollBar(int bar, bool show) override;
    void CreateCaret(int width, int height) override;
    void DestroyCaret() override;
    void ShowCaret() override;
    void HideCaret() override;
    void SetCaretPos(Point client) override;
    void SetImeCursorRect(const Rect& client) override { m_imeRect = client; }
    void SetCapture() override { m_capture = true; }
    void ReleaseCapture() override;
    bool HasCapture() const override { return m_capture; }
    Point ClientToScreen(Point client) const override {
        return Point{client.x + m_screenOrigin.x, client.y + m_screenOrigin.y};
    }
    void SetCursor(CursorKind kind) override { m_cursor = kind; }
    void SetFocus() override { m_focus = true; }
    bool HasFocus() const override { return m_focus; }
    bool IsActive() const override { return m_active; }
    bool IsKeyDown(int virtualKey) const override;
    int WheelScrollLines() const override { return 3; }
    int SystemBorderWidth() const override { return 1; }
    void SetTimer(int id, int milliseconds) override { m_timers[id] = milliseconds; }
    void KillTimer(int id) override { m_timers.erase(id); }
    std::unique_ptr<DrawSurface> MeasuringSurface() override;
    void BeginWaitCursor() override {
        ++m_waitDepth;
        ++m_waitCount;
    }
    void EndWaitCursor() override { --m_waitDepth; }
    void ShowToolTip(const Point& at, const std::string& text) override {
        m_tip = ToolTip{true, at, text};
        ++m_tipShows;
    }
    void HideToolTip() override { m_tip.shown = false; }

    // ---- Clipboard and drag-and-drop: supplied by the test ----
    Clipboard* GetClipboard() override { return m_clipboard; }
    // Runs the drag handler; without one a drag ends at once with no effect.
    DropEffect DoDragDrop(const DragRenderer& render) override {
        return m_drag ? m_drag(render) : kDropNone;
    }
    void SetClipboard(Clipboard* clipboard) { m_clipboard = clipboard; }
    using DragHandler = std::function<DropEffect(const DragRenderer&)>;
    void SetDragHandler(DragHandler handler) { m_drag = std::move(handler); }

    // ---- What the system decides, set by tests ----
    void SetClientSize(int width, int height);
    void SetFocused(bool focused) { m_focus = focused; }
    void SetActive(bool active) { m_active = active; }
    // Where the client area's top-left corner is on the screen.
    void SetScreenOrigin(Point origin) { m_screenOrigin = origin; }
    void SetKeyDown(int virtualKey, bool down);
    // Called by UpdateWindow with a surface covering the invalid area (e.g. the view's OnPaint).
    void SetPaintCallback(PaintCallback callback) { m_paint = std::move(callback); }
    // Called when ReleaseCapture ends a capture, as the system reports a lost capture.
    void SetCaptureChangedCallback(std::function<void()> callback) {
        m_captureChanged = std::move(callback);
    }

    // ---- What the editor asked for ----
    // Rectangles passed to Invalidate plus the areas ScrollWindow uncovered, in call order.
    const std::vector<Rect>& InvalidRects() const { return m_invalidRects; }
    // Whether Invalidate(nullptr) was called.
    bool WholeInvalidated() const { return m_wholeInvalid; }
    // The bounds of everything invalid, clipped to the client area; empty when nothing is.
    Rect InvalidUnion() const;
    const std::vector<ScrollCall>& Scrolls() const { return m_scrolls; }
    // Forgets invalidations and scroll calls (not the caret, bars or other state).
    void Clear();

    bool ScrollBarVisible(int bar) const;
    const Caret& CaretState() const { return m_caret; }
    bool CaretVisible() const { return m_caret.created && m_caret.hideLevel == 0; }
    Rect ImeRect() const { return m_imeRect; }
    CursorKind Cursor() const { return m_cursor; }
    // Active timers: id -> interval in milliseconds.
    const std::map<int, int>& Timers() const { return m_timers; }
    // The surface of the last paint UpdateWindow made; null before the first.
    const HeadlessSurface* LastPaint() const { return m_lastPaint.get(); }
    // Wait-cursor requests still open, and how many were ever begun.
    int WaitCursorDepth() const { return m_waitDepth; }
    int WaitCursorCount() const { return m_waitCount; }
    const ToolTip& Tip() const { return m_tip; }
    // How many times a tip was shown.
    int ToolTipShows() const { return m_tipShows; }

private:
    static int BarIndex(int bar) { return bar == SB_HORZ ? 0 : 1; }

    Point m_screenOrigin{};
    int m_width;
    int m_height;
    std::vector<Rect> m_invalidRects;
    bool m_wholeInvalid = false;
    std::vector<ScrollCall> m_scrolls;
    std::array<ScrollInfo, 2> m_scrollInfo{};
    std::array<bool, 2> m_scrollBarVisible{true, true};
    Caret m_caret;
    Rect m_imeRect;
    bool m_capture = false;
    CursorKind m_cursor = CursorKind::Arrow;
    bool m_focus = false;
    bool m_active = true;
    std::map<int, bool> m_keysDown;
    std::map<int, int> m_timers;
    PaintCallback m_paint;
    std::function<void()> m_captureChanged;
    std::unique_ptr<HeadlessSurface> m_lastPaint;
    int m_waitDepth = 0;
    int m_waitCount = 0;
    ToolTip m_tip;
    int m_tipShows = 0;
    Clipboard* m_clipboard = nullptr;
    DragHandler m_drag;
};

}  // namespace platform
