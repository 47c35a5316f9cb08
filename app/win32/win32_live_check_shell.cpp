// The Win32 shell's idle timer and UI-thread calls for the background check.
#include "app/win32/win32_live_check_shell.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace app {
namespace {

// Registered once per process; each later shell reuses the class because RegisterWindowClass
// returns early when GetClassInfoExW finds it.
constexpr wchar_t kWindowClass[] = L"PellicorLiveCheck";
constexpr UINT_PTR kIdleTimer = 1;
// lParam: a std::function<void()>* the window runs and deletes.
constexpr UINT kRunPosted = WM_APP + 26;

HINSTANCE Module() {
    return GetModuleHandleW(nullptr);
}

void RegisterWindowClass(WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(Module(), kWindowClass, &windowClass)) return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = Module();
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
}

}  // namespace

Win32LiveCheckShell::Win32LiveCheckShell() {
    RegisterWindowClass(&WindowProc);
    // HWND_MESSAGE makes a message-only window: it is never shown but still receives timers and
    // posted messages on this thread.
    m_hwnd = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Module(),
                             nullptr);
    if (m_hwnd == nullptr) throw std::runtime_error("the background check's window failed");
    // The static WindowProc finds this object through the user data. The destructor clears it
    // before DestroyWindow.
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// Queued calls are deleted without running, since each message owns its function. The user data is
// cleared so that messages arriving during DestroyWindow fall through to DefWindowProcW.
Win32LiveCheckShell::~Win32LiveCheckShell() {
    KillTimer(m_hwnd, kIdleTimer);
    MSG message;
    while (PeekMessageW(&message, m_hwnd, kRunPosted, kRunPosted, PM_REMOVE))
        delete reinterpret_cast<std::function<void()>*>(message.lParam);
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hwnd);
}

void Win32LiveCheckShell::StartIdleTimer(int ms, std::function<void()> elapsed) {
    m_elapsed = std::move(elapsed);
    // The callback is replaced at the same moment, so only the newest one runs.
    SetTimer(m_hwnd, kIdleTimer, static_cast<UINT>(ms), nullptr);  // replaces a pending one
}

void Win32LiveCheckShell::StopIdleTimer() {
    KillTimer(m_hwnd, kIdleTimer);
    m_elapsed = nullptr;
}

void Win32LiveCheckShell::PostToUiThread(std::function<void()> work) {
    auto posted = std::make_unique<std::function<void()>>(std::move(work));
    // If posting fails, `posted` still owns the function and deletes it when the method returns.
    if (PostMessageW(m_hwnd, kRunPosted, 0, reinterpret_cast<LPARAM>(posted.get())))
        posted.release();  // the window owns it now
}

void Win32LiveCheckShell::TimerElapsed() {
    KillTimer(m_hwnd, kIdleTimer);  // once, as a single-shot timer
    // The callback is moved out before it runs, so a call to StartIdleTimer from inside it can set
    // a new callback without destroying the one still running.
    std::function<void()> elapsed = std::move(m_elapsed);
    m_elapsed = nullptr;
    if (elapsed) elapsed();
}

LRESULT CALLBACK Win32LiveCheckShell::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
    // Null once the destructor has detached this object; posted calls are then deleted unrun.
    auto* self = reinterpret_cast<Win32LiveCheckShell*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // An exception must not cross the system's frames; a check that failed is only missed.
    try {
        if (message == WM_TIMER && wParam == kIdleTimer && self != nullptr) {
            self->TimerElapsed();
            return 0;
        }
        if (message == kRunPosted) {
            // Taking ownership first means the function is deleted even when it throws or when
            // `self` is null.
            std::unique_ptr<std::function<void()>> work(
                reinterpret_cast<std::function<void()>*>(lParam));
            if (self != nullptr && *work) (*work)();
            return 0;
        }
    } catch (const std::exception& error) {
        OutputDebugStringA(error.what());
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace app
