// The build's windows in the Win32 shell: the output, result and progress windows, the wait
// cursor, and the wait that keeps the main window's messages flowing while the assembler runs.
#pragma once

#include <functional>
#include <memory>

#include "app/logic/build_commands.h"
#include "platform/win32/windows_api.h"

namespace app {

class BuildOutputWindow;
class BuildProgressBox;
class BuildResultWindow;

class Win32BuildWindows final : public BuildWindows {
public:
    // `owner` is the main window: the build's windows stay above it and centre over it.
    explicit Win32BuildWindows(HWND owner);
    ~Win32BuildWindows() override;
    Win32BuildWindows(const Win32BuildWindows&) = delete;
    Win32BuildWindows& operator=(const Win32BuildWindows&) = delete;

    void ShowOutputWindow(const nasm::BuildOutput& output,
                          std::function<void(int line)> goToLine) override;
    void ShowResultWindow(const std::string& statement,
                          const platform::LogFont& editorFont) override;
    void BeginWait() override;
    void EndWait() override;
    void ShowProgress(std::function<void()> cancel) override;
    void HideProgress() override;
    std::unique_ptr<nasm::WaitLoop> MakeWaitLoop() override;

    // For the main loop: keyboard navigation (Tab, Enter, Esc) in the modeless output window
    // and the progress box; true when the message was theirs.
    bool PreTranslateMessage(MSG& message);

    // The open output window and progress box, null when none.
    BuildOutputWindow* OutputWindow() const;
    BuildProgressBox* ProgressBox() const { return m_progress.get(); }
    // Runs with each result window once it is on screen, inside its modal loop (the
    // end-to-end tests read the statement there and close it).
    void SetResultWindowShown(std::function<void(BuildResultWindow&)> shown) {
        m_resultShown = std::move(shown);
    }

private:
    HWND m_owner;
    std::unique_ptr<BuildOutputWindow> m_output;
    std::unique_ptr<BuildProgressBox> m_progress;
    std::function<void(BuildResultWindow&)> m_resultShown;
    int m_waitDepth = 0;
    HCURSOR m_cursorBeforeWait = nullptr;
};

}  // namespace app
