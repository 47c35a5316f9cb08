// A QEventLoop per Run; the early-wake flag covers a wake that lands between two runs.
#include "app/nasm/qt_wait_loop.h"

#include <QEventLoop>
#include <QTimer>

namespace nasm {

void QtWaitLoop::Run(int timeoutMs, bool allowInput) {
    if (m_woken.exchange(false)) return;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (timeoutMs >= 0) timeout.start(timeoutMs);
    m_running = &loop;
    // A wake between the check above and here has its queued call delivered inside exec.
    if (!m_woken.load()) {
        loop.exec(allowInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    m_running = nullptr;
    m_woken = false;
}

void QtWaitLoop::Wake() {
    m_woken = true;
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            if (m_running != nullptr) m_running->quit();
        },
        Qt::QueuedConnection);
}

}  // namespace nasm
