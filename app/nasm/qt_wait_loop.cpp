// A QEventLoop per Run; the wake flag covers a wake that lands outside a run.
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
    // A wake after this check has its queued call delivered inside exec, which takes it.
    if (!m_woken.exchange(false)) {
        loop.exec(allowInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    m_running = nullptr;
}

void QtWaitLoop::Wake() {
    m_woken = true;
    // Each wake is taken once: by this call inside a run, or by the next run's first check
    // (then this call finds nothing to take and does nothing).
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            if (m_running != nullptr && m_woken.exchange(false)) m_running->quit();
        },
        Qt::QueuedConnection);
}

}  // namespace nasm
