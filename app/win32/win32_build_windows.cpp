// The build's windows in the Win32 shell.
#include "app/win32/win32_build_windows.h"

#include "app/win32/build_output_window.h"
#include "app/win32/build_progress_box.h"
#include "app/win32/build_result_window.h"
#include "app/win32/win32_wait_loop.h"

namespace app {

// Holds the owner only; the output window, progress box and result callback start empty and the
// wait depth at zero.
Win32BuildWindows::Win32BuildWindows(HWND owner) : m_owner(owner) {}

Win32BuildWindows::~Win32BuildWindows() = default;

void Win32BuildWindows::ShowOutputWindow(const nasm::BuildOutput& output,
                                         std::function<void(int line)> goToLine) {
    // The next failed build replaces the window, so only its own output is on screen.
    m_output.reset();
    // The old window is destroyed before the new one is built, so two output windows never exist
    // at the same moment.
    m_output = std::make_unique<BuildOutputWindow>(m_owner, output, std::move(goToLine));
}

void Win32BuildWindows::ShowResultWindow(const std::string& statement,
                                         const platform::LogFont& editorFont) {
    // Lives only for this call: RunModal returns once the window is closed, having run
    // m_resultShown (if set) inside its loop.
    BuildResultWindow window(m_owner, statement, editorFont);
    window.RunModal(m_resultShown);
}

void Win32BuildWindows::BeginWait() {
    // Waits nest: only the outermost BeginWait saves the current cursor and shows the hourglass,
    // so after two BeginWait calls the first EndWait leaves the hourglass up and the second
    // restores.
    if (m_waitDepth++ == 0) m_cursorBeforeWait = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void Win32BuildWindows::EndWait() {
    // An EndWait with no matching BeginWait does nothing, so the depth never drops below zero.
    if (m_waitDepth == 0 || --m_waitDepth > 0) return;
    // Falls back to the arrow when no cursor was saved.
    SetCursor(m_cursorBeforeWait != nullptr ? m_cursorBeforeWait : LoadCursorW(nullptr, IDC_ARROW));
    // The window under the mouse picks its own cursor again at once, not at the next move.
    POINT point{};
    GetCursorPos(&point);
    SetCursorPos(point.x, point.y);
}

void Win32BuildWindows::ShowProgress(std::function<void()> cancel) {
    m_progress.reset();
    // As with the output window, a second ShowProgress replaces the box instead of stacking a new
    // one on it.
    m_progress = std::make_unique<BuildProgressBox>(m_owner, std::move(cancel));
}

void Win32BuildWindows::HideProgress() {
    m_progress.reset();
}

std::unique_ptr<nasm::WaitLoop> Win32BuildWindows::MakeWaitLoop() {
    // The lambda captures this, so the returned loop must not outlive these windows.
    return std::make_unique<Win32WaitLoop>(
        [this](MSG& message) { return PreTranslateMessage(message); });
}

bool Win32BuildWindows::PreTranslateMessage(MSG& message) {
    // The progress box is asked first; a window not open is skipped, and the first that takes the
    // message ends the search.
    for (HWND window :
         {m_progress ? m_progress->Handle() : nullptr, m_output ? m_output->Handle() : nullptr}) {
        if (window != nullptr && IsDialogMessageW(window, &message)) return true;
    }
    return false;
}

BuildOutputWindow* Win32BuildWindows::OutputWindow() const {
    // An object whose window handle is null counts as no window.
    return m_output && m_output->Handle() != nullptr ? m_output.get() : nullptr;
}

}  // namespace app
