// The application logic's background check and bytes margin: assembling after the user stops
// typing, the marks, the bytes beside each line and the status bar's texts from each run.
#include "app/logic/app_logic.h"
#include "app/logic/file_paths.h"

namespace app {

// The work sub-folder of the background check, apart from the build commands' files.
constexpr char kCheckFolder[] = "check";

void AppLogic::EnableLiveCheck(LiveCheckShell& shell, std::unique_ptr<LiveCheckRunner> runner) {
    m_liveCheck = std::make_unique<LiveCheck>(
        shell, std::move(runner), [this] { return CheckInputs(); },
        [this](const nasm::QuietAssembly& run) { ShowCheck(run); });
    // Trial runs hand their ends back the same way, so a long one never freezes the window.
    m_trial->RunInBackground(
        [&shell](std::function<void()> work) { shell.PostToUiThread(std::move(work)); });
}

nasm::QuietAssemblyInputs AppLogic::CheckInputs() {
    const std::string folder = m_currentPath.empty() ? std::string() : FolderOf(m_currentPath);
    return nasm::QuietAssemblyInputs::ForThisProgram(m_editor.GetText(), folder, kCheckFolder);
}

void AppLogic::CheckWhenIdle() {
    if (m_liveCheck) m_liveCheck->TextChanged();
}

// What the last check and trial run found belongs to the old text: it goes at once, and the new
// text is checked after the idle time like any change.
void AppLogic::DocumentReplaced() {
    m_trial->DocumentReplaced();
    if (!m_liveCheck) return;
    m_check = CheckReport();
    m_editor.SetLineMarks({});
    m_editor.SetLineBytesTexts({});
    ShowCheckRemark(m_editor.GetCaretPosition(false).line);
    m_liveCheck->TextChanged();
}

void AppLogic::ShowCheck(const nasm::QuietAssembly& run) {
    m_check = ReportRun(run);
    m_editor.SetLineMarks(m_check.marks);
    m_editor.SetLineBytesTexts(m_check.bytesTexts);
    if (!m_remarkPassing) ShowCheckRemark(m_editor.GetCaretPosition(false).line);
}

void AppLogic::ShowCheckRemark(int caretLine) {
    SetStatus(kRemarkPanel, m_check.StatusText(caretLine + 1));
}

void AppLogic::SetBytesMarginShown(bool shown) {
    m_bytesMarginShown = shown;
    m_editor.SetBytesMarginVisible(shown);
    m_shell.SetMenuItemChecked(Command::ToggleBytesMargin, shown);
}

}  // namespace app
