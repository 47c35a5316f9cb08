// What the background check needs from the shell: an idle timer on the UI thread and a way for
// the worker thread to hand work back to the UI thread.
#pragma once

#include <functional>

namespace app {

class LiveCheckShell {
public:
    virtual ~LiveCheckShell() = default;

    // Calls `elapsed` once on the UI thread after `ms` milliseconds without another start;
    // starting again replaces the pending call.
    virtual void StartIdleTimer(int ms, std::function<void()> elapsed) = 0;
    virtual void StopIdleTimer() = 0;
    // From any thread: runs `work` on the UI thread soon, in the order posted. Never waits for
    // it.
    virtual void PostToUiThread(std::function<void()> work) = 0;
};

}  // namespace app
