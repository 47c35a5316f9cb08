// The main window: menu bar, tool bar, the editor unit, status bar, and every command.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <string>

#include "app/editor_proxy.h"
#include "app/find_options.h"
#include "app/recent_files.h"
#include "app/user_dialogs.h"

class QLabel;
class QMenu;
class QToolBar;

namespace platform {
class QtPrintService;
}

namespace app {

class LanguageRecord;
class ReplaceDialog;
class BuildCommands;

// The application's globals that outlive the window: created before it, in this order.
struct AppGlobals {
    std::unique_ptr<LanguageRecord> language;
    FindOptions findOptions;
    // The settings file read when the window opens and written when it closes; empty: nothing
    // is remembered between runs (tests that do not ask for it).
    QString settingsFile;
};

class MainWindow : public QMainWindow {
public:
    static constexpr int kToolBarEntries = 23;
    static constexpr int kStatusPanels = 5;

    // Creates the editor unit and applies the NASM language; the globals must outlive the
    // window.
    MainWindow(AppGlobals& globals, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- commands (menu items and tool-bar buttons) ----
    void NewDocument();
    void OpenDocument();
    // Opens a path without asking for it (the optional command-line argument). False when
    // the file could not be opened; the user has been told why.
    bool OpenPath(const QString& path);
    bool SaveDocument(bool force);
    // Whether the caller may go on after asking to save a modified document.
    bool CheckModified();
    void PrintPreview();
    void Print();
    void DeleteSelection();
    void DeleteCurrentLine();
    void SelectAll();
    void ChooseFont();
    void ToggleFlag(EditorFlag flag);
    void OpenFind();
    void FindNext();
    void FindPrevious();
    void OpenReplace();
    void GoToLine();
    void JumpToBookmark(bool next);
    void ToggleBookmark();
    void ShowAbout();
    void CompileToInlineCode();
    void CompileToFile();
    // One-call commands of the menus and the tool bar.
    void Save() { SaveDocument(false); }
    void SaveAs() { SaveDocument(true); }
    void Exit() { close(); }
    void Undo() { m_editor->Undo(); }
    void Redo() { m_editor->Redo(); }
    void Cut() { m_editor->Cut(false); }
    void Copy() { m_editor->Copy(false); }
    void Paste() { m_editor->Paste(-1, -1, 0); }
    void TrimTrailingBlanks() { m_editor->TrimTrailingBlanks(); }
    void TabsToSpaces() { m_editor->TabsToSpaces(); }
    void SpacesToTabs() { m_editor->SpacesToTabs(false); }
    void UpperCase() { m_editor->ChangeCase(false); }
    void LowerCase() { m_editor->ChangeCase(true); }
    void SwapCase() { m_editor->SwapCase(); }
    void CapitaliseWords() { m_editor->CapitaliseWords(); }
    void ToggleWhitespace() { ToggleFlag(EditorFlag::ShowWhitespace); }
    void ToggleLineBreaks() { ToggleFlag(EditorFlag::ShowLineBreaks); }
    void ToggleLineNumbers() { ToggleFlag(EditorFlag::ShowLineNumbers); }
    void ToggleRuler() { ToggleFlag(EditorFlag::ShowRuler); }
    void ToggleReadOnly() { ToggleFlag(EditorFlag::ReadOnly); }
    void ToggleWordWrap() { SetWordWrap(!WordWrap()); }
    // Word wrap at the window's edge; it stays on across new, open and save.
    void SetWordWrap(bool on);
    bool WordWrap() const { return !m_editor->Flag(EditorFlag::WrapOff); }
    void GoToMatchingWord() { m_editor->GoToMatchingWord(); }
    void NextBookmark() { JumpToBookmark(true); }
    void PreviousBookmark() { JumpToBookmark(false); }
    void ClearBookmarks() { m_editor->ClearBookmarks(); }

    // ---- state, for tests and the build commands ----
    EditorProxy& Editor() { return *m_editor; }
    const QString& CurrentPath() const { return m_currentPath; }
    QMenu* EditMenu() const { return m_editMenu; }
    QMenu* ViewMenu() const { return m_viewMenu; }
    // The tool bar's entries by button index (separators included, as separator actions).
    QAction* ToolBarEntry(int index) const { return m_toolBarEntries.at(index); }
    QToolBar* ToolBar() const { return m_toolBar; }
    QLabel* StatusPanel(int index) const { return m_statusPanels.at(index); }
    // The Replace window while it is open, else null.
    ReplaceDialog* ReplaceWindow() const;
    BuildCommands& Build() { return *m_build; }
    // Printing and the preview (tests send the pages to a PDF file instead of a printer).
    platform::QtPrintService& Printing() { return *m_printing; }
    QAction* WordWrapItem() const { return m_wordWrapItem; }
    // A passing remark in the status bar's first panel, until the caret next moves.
    void ShowStatusMessage(const QString& text);
    // Refreshes the status bar and the tool-bar enables (what CaretMoved does).
    void UpdateStatus();

    // ---- remembered between runs (main_window_settings.cpp) ----
    // Opens an entry of the 最近打开的文件 menu after asking about unsaved changes; a file that
    // is gone is reported and leaves the list.
    void OpenRecentFile(const QString& path);
    QMenu* RecentFilesMenu() const { return m_recentMenu; }
    const QStringList& RecentFilePaths() const { return m_recentFiles.Paths(); }
    // The folder of the file last opened, saved or chosen in a file dialog; empty before any.
    const QString& LastFolder() const { return m_lastFolder; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void ConnectEditorEvents();
    void UpdateTitle();
    void UpdateEditMenuStates();
    void EnableEditMenu();
    void UpdateViewMenuChecks();
    static int StatusPanelWidth(int index, const QLabel& panel);
    // Records the wrap choice where new, open and save find it; wraps nothing by itself.
    void ChooseWordWrap(bool on);
    void ReportNotFoundByRepeat();
    void ReportCharactersLost(int count);
    void ShowContextMenu();
    // Shows the reason a file could not be opened.
    void ReportOpenFailure(const QString& path);
    void WarnAboutLostCharacters(const QString& path);
    // Before saving over the file a lossy document came from: the user must agree.
    bool ConfirmLossySave(const QString& path);
    // Reads the settings file: window placement, font, 查看 toggles, last folder, recent files.
    void RestoreSettings();
    // Writes them back (when the window closes).
    void StoreSettings();
    // A file was opened or saved: first in the recent list, its folder the last one.
    void RememberFile(const QString& path);
    void RememberFolderOf(const QString& path);
    void RebuildRecentMenu();
    // Where the open and save dialogs start.
    QString OpenDialogStart() const;
    QString SaveDialogStart(const QString& title) const;
    QAction* AddCommand(QMenu* menu, const QString& caption, const QString& keys,
                        void (MainWindow::*command)());

    AppGlobals& m_globals;
    UserDialogs& m_dialogs;
    std::unique_ptr<EditorProxy> m_editor;
    std::unique_ptr<BuildCommands> m_build;
    std::unique_ptr<platform::QtPrintService> m_printing;
    QString m_currentPath;
    // The file a document that lost characters on loading came from; saving over it asks.
    QString m_lossySourcePath;
    QMenu* m_editMenu = nullptr;
    QMenu* m_viewMenu = nullptr;
    // Edit items grayed by state, in menu order: undo, redo, cut, copy, paste.
    std::array<QAction*, 5> m_editStateItems{};
    // View items checked by state: whitespace, line breaks, line numbers, ruler, read-only.
    std::array<QAction*, 5> m_viewCheckItems{};
    QAction* m_wordWrapItem = nullptr;
    // The user's wrap choice: a loaded file arrives unwrapped and gets it again.
    bool m_wordWrap = false;
    // Where the caret was when the first panel's remark was shown.
    EditorPos m_statusMessageCaret;
    QToolBar* m_toolBar = nullptr;
    std::array<QAction*, kToolBarEntries> m_toolBarEntries{};
    std::array<QLabel*, kStatusPanels> m_statusPanels{};
    QPointer<ReplaceDialog> m_replaceDialog;
    QMenu* m_recentMenu = nullptr;
    RecentFiles m_recentFiles;
    QString m_lastFolder;
};

}  // namespace app
