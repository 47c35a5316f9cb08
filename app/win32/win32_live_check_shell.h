// The background check's timer and wake-up in the Win32 shell: a message-only window that
// gets WM_TIMER for the idle time and a posted message carrying each call for the UI thread.
#pragma once

#include <functional>

#include "app/logic/live_check_shell.h"
#include "platform/win32/windows_api.h"

namespace app {

class Win32LiveCheckShell final : public LiveCheckShell {
public:
    // On the UI thread: the window belongs to the thread that makes it.
    Win32LiveCheckShell();
    // Calls still queued are dropped unrun.
    ~Win32LiveCheckShell() override;
    Win32LiveCheckShell(const Win32LiveCheckShell&) = delete;
    Win32LiveCheckShell& operator=(const Win32LiveCheckShell&) = delete;

    void StartIdleTimer(int ms, std::function<void()> elapsed) override;
    void StopIdleTimer() override;
    void PostToUiThread(std::function<void()> work) override;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void TimerElapsed();

    HWND m_hwnd = nullptr;
    std::function<void()> m_elapsed;
};

}  // namespace app
