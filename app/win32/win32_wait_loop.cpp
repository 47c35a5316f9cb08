// MsgWaitForMultipleObjects on the wake event and the queue; a quit request met on the way is
// handed back to the main loop when the wait is over.
#include "app/win32/win32_wait_loop.h"

namespace app {
namespace {

// The message numbers of keyboard and mouse input, the non-client mouse included.
struct MessageRange {
    UINT first;
    UINT last;
};
constexpr MessageRange kNonInputRanges[] = {
    {0, WM_NCMOUSEMOVE - 1},
    {WM_NCXBUTTONDBLCLK + 1, WM_KEYFIRST - 1},
    {WM_KEYLAST + 1, WM_MOUSEFIRST - 1},
    {WM_MOUSELAST + 1, 0xFFFFFFFF},
};

}  // namespace

Win32WaitLoop::Win32WaitLoop(std::function<bool(MSG&)> preTranslate)
    : m_wake(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_preTranslate(std::move(preTranslate)) {}

Win32WaitLoop::~Win32WaitLoop() {
    if (m_quit) PostQuitMessage(m_quitCode);
    if (m_wake != nullptr) CloseHandle(m_wake);
}

void Win32WaitLoop::Run(int timeoutMs, bool allowInput) {
    const ULONGLONG start = GetTickCount64();
    const DWORD wakeMask = allowInput ? QS_ALLINPUT : (QS_ALLINPUT & ~QS_INPUT);
    for (;;) {
        // Queued messages first: a wait only notices messages that arrive after it starts.
        Pump(allowInput);
        DWORD remaining = INFINITE;
        if (timeoutMs >= 0) {
            const ULONGLONG elapsed = GetTickCount64() - start;
            if (elapsed >= static_cast<ULONGLONG>(timeoutMs)) return;
            remaining = static_cast<DWORD>(static_cast<ULONGLONG>(timeoutMs) - elapsed);
        }
        const DWORD result = MsgWaitForMultipleObjects(1, &m_wake, FALSE, remaining, wakeMask);
        if (result == WAIT_OBJECT_0) return;
        if (result == WAIT_TIMEOUT || result == WAIT_FAILED) return;
    }
}

void Win32WaitLoop::Wake() {
    SetEvent(m_wake);
}

void Win32WaitLoop::Pump(bool allowInput) {
    MSG message{};
    if (allowInput) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Dispatch(message);
        return;
    }
    for (const MessageRange& range : kNonInputRanges) {
        while (PeekMessageW(&message, nullptr, range.first, range.last, PM_REMOVE)) {
            Dispatch(message);
        }
    }
}

void Win32WaitLoop::Dispatch(MSG& message) {
    if (message.message == WM_QUIT) {
        m_quit = true;
        m_quitCode = static_cast<int>(message.wParam);
        return;
    }
    if (m_preTranslate && m_preTranslate(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace app
