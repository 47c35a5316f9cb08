// The two build commands of the main window over the NASM build: the editor and the user's
// dialogs as the build sees them.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "app/nasm/build_messages.h"
#include "app/nasm/nasm_build.h"
#include "app/nasm/nasm_editor.h"

class QWidget;

namespace nasm {
class QtBuildMessages;
}

namespace app {

class EditorProxy;
class UserDialogs;

// Message boxes go through the application's dialog interface (so tests answer them); the
// output, result and progress windows are the build's own Qt windows.
class AppBuildMessages final : public nasm::BuildMessages {
public:
    AppBuildMessages(QWidget* parent, UserDialogs& dialogs);
    ~AppBuildMessages() override;

    void ShowError(const std::string& text) override;
    void ShowInformation(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    void ShowOutputWindow(const nasm::BuildOutput& output,
                          std::function<void(int line)> goToLine) override;
    void ShowResultWindow(const std::string& statement) override;
    void BeginWait() override;
    void EndWait() override;
    void ShowProgress(std::function<void()> cancel) override;
    void HideProgress() override;
    void Beep() override;
    std::unique_ptr<nasm::WaitLoop> MakeWaitLoop() override;

    nasm::QtBuildMessages& Windows() { return *m_windows; }

private:
    QWidget* m_parent;
    UserDialogs& m_dialogs;
    std::unique_ptr<nasm::QtBuildMessages> m_windows;
};

class BuildCommands final : public nasm::NasmEditor {
public:
    // `documentPath` gives the current document's path (empty for a new document).
    BuildCommands(QWidget* parent, EditorProxy& editor, UserDialogs& dialogs,
                  std::function<QString()> documentPath);
    ~BuildCommands() override;

    void CompileToInlineCode();
    void CompileToFile();

    // The statement of the last successful inline build.
    const std::string& LastStatement() const { return m_statement; }
    nasm::NasmBuilder& Builder() { return *m_builder; }
    AppBuildMessages& Messages() { return *m_messages; }

    // ---- what the build needs from the editor ----
    std::string GetText() override;
    void GoToPosition(int line, int column) override;
    std::string DocumentPath() override;

private:
    QWidget* m_parent;
    EditorProxy& m_editor;
    UserDialogs& m_dialogs;
    std::function<QString()> m_documentPath;
    std::unique_ptr<AppBuildMessages> m_messages;
    std::unique_ptr<nasm::NasmBuilder> m_builder;
    std::string m_statement;
};

}  // namespace app
