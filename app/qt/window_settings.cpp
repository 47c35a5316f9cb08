// The remembered settings against the live Qt window.
#include "app/qt/window_settings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "app/logic/editor_proxy.h"
#include "app/qt/editor_font.h"

namespace app {
namespace {

// The part of a window's top that must show on a screen for the user to drag it back.
constexpr int kTitleStripHeight = 24;
constexpr int kGrabbableWidth = 64;

// Wraps the editor at the window's width as soon as it has one: at start-up the window is not
// laid out yet. Each resize of the editor's window tries again once the view has handled it;
// the helper goes when the wrap took.
class WrapWhenSized final : public QObject {
public:
    WrapWhenSized(EditorProxy& editor, QWidget& widget) : QObject(&widget), m_editor(editor) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            QMetaObject::invokeMethod(
                this, [this] { TryWrap(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void TryWrap() {
        m_editor.SetFlag(EditorFlag::WrapOff, false);
        if (!m_editor.Flag(EditorFlag::WrapOff)) deleteLater();
    }

    EditorProxy& m_editor;
};

}  // namespace

void WrapOnceSized(EditorProxy& editor, QWidget* widget) {
    editor.SetFlag(EditorFlag::WrapOff, false);
    if (editor.Flag(EditorFlag::WrapOff) && widget != nullptr) new WrapWhenSized(editor, *widget);
}

bool IsUsableFont(const platform::LogFont& font) {
    return IsInstalled(FaceName(font));
}

bool IsReachableOnScreens(const QRect& frame) {
    const QRect strip(frame.left(), frame.top(), frame.width(), kTitleStripHeight);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect visible = strip.intersected(screen->availableGeometry());
        if (visible.width() >= kGrabbableWidth && visible.top() == strip.top()) return true;
    }
    return false;
}

void ApplyWindowPlacement(QWidget& window, const WindowPlacement& placement) {
    const QRect frame(placement.x, placement.y, placement.width, placement.height);
    if (!IsReachableOnScreens(frame)) return;
    window.move(frame.topLeft());
    window.resize(frame.size());
    if (placement.maximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

WindowPlacement CollectWindowPlacement(const QWidget& window) {
    const bool maximized = window.isMaximized();
    // While maximized the normal geometry is what the window returns to; it is the client
    // area, so the frame's offset (the same in both states) turns it into a frame position.
    const QPoint frameOffset = window.geometry().topLeft() - window.pos();
    const QRect normal = maximized ? window.normalGeometry().translated(-frameOffset)
                                   : QRect(window.pos(), window.size());
    return WindowPlacement{normal.x(), normal.y(), normal.width(), normal.height(), maximized};
}

}  // namespace app
