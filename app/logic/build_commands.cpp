// The two build commands of the main window over the NASM build.
#include "app/logic/build_commands.h"

#include "app/logic/editor_proxy.h"
#include "app/logic/file_paths.h"
#include "app/logic/save_target.h"
#include "app/logic/user_dialogs.h"
#include "app/nasm/inline_code.h"
#include "app/nasm/wait_loop.h"

namespace app {

// Keeps references only, so the dialogs, build windows and editor must outlive this object.
AppBuildMessages::AppBuildMessages(UserDialogs& dialogs, BuildWindows& windows, EditorProxy& editor)
    : m_dialogs(dialogs), m_windows(windows), m_editor(editor) {}

void AppBuildMessages::ShowError(const std::string& text) {
    // An error box captioned "出错" with one OK button; whatever the answer, nothing is returned.
    m_dialogs.Message({text, "出错", MessageIcon::Error, MessageButtons::Ok});
}

void AppBuildMessages::ShowInformation(const std::string& text) {
    // The empty caption is passed as an empty std::string, and the only button is OK.
    m_dialogs.Message({text, std::string(), MessageIcon::Information, MessageButtons::Ok});
}

// True only for a Yes answer; every other answer the dialog interface reports counts as No.
bool AppBuildMessages::AskYesNo(const std::string& question) {
    return m_dialogs.Message({question, std::string(), MessageIcon::Question,
                              MessageButtons::YesNo}) == MessageAnswer::Yes;
}

void AppBuildMessages::ShowOutputWindow(const nasm::BuildOutput& output,
                                        std::function<void(int line)> goToLine) {
    m_windows.ShowOutputWindow(output, std::move(goToLine));
}

void AppBuildMessages::ShowResultWindow(const std::string& statement) {
    // Passes the editor's font as it is at this moment, so the result window takes its height from
    // the editor's current font, not one fixed at construction.
    m_windows.ShowResultWindow(statement, m_editor.Font());
}

// BeginWait, EndWait, ShowProgress, HideProgress and MakeWaitLoop below pass straight to the
// shell's build windows; Beep goes through the dialog interface instead.
void AppBuildMessages::BeginWait() {
    m_windows.BeginWait();
}

void AppBuildMessages::EndWait() {
    m_windows.EndWait();
}

void AppBuildMessages::ShowProgress(std::function<void()> cancel) {
    m_windows.ShowProgress(std::move(cancel));
}

void AppBuildMessages::HideProgress() {
    m_windows.HideProgress();
}

void AppBuildMessages::Beep() {
    m_dialogs.Beep();
}

std::unique_ptr<nasm::WaitLoop> AppBuildMessages::MakeWaitLoop() {
    return m_windows.MakeWaitLoop();
}

// The order of the members in the header matters: m_messages is declared, and so built, before
// m_builder, which is handed *m_messages. The builder also receives *this as its NasmEditor, so it
// reads the text and the path through the three overrides at the end of this file.
BuildCommands::BuildCommands(EditorProxy& editor, UserDialogs& dialogs, BuildWindows& windows,
                             std::function<std::string()> documentPath)
    : m_editor(editor),
      m_dialogs(dialogs),
      m_documentPath(std::move(documentPath)),
      m_messages(std::make_unique<AppBuildMessages>(dialogs, windows, editor)),
      m_builder(std::make_unique<nasm::NasmBuilder>(*this, *m_messages,
                                                    nasm::NasmBuildOptions::ForThisProgram())) {}

BuildCommands::~BuildCommands() = default;

void BuildCommands::SetFolderMemory(std::function<std::string()> startFolder,
                                    std::function<void(const std::string& chosen)> chosen) {
    m_startFolder = std::move(startFolder);
    m_fileChosen = std::move(chosen);
}

// m_statement changes only when the outcome is Shown; any other outcome leaves LastStatement with
// the statement of the last shown build.
void BuildCommands::CompileToInlineCode() {
    std::string statement;
    if (nasm::CompileToInlineCode(*m_builder, *m_messages, &statement) ==
        nasm::InlineOutcome::Shown) {
        m_statement = std::move(statement);
    }
}

void BuildCommands::CompileToFile() {
    // Start beside the document, named after it; a new document offers "code.bin" in the
    // folder last used.
    const std::string document = m_documentPath();
    // For a new document with no start-folder function, or one that returns empty, the folder
    // stays empty and the dialog is offered the bare name "code.bin".
    const std::string folder =
        document.empty() ? (m_startFolder ? m_startFolder() : std::string()) : FolderOf(document);
    const std::string name = document.empty() ? "code.bin" : BaseNameOf(document) + ".bin";
    // A new document with a start folder "/home/u" gives "/home/u/code.bin"; with no folder it
    // gives just "code.bin".
    const std::string initial = folder.empty() ? name : folder + "/" + name;
    const std::optional<FileChoice> chosen = m_dialogs.SaveFileName(
        {"请选择或输入要编译到二进制文件", "二进制数据文件(*.bin);;所有文件(*)", initial});
    // Cancelling the dialog ends the command before the folder memory or the build is touched.
    if (!chosen) return;
    // SaveTarget can still turn the chosen file down, and then nothing is remembered or built.
    const std::optional<std::string> target = SaveTarget(m_dialogs, *chosen);
    if (!target) return;
    // The folder is remembered before the build runs, so a failed build still updates it.
    if (m_fileChosen) m_fileChosen(*target);
    // A mutable copy, because BuildWithNasm takes the path by reference and may rewrite it.
    std::string path = *target;
    // On failure no success message is shown; the command simply returns.
    if (!m_builder->BuildWithNasm(path, nasm::BuildMode::File)) return;
    // The path is shown in its quoted form, as the build returned it.
    m_messages->ShowInformation("编译到文件" + path + "成功！");
}

std::string BuildCommands::GetText() {
    return m_editor.GetText();
}

void BuildCommands::GoToPosition(int line, int column) {
    m_editor.GoToPosition(line, column);
}

// Calls the function each time, so the build sees the document's current path rather than one
// captured when the commands were made.
std::string BuildCommands::DocumentPath() {
    return m_documentPath();
}

}  // namespace app
