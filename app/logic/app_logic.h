// The application's decisions, once for every shell: the file commands and their questions,
// the edit, view, search and build commands, the menu, tool-bar and status-bar states, and the
// settings remembered between runs. A shell turns its menus, hot keys and buttons into
// Run(Command) and shows what the logic asks of it through AppShell.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/logic/app_shell.h"
#include "app/logic/build_commands.h"
#include "app/logic/check_report.h"
#include "app/logic/commands.h"
#include "app/logic/component_language.h"
#include "app/logic/editor_proxy.h"
#include "app/logic/find_options.h"
#include "app/logic/live_check.h"
#include "app/logic/recent_files.h"
#include "app/logic/search_windows.h"
#include "app/logic/trial_run_window.h"
#include "app/logic/user_dialogs.h"

namespace app {

// What the logic works with; every part outlives it.
struct AppParts {
    EditorProxy& editor;
    ComponentLanguage& language;
    FindOptions& findOptions;
    UserDialogs& dialogs;
    AppShell& shell;
    BuildWindows& buildWindows;
};

class AppLogic {
public:
    // Connects to the editor's events; nothing is shown before Start.
    explicit AppLogic(const AppParts& parts);
    ~AppLogic();
    AppLogic(const AppLogic&) = delete;
    AppLogic& operator=(const AppLogic&) = delete;

    // What the window does once it exists: the NASM scheme, the caption (which applies the
    // language), the settings from `settingsFile` (UTF-8; empty: nothing is remembered), the
    // focus and the status bar.
    void Start(const std::string& settingsFile);

    // A menu item, hot key or tool-bar button.
    void Run(Command command);
    // The same by the number a menu item carries (a Command, or kFirstRecentFileId + i for the
    // recent files); false when the number is none of the application's.
    bool RunMenuId(int id);
    // A menu of Menu is about to show, or has gone: its items show the editor's state while it
    // is open. The grayed states are for the eye; the hot keys stay live (the editor itself
    // refuses what it cannot do), so a state computed once never blocks Ctrl+Z.
    void MenuOpening(Menu menu);
    void MenuClosed(Menu menu);

    // ---- file commands ----
    void NewDocument();
    void OpenDocument();
    // Opens a path without asking for it (the command line, a recent file). False when the
    // file could not be opened; the user has been told why.
    bool OpenPath(const std::string& path);
    bool SaveDocument(bool force);
    // Whether the caller may go on after asking to save a modified document.
    bool CheckModified();
    // The main window is asked to close: true when it may (settings are then stored).
    bool QueryClose();
    // An entry of the 最近打开的文件 menu, after asking about unsaved changes; a file that is
    // gone is reported and leaves the list.
    void OpenRecentFile(int index);
    void OpenRecentFile(const std::string& path);
    // 从置入代码导入: statements or hex bytes from the dialog become NASM source in a new
    // document, checked by assembling it again; the user is told what became `db` and why.
    void ImportStatements();

    // ---- edit and view commands ----
    void DeleteSelection();
    void DeleteCurrentLine();
    void SelectAll();
    void ChooseFont();
    void ToggleFlag(EditorFlag flag);
    // Word wrap at the window's edge; it stays on across new, open and save.
    void SetWordWrap(bool on);
    bool WordWrap() const;
    void GoToLine();
    void JumpToBookmark(bool next);

    // The bytes beside each line (查看 → 显示机器码); off until chosen, remembered.
    void SetBytesMarginShown(bool shown);
    bool BytesMarginShown() const { return m_bytesMarginShown; }

    // ---- background check ----
    // From now on the document is assembled in the background whenever the user stops typing
    // (the shell's idle timer and UI-thread calls); marks, bytes and the status bar follow.
    // Long trial runs go to a worker thread too. Without this call nothing is assembled in the
    // background and trial runs run on the caller's thread.
    void EnableLiveCheck(LiveCheckShell& shell,
                         std::unique_ptr<LiveCheckRunner> runner = MakeAssemblerRunner());
    // What the last run that was not overtaken found; empty before any.
    const CheckReport& LastCheck() const { return m_check; }

    // ---- search ----
    void OpenFind();
    void FindNext();
    void FindPrevious();
    void OpenReplace();
    SearchWindows& Search() { return m_search; }

    // ---- status bar ----
    // Refreshes the panels and the tool-bar enables (what a caret move does).
    void UpdateStatus();
    // A passing remark in the first panel, until the caret next moves.
    void ShowStatusMessage(const std::string& text);
    const std::string& StatusText(StatusPanel panel) const { return m_statusTexts[panel]; }

    // ---- state ----
    EditorProxy& Editor() { return m_editor; }
    BuildCommands& Build() { return *m_build; }
    // The 试运行 window's logic; the shell gives it the way to open the window.
    TrialRunController& Trial() { return *m_trial; }
    // UTF-8, empty for a new document.
    const std::string& CurrentPath() const { return m_currentPath; }
    // The folder of the file last opened, saved or chosen in a file dialog; empty before any.
    const std::string& LastFolder() const { return m_lastFolder; }
    const std::vector<std::string>& RecentFilePaths() const { return m_recentFiles.Paths(); }

private:
    void UpdateTitle();
    void SetStatus(StatusPanel panel, const std::string& text);
    void ReportNotFoundByRepeat();
    void ReportCharactersLost(int count);
    void ShowContextMenu();
    void ReportOpenFailure(const std::string& path);
    void WarnAboutLostCharacters(const std::string& path);
    // Before saving over the file a lossy document came from: the user must agree.
    bool ConfirmLossySave(const std::string& path);
    // Records the wrap choice where new, open and save find it; wraps nothing by itself.
    void ChooseWordWrap(bool on);
    void RestoreSettings();
    void StoreSettings();
    void ApplyStoredView(const StoredSettings& stored);
    // The background check: the text changed, a new document or file replaced it, a run's
    // result arrived, the first panel's text for the caret's line (from 0).
    void CheckWhenIdle();
    void ShowTextLength();
    void DocumentReplaced();
    void ShowCheck(const nasm::QuietAssembly& run);
    void ShowCheckRemark(int caretLine);
    nasm::QuietAssemblyInputs CheckInputs();
    // A file was opened or saved: first in the recent list, its folder the last one.
    void RememberFile(const std::string& path);
    void RememberFolderOf(const std::string& path);
    // Where the open and save dialogs start.
    std::string OpenDialogStart();
    std::string SaveDialogStart(const std::string& title);

    EditorProxy& m_editor;
    ComponentLanguage& m_language;
    FindOptions& m_findOptions;
    UserDialogs& m_dialogs;
    AppShell& m_shell;
    SearchWindows m_search;
    std::unique_ptr<BuildCommands> m_build;
    std::unique_ptr<TrialRunController> m_trial;
    std::string m_settingsFile;
    std::string m_currentPath;
    // The file a document that lost characters on loading came from; saving over it asks.
    std::string m_lossySourcePath;
    // The user's wrap choice: a loaded file arrives unwrapped and gets it again.
    bool m_wordWrap = false;
    std::string m_statusTexts[kStatusPanels];
    // Where the caret was when the first panel's remark was shown.
    EditorPos m_statusMessageCaret;
    bool m_remarkPassing = false;  // the first panel holds a passing remark
    bool m_bytesMarginShown = false;
    CheckReport m_check;
    std::unique_ptr<LiveCheck> m_liveCheck;  // null until enabled
    RecentFiles m_recentFiles;
    std::string m_lastFolder;
    bool m_importByteComments = false;  // the import dialog's check box, for its next showing
};

}  // namespace app
