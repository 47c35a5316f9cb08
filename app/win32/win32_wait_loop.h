// The build's wait in the Win32 shell: messages keep flowing (the window repaints, timers run,
// the progress box answers) while the assembler works; wakes come from the reader thread
// through an event.
#pragma once

#include <functional>

#include "app/nasm/wait_loop.h"
#include "platform/win32/windows_api.h"

namespace app {

class Win32WaitLoop final : public nasm::WaitLoop {
public:
    // `preTranslate` sees each message first (IsDialogMessage for the build's windows) and
    // returns true when it handled it.
    explicit Win32WaitLoop(std::function<bool(MSG&)> preTranslate = {});
    ~Win32WaitLoop() override;
    Win32WaitLoop(const Win32WaitLoop&) = delete;
    Win32WaitLoop& operator=(const Win32WaitLoop&) = delete;

    void Run(int timeoutMs, bool allowInput) override;
    void Wake() override;

private:
    // Handles what is queued; without `allowInput` the keyboard and mouse stay queued.
    void Pump(bool allowInput);
    void Dispatch(MSG& message);

    HANDLE m_wake;  // auto-reset: a wake is taken by exactly one Run
    std::function<bool(MSG&)> m_preTranslate;
    bool m_quit = false;
    int m_quitCode = 0;
};

}  // namespace app
