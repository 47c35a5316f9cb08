// The application logic's file commands: new, open, save, save as, closing, and their
// questions.
#include "app/logic/app_logic.h"
#include "app/logic/editor_text.h"
#include "app/logic/file_dialog_names.h"
#include "app/logic/file_paths.h"
#include "app/logic/open_failure.h"
#include "app/logic/save_target.h"

namespace app {
namespace {

// The first filter names *.asm, so both dialogs start on it and a typed name can take its
// extension.
constexpr char kSourceFilter[] = "汇编文件(*.asm *.inc);;所有文件(*)";

}  // namespace

// True when the caller may go on: nothing is modified, the user says No, or says Yes and the save
// succeeds. Cancel, or a failed save, gives false.
bool AppLogic::CheckModified() {
    if (!m_editor.Flag(EditorFlag::Modified)) return true;
    const MessageAnswer answer =
        m_dialogs.Message({"当前文档已经修改，是否保存？", "询问", MessageIcon::Question,
                           MessageButtons::YesNoCancel});
    if (answer == MessageAnswer::Yes) return SaveDocument(false);
    return answer == MessageAnswer::No;
}

bool AppLogic::QueryClose() {
    // Asked first, so a cancelled close leaves the replace window open and the settings unstored.
    if (!CheckModified()) return false;
    m_shell.CloseReplaceWindow();
    StoreSettings();
    return true;
}

void AppLogic::NewDocument() {
    if (!CheckModified()) return;
    m_editor.SetText(std::string());
    m_currentPath.clear();
    // A new document has no loaded source that lost characters, so no later save asks about one.
    m_lossySourcePath.clear();
    // SaveDocument opens the name dialog when the title is empty, so the first save of a new
    // document always asks for a name.
    m_editor.SetTitle(std::string());
    // The document is marked unmodified, so closing straight away does not ask to save it.
    m_editor.SetFlag(EditorFlag::Modified, false);
    UpdateTitle();
    DocumentReplaced();
}

void AppLogic::OpenDocument() {
    if (!CheckModified()) return;
    const std::optional<std::string> path =
        m_dialogs.OpenFileName({"请选择要打开的ASM源码文件:", kSourceFilter, OpenDialogStart()});
    if (!path) return;
    // The folder is remembered as soon as it is chosen, even if the open then fails.
    RememberFolderOf(*path);
    OpenPath(*path);
}

bool AppLogic::OpenPath(const std::string& path) {
    const std::string absolute = AbsolutePath(path);
    // A failed load leaves the editor as it was, so the current path and the caption keep
    // naming the file the text really came from.
    if (!m_editor.LoadFromFile(absolute)) {
        ReportOpenFailure(absolute);
        return false;
    }
    m_currentPath = absolute;
    DocumentReplaced();
    // Loading a file clears the wrap flag the user chose, so a chosen wrap is set again here.
    if (m_wordWrap) m_editor.SetFlag(EditorFlag::WrapOff, false);
    RememberFile(absolute);
    UpdateTitle();
    UpdateStatus();
    // Cleared before the check, so a previous file's lossy mark never sticks to this one.
    m_lossySourcePath.clear();
    if (m_editor.LostCharacterCount() > 0) {
        m_lossySourcePath = absolute;
        WarnAboutLostCharacters(absolute);
    }
    return true;
}

void AppLogic::OpenRecentFile(int index) {
    const std::vector<std::string>& paths = m_recentFiles.Paths();
    if (index < 0 || index >= static_cast<int>(paths.size())) return;
    // A copy is passed, not a reference into the list: OpenPath adds the file to the recent list,
    // which may change the vector that `paths` refers to.
    OpenRecentFile(std::string(paths[index]));
}

void AppLogic::OpenRecentFile(const std::string& path) {
    if (!CheckModified()) return;
    if (OpenPath(path)) return;
    // A file that is gone cannot come back by choosing it again; one that failed otherwise
    // (no permission, a drive not mounted yet) may.
    if (!IsFile(path)) {
        m_recentFiles.Remove(path);
        m_shell.SetRecentFiles(m_recentFiles.Paths());
    }
}

void AppLogic::ReportOpenFailure(const std::string& path) {
    m_dialogs.Message({"无法打开文件“" + NativeSeparators(path) + "”：\n" + OpenFailureReason(path),
                       "出错", MessageIcon::Error, MessageButtons::Ok});
}

void AppLogic::WarnAboutLostCharacters(const std::string& path) {
    const int lost = m_editor.LostCharacterCount();
    m_dialogs.Message({"文件“" + NativeSeparators(path) + "”中有 " + std::to_string(lost) +
                           " 个字符无法用当前代码页（" + CodePageName() +
                           "）表示，已显示为“?”。\n保存回原文件会把这些字符永久替换为“?”；"
                           "若要保留原文件，请用“另存为”保存到别的文件。",
                       "警告", MessageIcon::Warning, MessageButtons::Ok});
}

// Only Yes allows the save; No returns false and nothing is written.
bool AppLogic::ConfirmLossySave(const std::string& path) {
    const MessageAnswer answer =
        m_dialogs.Message({"这个文档打开时有 " + std::to_string(m_editor.LostCharacterCount()) +
                               " 个字符无法用当前代码页表示，已变成“?”。\n保存到原文件“" +
                               NativeSeparators(path) + "”会用“?”永久替换这些字符。仍然保存吗？",
                           "询问", MessageIcon::Question, MessageButtons::YesNo});
    return answer == MessageAnswer::Yes;
}

bool AppLogic::SaveDocument(bool force) {
    // The editor's title is the file's name in the file system's bytes.
    const std::string title = m_editor.Title();
    std::string path = m_currentPath;
    // A name is asked for on Save As (force), for a document with no title, or with no current
    // path. A new document has both empty, so it always gets the dialog.
    if (title.empty() || force || path.empty()) {
        const std::optional<FileChoice> chosen = m_dialogs.SaveFileName(
            {"请输入要保存的文件名:", kSourceFilter, SaveDialogStart(title)});
        if (!chosen) return false;
        const std::optional<std::string> target = SaveTarget(m_dialogs, *chosen);
        // SaveTarget may turn down the chosen name; the save then stops with nothing written.
        if (!target) return false;
        path = *target;
        RememberFolderOf(path);
    }
    // SameFile compares the files themselves, so a different spelling of the lossy source still
    // needs confirming. Only then is SaveToFile allowed to write over it.
    const bool overLossySource = !m_lossySourcePath.empty() && SameFile(path, m_lossySourcePath);
    if (overLossySource && !ConfirmLossySave(path)) return false;
    const bool saved = m_editor.SaveToFile(path, overLossySource);
    // The caption names a file only once the document really is in it.
    if (saved) {
        // %include is searched in the document's folder: a new folder may change the check.
        const bool movedFolder = m_currentPath.empty() || FolderOf(m_currentPath) != FolderOf(path);
        m_currentPath = path;
        RememberFile(path);
        m_trial->DocumentSaved();
        if (movedFolder) CheckWhenIdle();
    }
    // The title is refreshed either way: after a failure it still names the old file.
    UpdateTitle();
    if (!saved) {
        m_dialogs.Message(
            {"无法保存文件“" + NativeSeparators(path) + "”。原文件没有改动，文档仍未保存。", "出错",
             MessageIcon::Error, MessageButtons::Ok});
    }
    return saved;
}

void AppLogic::RememberFolderOf(const std::string& path) {
    m_lastFolder = FolderOf(path);
}

void AppLogic::RememberFile(const std::string& path) {
    RememberFolderOf(path);
    m_recentFiles.Add(path);
    m_shell.SetRecentFiles(m_recentFiles.Paths());
}

std::string AppLogic::OpenDialogStart() {
    return DialogStartFolder(m_lastFolder,
                             m_currentPath.empty() ? std::string() : FolderOf(m_currentPath),
                             m_shell.DocumentsFolder());
}

std::string AppLogic::SaveDialogStart(const std::string& title) {
    // With a current file the dialog starts at that file itself, its name already filled in.
    if (!m_currentPath.empty()) return m_currentPath;
    const std::string folder =
        DialogStartFolder(m_lastFolder, std::string(), m_shell.DocumentsFolder());
    return title.empty() ? folder : JoinPath(folder, title);
}

}  // namespace app
