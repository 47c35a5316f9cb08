// The build's windows in the Qt shell.
#include "app/qt/qt_build_windows.h"

#include "app/nasm/wait_loop.h"
#include "app/qt/editor_font.h"

namespace app {

// Every call of this class is passed on to the one QtBuildMessages made here; its windows take
// parent as their owner.
QtBuildWindows::QtBuildWindows(QWidget* parent)
    : m_windows(std::make_unique<nasm::QtBuildMessages>(parent)) {}

QtBuildWindows::~QtBuildWindows() = default;

void QtBuildWindows::ShowOutputWindow(const nasm::BuildOutput& output,
                                      std::function<void(int line)> goToLine) {
    m_windows->ShowOutputWindow(output, std::move(goToLine));
}

// The result window's font is set before the window is shown, so the statement appears in a
// fixed-pitch version of the editor's font.
void QtBuildWindows::ShowResultWindow(const std::string& statement,
                                      const platform::LogFont& editorFont) {
    m_windows->SetResultFont(FixedPitchFont(editorFont));
    m_windows->ShowResultWindow(statement);
}

void QtBuildWindows::BeginWait() {
    m_windows->BeginWait();
}

void QtBuildWindows::EndWait() {
    m_windows->EndWait();
}

void QtBuildWindows::ShowProgress(std::function<void()> cancel) {
    m_windows->ShowProgress(std::move(cancel));
}

void QtBuildWindows::HideProgress() {
    m_windows->HideProgress();
}

// The wait loop goes to the caller, who owns it from then on.
std::unique_ptr<nasm::WaitLoop> QtBuildWindows::MakeWaitLoop() {
    return m_windows->MakeWaitLoop();
}

}  // namespace app
