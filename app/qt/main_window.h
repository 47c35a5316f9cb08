// The main window of the Qt shell: menu bar, tool bar, the editor unit, status bar; every
// command goes to the shared application logic.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "app/logic/app_logic.h"
#include "app/logic/app_shell.h"
#include "app/logic/editor_proxy.h"
#include "app/logic/find_options.h"
#include "app/logic/main_menu.h"
#include "app/logic/user_dialogs.h"

class QLabel;
class QMenu;
class QToolBar;

namespace platform {
class QtPrintService;
}

namespace app {

class LanguageRecord;
class QtBuildWindows;
class QtEditorUnit;
class QtLiveCheckShell;
class ReplaceDialog;
class TrialRunDialog;

// The application's globals that outlive the window: created before it, in this order.
struct AppGlobals {
    std::unique_ptr<LanguageRecord> language;
    FindOptions findOptions;
    // The settings file read when the window opens and written when it closes; empty: nothing
    // is remembered between runs (tests that do not ask for it).
    QString settingsFile;
};

class MainWindow : public QMainWindow, private AppShell {
public:
    static constexpr int kToolBarEntries = app::kToolBarEntries;
    static constexpr int kStatusPanels = app::kStatusPanels;

    // Creates the editor unit and applies the NASM language; the globals must outlive the
    // window.
    MainWindow(AppGlobals& globals, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- commands (menu items and tool-bar buttons), all through the shared logic ----
    void Run(Command command) { m_logic->Run(command); }
    void NewDocument() { m_logic->NewDocument(); }
    void OpenDocument() { m_logic->OpenDocument(); }
    // Opens a path without asking for it (the optional command-line argument). False when
    // the file could not be opened; the user has been told why.
    bool OpenPath(const QString& path) { return m_logic->OpenPath(path.toStdString()); }
    bool SaveDocument(bool force) { return m_logic->SaveDocument(force); }
    // Whether the caller may go on after asking to save a modified document.
    bool CheckModified() { return m_logic->CheckModified(); }
    void PrintPreview() { Run(Command::PrintPreview); }
    void Print() { Run(Command::Print); }
    void DeleteSelection() { Run(Command::DeleteSelection); }
    void DeleteCurrentLine() { Run(Command::DeleteLine); }
    void SelectAll() { Run(Command::SelectAll); }
    void ChooseFont() { Run(Command::Font); }
    void ToggleFlag(EditorFlag flag) { m_logic->ToggleFlag(flag); }
    void OpenFind() { Run(Command::Find); }
    void FindNext() { Run(Command::FindNext); }
    void FindPrevious() { Run(Command::FindPrevious); }
    void OpenReplace() { Run(Command::Replace); }
    void GoToLine() { Run(Command::GoToLine); }
    void JumpToBookmark(bool next) { m_logic->JumpToBookmark(next); }
    void ToggleBookmark() { Run(Command::ToggleBookmark); }
    void ShowAbout() { Run(Command::About); }
    void CompileToInlineCode() { Run(Command::CompileToInlineCode); }
    void CompileToFile() { Run(Command::CompileToFile); }
    void ImportStatements() { Run(Command::ImportStatements); }
    void Save() { Run(Command::Save); }
    void SaveAs() { Run(Command::SaveAs); }
    void Exit() { Run(Command::Exit); }
    void Undo() { Run(Command::Undo); }
    void Redo() { Run(Command::Redo); }
    void Cut() { Run(Command::Cut); }
    void Copy() { Run(Command::Copy); }
    void Paste() { Run(Command::Paste); }
    void TrimTrailingBlanks() { Run(Command::TrimTrailingBlanks); }
    void TabsToSpaces() { Run(Command::TabsToSpaces); }
    void SpacesToTabs() { Run(Command::SpacesToTabs); }
    void UpperCase() { Run(Command::UpperCase); }
    void LowerCase() { Run(Command::LowerCase); }
    void SwapCase() { Run(Command::SwapCase); }
    void CapitaliseWords() { Run(Command::CapitaliseWords); }
    void ToggleWhitespace() { Run(Command::ToggleWhitespace); }
    void ToggleLineBreaks() { Run(Command::ToggleLineBreaks); }
    void ToggleLineNumbers() { Run(Command::ToggleLineNumbers); }
    void ToggleRuler() { Run(Command::ToggleRuler); }
    void ToggleReadOnly() { Run(Command::ToggleReadOnly); }
    void ToggleWordWrap() { Run(Command::ToggleWordWrap); }
    // Word wrap at the window's edge; it stays on across new, open and save.
    void SetWordWrap(bool on) { m_logic->SetWordWrap(on); }
    bool WordWrap() const { return m_logic->WordWrap(); }
    void GoToMatchingWord() { Run(Command::GoToMatchingWord); }
    void NextBookmark() { Run(Command::NextBookmark); }
    void PreviousBookmark() { Run(Command::PreviousBookmark); }
    void ClearBookmarks() { Run(Command::ClearBookmarks); }

    // ---- state, for tests ----
    AppLogic& Logic() { return *m_logic; }
    EditorProxy& Editor();
    // The editor unit's window.
    QWidget* EditorWidget() const;
    QString CurrentPath() const { return QString::fromStdString(m_logic->CurrentPath()); }
    QMenu* EditMenu() const { return m_editMenu; }
    QMenu* ViewMenu() const { return m_viewMenu; }
    // The tool bar's entries by button index (separators included, as separator actions).
    QAction* ToolBarEntry(int index) const { return m_toolBarEntries.at(index); }
    QToolBar* ToolBar() const { return m_toolBar; }
    QLabel* StatusPanel(int index) const { return m_statusPanels.at(index); }
    // The Replace window while it is open, else null.
    ReplaceDialog* ReplaceWindow() const;
    // The 试运行 window while it is open, else null.
    TrialRunDialog* TrialRunWindow() const;
    BuildCommands& Build() { return m_logic->Build(); }
    QtBuildWindows& BuildWindows() { return *m_buildWindows; }
    // Printing and the preview (tests send the pages to a PDF file instead of a printer).
    platform::QtPrintService& Printing() { return *m_printing; }
    QAction* WordWrapItem() const { return MenuItem(Command::ToggleWordWrap); }
    QAction* BytesMarginItem() const { return MenuItem(Command::ToggleBytesMargin); }
    // A passing remark in the status bar's first panel, until the caret next moves.
    void ShowStatusMessage(const QString& text) { m_logic->ShowStatusMessage(text.toStdString()); }
    // Refreshes the status bar and the tool-bar enables (what CaretMoved does).
    void UpdateStatus() { m_logic->UpdateStatus(); }

    // ---- remembered between runs ----
    // Opens an entry of the 最近打开的文件 menu after asking about unsaved changes; a file that
    // is gone is reported and leaves the list.
    void OpenRecentFile(const QString& path) { m_logic->OpenRecentFile(path.toStdString()); }
    QMenu* RecentFilesMenu() const { return m_recentMenu; }
    QStringList RecentFilePaths() const;
    // The folder of the file last opened, saved or chosen in a file dialog; empty before any.
    QString LastFolder() const { return QString::fromStdString(m_logic->LastFolder()); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // ---- AppShell ----
    void SetTitle(const std::string& title) override;
    void SetStatusText(app::StatusPanel panel, const std::string& text) override;
    void SetMenuItemEnabled(Command command, bool enabled) override;
    void SetMenuItemChecked(Command command, bool checked) override;
    void SetToolButtonEnabled(Command command, bool enabled) override;
    void SetRecentFiles(const std::vector<std::string>& paths) override;
    void ShowFindWindow(const std::string& seed) override;
    void ShowReplaceWindow(const std::string& seed, bool inSelection) override;
    void CloseReplaceWindow() override;
    void ShowAboutWindow() override;
    void ShowContextMenu(std::optional<std::pair<int, int>> screenPoint) override;
    void CloseMainWindow() override { close(); }
    bool IsFontAvailable(const platform::LogFont& font) override;
    std::string DocumentsFolder() override;
    void WrapWhenSized() override;
    WindowPlacement Placement() override;
    void RestorePlacement(const WindowPlacement& placement) override;

    void BuildMenus();
    void AddMenuItems(QMenu* menu, const std::vector<app::MenuItem>& items);
    void BuildToolBar();
    void BuildStatusBar();
    static int StatusPanelWidth(int index, const QLabel& panel);
    QAction* AddCommand(QMenu* menu, const QString& caption, const QString& keys, Command command);
    QAction* MenuItem(Command command) const;
    // Opens the modeless 试运行 window, or raises it.
    void ShowTrialRunWindow();

    AppGlobals& m_globals;
    std::unique_ptr<platform::QtPrintService> m_printing;
    std::unique_ptr<QtEditorUnit> m_editor;
    std::unique_ptr<QtBuildWindows> m_buildWindows;
    std::unique_ptr<QtLiveCheckShell> m_liveCheckShell;
    std::unique_ptr<AppLogic> m_logic;
    QMenu* m_editMenu = nullptr;
    QMenu* m_viewMenu = nullptr;
    std::map<Command, QAction*> m_menuItems;
    QToolBar* m_toolBar = nullptr;
    std::array<QAction*, kToolBarEntries> m_toolBarEntries{};
    std::array<QLabel*, kStatusPanels> m_statusPanels{};
    QPointer<ReplaceDialog> m_replaceDialog;
    QPointer<TrialRunDialog> m_trialDialog;
    QMenu* m_recentMenu = nullptr;
};

}  // namespace app
