// QtEditorHost as drag source and drop target: QDrag out, Qt drop events in as handler calls.
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "platform/keys.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_editor_host.h"

namespace platform {

namespace {

// The data object of this process's latest drag; Qt deletes it when the drag is over.
QPointer<QMimeData> g_lastDrag;

// Presents a drop event's mime data to the client; it does not own the data and is built on the
// stack for each handler call.
class QtDropData : public DropData {
public:
    explicit QtDropData(const QMimeData* data) : m_data(data) {}
    bool HasText() const override { return m_data != nullptr && m_data->hasText(); }
    bool GetText(ReceivedText& text) const override {
        return ReadTransferText(m_data, IsOwn(), text);
    }
    // Only this process's drags can be column drags; IsOwn also ensures m_data is non-null before
    // hasFormat is called.
    bool IsOwnColumnDrag() const override {
        return IsOwn() && m_data->hasFormat(QString::fromLatin1(kColumnBlockMime));
    }

private:
    // Identity with g_lastDrag marks our own drag; the QPointer turns null once Qt deletes that
    // data, so a finished drag never matches data that comes later.
    bool IsOwn() const { return m_data != nullptr && m_data == g_lastDrag.data(); }
    const QMimeData* m_data;
};

// Win32-style key-state flags for the client; the middle button and Alt are not reported.
unsigned DropKeyFlags(const QDropEvent& event) {
    unsigned flags = 0;
    if (event.buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (event.buttons() & Qt::RightButton) flags |= MK_RBUTTON;
    if (event.modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (event.modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

Point DropPoint(const QDropEvent& event) {
    const QPointF p = event.position();
    // The casts truncate fractional positions toward zero: 10.7 becomes 10.
    return Point{static_cast<int>(p.x()), static_cast<int>(p.y())};
}

// The effect as a Qt action the source allows; none when it allows neither.
Qt::DropAction AllowedAction(const QDropEvent& event, DropEffect effect) {
    if (effect == kDropNone) return Qt::IgnoreAction;
    const Qt::DropAction wanted = effect == kDropCopy ? Qt::CopyAction : Qt::MoveAction;
    // Example: the client asks to move but the source allows only copy, so the drop becomes a
    // copy; asking to copy where only move is allowed gives none.
    if (event.possibleActions() & wanted) return wanted;
    if (event.possibleActions() & Qt::CopyAction) return Qt::CopyAction;
    return Qt::IgnoreAction;
}

// Ignoring refuses the drop here; otherwise the chosen action is recorded before the event is
// accepted.
void Answer(QDropEvent& event, Qt::DropAction action) {
    if (action == Qt::IgnoreAction) {
        event.ignore();
        return;
    }
    event.setDropAction(action);
    event.accept();
}

// Calls a function for each event the watched object receives; true consumes the event.
class EventWatcher : public QObject {
public:
    // Installed as an event filter; returning true keeps the event from reaching the watched
    // object.
    explicit EventWatcher(std::function<bool(QEvent*)> onEvent) : m_onEvent(std::move(onEvent)) {}
    bool eventFilter(QObject*, QEvent* event) override { return m_onEvent(event); }

private:
    std::function<bool(QEvent*)> m_onEvent;
};

}  // namespace

Clipboard* QtEditorHost::GetClipboard() {
    return &QtClipboard::Instance();
}

bool QtEditorHost::WaitForDragStart() {
    // Only a drag begun with the left button held counts; otherwise nothing is dragged.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) return false;
    const QPoint start = QCursor::pos();
    const int distance = QApplication::startDragDistance();
    QEventLoop loop;
    bool started = false;
    // Moves and the release are consumed, so the client sees neither while the drag is still
    // undecided.
    EventWatcher watcher([&](QEvent* event) {
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            // Example: with a distance of 10, moving 6 right and 5 down gives 11 and starts the
            // drag.
            if ((move->globalPosition().toPoint() - start).manhattanLength() >= distance) {
                started = true;
                loop.quit();
            }
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            loop.quit();
            return true;  // the release ends the click here, as the system drag loop takes it
        }
        return false;
    });
    viewport()->installEventFilter(&watcher);
    // A release this window never sees (another window grabbed the mouse) must not leave the
    // loop running.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) loop.quit();
    });
    poll.start(100);
    // A nested loop: other events keep being dispatched until one of the quits above runs.
    loop.exec();
    viewport()->removeEventFilter(&watcher);
    return started;
}

DropEffect QtEditorHost::DoDragDrop(const DragRenderer& render) {
    // render is called only after the pointer has moved far enough, so a plain click produces no
    // transfer data.
    if (!WaitForDragStart()) return kDropNone;
    QMimeData* data = MakeTransferMimeData(render());
    // Recorded before exec, so a drop back into this process reads the exact bytes and the column
    // mark.
    g_lastDrag = data;
    auto* drag = new QDrag(this);  // Qt deletes the drag and its data when it is over
    drag->setMimeData(data);
    // Both copy and move are offered, move by default; exec returns what the target chose.
    switch (drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction)) {
        case Qt::CopyAction:
            return kDropCopy;
        case Qt::MoveAction:
            return kDropMove;
        default:
            return kDropNone;
    }
}

void QtEditorHost::dragEnterEvent(QDragEnterEvent* event) {
    // Without a client every drag is refused.
    if (m_client == nullptr) return event->ignore();
    const QtDropData data(event->mimeData());
    Answer(*event, AllowedAction(*event, m_client->OnDragEnter(data, DropKeyFlags(*event),
                                                               DropPoint(*event))));
}

void QtEditorHost::dragMoveEvent(QDragMoveEvent* event) {
    if (m_client == nullptr) return event->ignore();
    const QtDropData data(event->mimeData());
    Answer(*event, AllowedAction(*event, m_client->OnDragOver(data, DropKeyFlags(*event),
                                                              DropPoint(*event))));
}

void QtEditorHost::dragLeaveEvent(QDragLeaveEvent* event) {
    if (m_client != nullptr) m_client->OnDragLeave();
    event->accept();
}

void QtEditorHost::dropEvent(QDropEvent* event) {
    if (m_client == nullptr) return event->ignore();
    const QtDropData data(event->mimeData());
    // At the drop the effect comes from the Control key again, not from what OnDragOver answered;
    // the client can still refuse by returning false from OnDrop.
    const bool ctrl = (DropKeyFlags(*event) & MK_CONTROL) != 0;
    Qt::DropAction action = AllowedAction(*event, ctrl ? kDropCopy : kDropMove);
    // Only reaches the client when the action is copy or move; the condition below skips OnDrop
    // otherwise.
    const DropEffect effect = action == Qt::CopyAction ? kDropCopy : kDropMove;
    if (action == Qt::IgnoreAction || !m_client->OnDrop(data, effect, DropPoint(*event)))
        action = Qt::IgnoreAction;
    Answer(*event, action);
}

}  // namespace platform
