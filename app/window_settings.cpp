// The remembered settings against the live window and editor.
#include "app/window_settings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "app/editor_font.h"
#include "app/editor_proxy.h"

namespace app {
namespace {

// The part of a window's top that must show on a screen for the user to drag it back.
constexpr int kTitleStripHeight = 24;
constexpr int kGrabbableWidth = 64;

void ApplyToggle(EditorProxy& editor, EditorFlag flag, const std::optional<bool>& shown) {
    if (shown) editor.SetFlag(flag, *shown);
}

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

void WrapOnceSized(EditorProxy& editor) {
    editor.SetFlag(EditorFlag::WrapOff, false);
    if (editor.Flag(EditorFlag::WrapOff) && editor.Widget() != nullptr)
        new WrapWhenSized(editor, *editor.Widget());
}

}  // namespace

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

void ApplyEditorSettings(EditorProxy& editor, const StoredSettings& stored) {
    if (stored.font && IsUsableFont(*stored.font)) editor.SetFont(*stored.font);
    ApplyToggle(editor, EditorFlag::ShowWhitespace, stored.view.whitespace);
    ApplyToggle(editor, EditorFlag::ShowLineBreaks, stored.view.lineBreaks);
    ApplyToggle(editor, EditorFlag::ShowLineNumbers, stored.view.lineNumbers);
    ApplyToggle(editor, EditorFlag::ShowRuler, stored.view.ruler);
    if (stored.view.wrap == true) WrapOnceSized(editor);
}

void ApplyWindowPlacement(QWidget& window, const WindowPlacement& placement) {
    if (!IsReachableOnScreens(QRect(placement.position, placement.size))) return;
    window.move(placement.position);
    window.resize(placement.size);
    if (placement.maximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void CollectWindowSettings(const QWidget& window, EditorProxy& editor, StoredSettings& stored) {
    const bool maximized = window.isMaximized();
    // While maximized the normal geometry is what the window returns to; it is the client
    // area, so the frame's offset (the same in both states) turns it into a frame position.
    const QPoint frameOffset = window.geometry().topLeft() - window.pos();
    const QRect normal = maximized ? window.normalGeometry().translated(-frameOffset)
                                   : QRect(window.pos(), window.size());
    stored.placement = WindowPlacement{normal.topLeft(), normal.size(), maximized};
    stored.font = editor.Font();
    stored.view.whitespace = editor.Flag(EditorFlag::ShowWhitespace);
    stored.view.lineBreaks = editor.Flag(EditorFlag::ShowLineBreaks);
    stored.view.lineNumbers = editor.Flag(EditorFlag::ShowLineNumbers);
    stored.view.ruler = editor.Flag(EditorFlag::ShowRuler);
    stored.view.wrap = !editor.Flag(EditorFlag::WrapOff);
}

}  // namespace app
