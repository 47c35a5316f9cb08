// The two build commands of the main window over the NASM build: the editor and the user's
// dialogs as the build sees them, and the build's own windows from the shell.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/nasm/build_messages.h"
#include "app/nasm/nasm_build.h"
#include "app/nasm/nasm_editor.h"
#include "platform/font.h"

namespace app {

class EditorProxy;
class UserDialogs;

// The windows of a build that the shell supplies, and how it waits for the assembler while its
// windows stay alive.
class BuildWindows {
public:
    virtual ~BuildWindows() = default;
    virtual void ShowOutputWindow(const nasm::BuildOutput& output,
                                  std::function<void(int line)> goToLine) = 0;
    // The statement in a fixed-pitch font as high as the editor's, so comment columns line up.
    virtual void ShowResultWindow(const std::string& statement,
                                  const platform::LogFont& editorFont) = 0;
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;
    virtual void ShowProgress(std::function<void()> cancel) = 0;
    virtual void HideProgress() = 0;
    virtual std::unique_ptr<nasm::WaitLoop> MakeWaitLoop() = 0;
};

// Message boxes go through the application's dialog interface (so tests answer them); the
// output, result and progress windows are the shell's.
class AppBuildMessages final : public nasm::BuildMessages {
public:
    AppBuildMessages(UserDialogs& dialogs, BuildWindows& windows, EditorProxy& editor);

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

private:
    UserDialogs& m_dialogs;
    BuildWindows& m_windows;
    EditorProxy& m_editor;
};

class BuildCommands final : public nasm::NasmEditor {
public:
    // `documentPath` gives the current document's path (UTF-8, empty for a new document).
    BuildCommands(EditorProxy& editor, UserDialogs& dialogs, BuildWindows& windows,
                  std::function<std::string()> documentPath);
    ~BuildCommands() override;

    void CompileToInlineCode();
    void CompileToFile();

    // The folder the binary-file dialog starts in for a new document, and who hears of the
    // file chosen there (the main window's last folder).
    void SetFolderMemory(std::function<std::string()> startFolder,
                         std::function<void(const std::string& chosen)> chosen);

    // The statement of the last successful inline build.
    const std::string& LastStatement() const { return m_statement; }
    nasm::NasmBuilder& Builder() { return *m_builder; }

    // ---- what the build needs from the editor ----
    std::string GetText() override;
    void GoToPosition(int line, int column) override;
    std::string DocumentPath() override;

private:
    EditorProxy& m_editor;
    UserDialogs& m_dialogs;
    std::function<std::string()> m_documentPath;
    std::function<std::string()> m_startFolder;
    std::function<void(const std::string&)> m_fileChosen;
    std::unique_ptr<AppBuildMessages> m_messages;
    std::unique_ptr<nasm::NasmBuilder> m_builder;
    std::string m_statement;
};

}  // namespace app
