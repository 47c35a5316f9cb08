// The build's wait in a Qt program: a local event loop, woken from the reader thread through
// a queued call.
#pragma once

#include <QObject>
#include <atomic>

#include "app/nasm/wait_loop.h"

class QEventLoop;

namespace nasm {

class QtWaitLoop final : public WaitLoop {
public:
    QtWaitLoop() = default;
    void Run(int timeoutMs, bool allowInput) override;
    void Wake() override;

private:
    QObject m_context;  // lives in the thread that runs the loop; queued wakes go to it
    QEventLoop* m_running = nullptr;
    std::atomic<bool> m_woken{false};
};

}  // namespace nasm
