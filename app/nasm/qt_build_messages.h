// BuildMessages with Qt widgets, owned by the main window (the parent of every box).
#pragma once

#include <QPointer>

#include "app/nasm/build_messages.h"
#include "app/nasm/output_window.h"

class QProgressDialog;
class QWidget;

namespace nasm {

class QtBuildMessages final : public BuildMessages {
public:
    explicit QtBuildMessages(QWidget* parent) : m_parent(parent) {}
    ~QtBuildMessages() override;
    QtBuildMessages(const QtBuildMessages&) = delete;
    QtBuildMessages& operator=(const QtBuildMessages&) = delete;

    void ShowError(const std::string& text) override;
    void ShowInformation(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    void ShowOutputWindow(const BuildOutput& output,
                          std::function<void(int line)> goToLine) override;
    void ShowResultWindow(const std::string& statement) override;
    void BeginWait() override;
    void EndWait() override;
    void ShowProgress(std::function<void()> cancel) override;
    void HideProgress() override;
    void Beep() override;
    // A local event loop: the window repaints while the assembler runs.
    std::unique_ptr<WaitLoop> MakeWaitLoop() override;

    // The open output window, null when none.
    OutputWindow* CurrentOutputWindow() const { return m_outputWindow; }

private:
    QWidget* m_parent;
    QPointer<OutputWindow> m_outputWindow;
    QPointer<QProgressDialog> m_progress;
    bool m_arrowCursor = false;
};

}  // namespace nasm
