// The background check's timer and wake-up in the Qt shell: a single-shot QTimer and queued
// calls into the UI thread's event loop.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "app/logic/live_check_shell.h"

namespace app {

class QtLiveCheckShell final : public LiveCheckShell {
public:
    QtLiveCheckShell();

    void StartIdleTimer(int ms, std::function<void()> elapsed) override;
    void StopIdleTimer() override;
    void PostToUiThread(std::function<void()> work) override;

private:
    // Lives in the UI thread: queued calls aimed at it run there, and die with it.
    QObject m_receiver;
    QTimer m_timer;
    std::function<void()> m_elapsed;
};

}  // namespace app
