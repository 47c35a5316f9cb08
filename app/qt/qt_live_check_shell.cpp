// The Qt shell's idle timer and UI-thread calls for the background check.
#include "app/qt/qt_live_check_shell.h"

#include <QMetaObject>
#include <utility>

namespace app {

QtLiveCheckShell::QtLiveCheckShell() {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_receiver, [this] {
        // Taken first: the call may start the timer again.
        std::function<void()> elapsed = std::move(m_elapsed);
        m_elapsed = nullptr;
        if (elapsed) elapsed();
    });
}

void QtLiveCheckShell::StartIdleTimer(int ms, std::function<void()> elapsed) {
    m_elapsed = std::move(elapsed);
    m_timer.start(ms);
}

void QtLiveCheckShell::StopIdleTimer() {
    m_timer.stop();
    m_elapsed = nullptr;
}

void QtLiveCheckShell::PostToUiThread(std::function<void()> work) {
    QMetaObject::invokeMethod(&m_receiver, std::move(work), Qt::QueuedConnection);
}

}  // namespace app
