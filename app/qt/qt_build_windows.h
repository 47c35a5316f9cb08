// The build's windows in the Qt shell: the output, result and progress windows and the wait
// that keeps the event loop running while the assembler works.
#pragma once

#include <memory>

#include "app/logic/build_commands.h"
#include "app/nasm/qt_build_messages.h"

class QWidget;

namespace app {

class QtBuildWindows final : public BuildWindows {
public:
    explicit QtBuildWindows(QWidget* parent);
    ~QtBuildWindows() override;

    void ShowOutputWindow(const nasm::BuildOutput& output,
                          std::function<void(int line)> goToLine) override;
    void ShowResultWindow(const std::string& statement,
                          const platform::LogFont& editorFont) override;
    void BeginWait() override;
    void EndWait() override;
    void ShowProgress(std::function<void()> cancel) override;
    void HideProgress() override;
    std::unique_ptr<nasm::WaitLoop> MakeWaitLoop() override;

    nasm::QtBuildMessages& Windows() { return *m_windows; }

private:
    std::unique_ptr<nasm::QtBuildMessages> m_windows;
};

}  // namespace app
