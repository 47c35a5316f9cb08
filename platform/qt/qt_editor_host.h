// A Qt scroll area that gives a CWnd a window: Qt events in, window services out.
#pragma once

#include <QAbstractScrollArea>
#include <QRegion>
#include <QSize>
#include <array>
#include <map>
#include <memory>

#include "platform/window.h"

class QScrollBar;
class QTimer;

namespace platform {

// Hosts one CWnd (not owned; it must outlive the host or be detached with SetClient(nullptr)).
// The viewport is the client area: handler coordinates are viewport pixels. The host draws
// the caret itself, after the client's OnPaint.
class QtEditorHost : public QAbstractScrollArea, public WindowServices {
public:
    explicit QtEditorHost(CWnd* client = nullptr, QWidget* parent = nullptr);
    ~QtEditorHost() override;
    QtEditorHost(const QtEditorHost&) = delete;
    QtEditorHost& operator=(const QtEditorHost&) = delete;

    // Detaches the previous client (OnDestroy), then attaches this one and sends it OnCreate
    // and OnSize, as a window system does for a new window.
    void SetClient(CWnd* client);
    CWnd* Client() const { return m_client; }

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
    bool HasCapture() const override { return m_capture; }
    Point ClientToScreen(Point client) const override;
    void SetCursor(CursorKind kind) override;
    void SetFocus() override;
    bool HasFocus() const override;
    bool IsActive() const override;
    bool IsKeyDown(int virtualKey) const override;
    int WheelScrollLines() const override;
    int SystemBorderWidth() const override { return 1; }
    void SetTimer(int id, int milliseconds) override;
    void KillTimer(int id) override;
    std::unique_ptr<DrawSurface> MeasuringSurface() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void ShowToolTip(const Point& at, const std::string& text) override;
    void HideToolTip() override;

    // ---- Clipboard and drag-and-drop (qt_drag_drop.cpp) ----
    Clipboard* GetClipboard() override;
    // Waits, as the system drag loop does, until the mouse moves the drag distance (a release
    // first is a click: no effect), then runs a QDrag with copy and move allowed.
    DropEffect DoDragDrop(const DragRenderer& render) override;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The caret rectangle in viewport pixels; empty when there is no caret.
    QRect CaretRect() const;
    // Whether the caret is drawn in the next paint (created, not hidden, blink phase on).
    bool CaretDrawn() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Caret {
        bool created = false;
        int width = 0;
        int height = 0;
        int hideLevel = 0;  // Win32 counting: hidden once on creation; shown at 0
        Point pos;
    };

    static int BarIndex(int bar) { return bar == SB_HORZ ? 0 : 1; }
    QScrollBar* Bar(int bar) const;
    void ConnectScrollBar(int bar);
    void OnScrollAction(int bar, int action);
    void OnSliderReleased(int bar);
    void SendScroll(int bar, int code, int pos);
    void SyncScrollBar(int bar);
    void DeliverSizeIfChanged();
    void UpdateCaretArea();
    void RestartBlink();
    void UpdateInputMethod();
    class InputScope;
    bool WaitForDragStart();

    CWnd* m_client = nullptr;
    QSize m_deliveredSize{-1, -1};
    QRegion m_pending;  // invalidated and not yet painted, for UpdateWindow
    std::array<ScrollInfo, 2> m_scrollInfo{};
    Caret m_caret;
    bool m_blinkOn = true;
    QTimer* m_blinkTimer = nullptr;
    Rect m_imeRect;
    bool m_imeRectSet = false;
    bool m_capture = false;
    Qt::KeyboardModifiers m_modifiers;
    int m_inputEventDepth = 0;  // > 0 while an input event is being handled
    std::map<int, QTimer*> m_timers;
};

}  // namespace platform
