// The main window of the Win32 shell: menu bar, tool bar, the editor unit, status bar; every
// command goes to the shared application logic.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/logic/app_logic.h"
#include "app/logic/app_shell.h"
#include "app/logic/build_commands.h"
#include "app/logic/find_options.h"
#include "app/logic/user_dialogs.h"
#include "platform/win32/windows_api.h"

// These need the types windows.h defines.
#include <commctrl.h>
#include <shellapi.h>

namespace platform {
class PrintService;
}

namespace app {

class Win32EditorUnit;
class Win32LanguageRecord;
class Win32LiveCheckShell;

namespace dlg {
class TrialRunDialog;
}

// The Find, Replace and About windows as the main window opens them; the dialogs' side of
// the shell implements it.
class SearchDialogWindows {
public:
    virtual ~SearchDialogWindows() = default;
    // Modal; its button calls search.Find.
    virtual void ShowFind(HWND owner, SearchWindows& search, const FindOptions& options,
                          const std::string& seed) = 0;
    // Modeless: opened or raised and seeded anew.
    virtual void ShowReplace(HWND owner, SearchWindows& search, const FindOptions& options,
                             const std::string& seed, bool inSelection) = 0;
    virtual void CloseReplace() = 0;
    virtual void ShowAbout(HWND owner) = 0;
};

// The application's globals that outlive the window: created before it, in this order.
struct Win32AppGlobals {
    std::unique_ptr<Win32LanguageRecord> language;
    FindOptions findOptions;
    // The settings file (UTF-8) read when the window opens and written when it closes; empty:
    // nothing is remembered between runs.
    std::string settingsFile;
};

// What the window is made with besides the globals; every part outlives it.
struct Win32WindowParts {
    UserDialogs& dialogs;
    SearchDialogWindows& searchDialogs;
    // The output, result and progress windows, owned by the main window.
    std::function<std::unique_ptr<BuildWindows>(HWND owner)> makeBuildWindows;
};

class Win32MainWindow final : private AppShell {
public:
    static constexpr int kStatusPanels = app::kStatusPanels;

    // Creates the window (hidden), the editor unit, the bars, and starts the logic. The
    // menu, hot keys and pictures come from the program's resources.
    Win32MainWindow(Win32AppGlobals& globals, const Win32WindowParts& parts);
    ~Win32MainWindow() override;
    Win32MainWindow(const Win32MainWindow&) = delete;
    Win32MainWindow& operator=(const Win32MainWindow&) = delete;

    HWND Handle() const { return m_hwnd; }
    // Shows the window the first time: maximized when it was so at the last close.
    void Show(int showCommand);
    // The hot keys, for the message loop.
    HACCEL Accelerators() const { return m_accelerators; }
    // Whether closing the window ends the message loop (the program's window does).
    void SetQuitOnClose(bool quit) { m_quitOnClose = quit; }
    bool IsOpen() const { return m_hwnd != nullptr; }

    AppLogic& Logic() { return *m_logic; }
    EditorProxy& Editor();
    // The editor unit's frame window and the view inside it that takes the keyboard.
    HWND EditorWindow() const;
    HWND EditorView() const;
    HWND ToolBar() const { return m_toolBar; }
    HWND StatusBar() const { return m_statusBar; }
    HMENU MenuBar() const { return GetMenu(m_hwnd); }
    HMENU RecentFilesMenu() const { return m_recentMenu; }
    // The panel's text as shown.
    std::wstring StatusPanelText(int panel) const;
    BuildWindows& Build() { return *m_buildWindows; }
    // The 试运行 window while it is open, else null.
    HWND TrialRunWindow() const;

private:
    // ---- AppShell ----
    void SetTitle(const std::string& title) override;
    void SetStatusText(StatusPanel panel, const std::string& text) override;
    void SetMenuItemEnabled(Command command, bool enabled) override;
    void SetMenuItemChecked(Command command, bool checked) override;
    void SetToolButtonEnabled(Command command, bool enabled) override;
    void SetRecentFiles(const std::vector<std::string>& paths) override;
    void ShowFindWindow(const std::string& seed) override;
    void ShowReplaceWindow(const std::string& seed, bool inSelection) override;
    void CloseReplaceWindow() override;
    void ShowAboutWindow() override;
    void ShowContextMenu(std::optional<std::pair<int, int>> screenPoint) override;
    void CloseMainWindow() override;
    bool IsFontAvailable(const platform::LogFont& font) override;
    std::string DocumentsFolder() override;
    void WrapWhenSized() override;
    WindowPlacement Placement() override;
    void RestorePlacement(const WindowPlacement& placement) override;

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateMainWindow();
    void CreateToolBar();
    void CreateStatusBar();
    void LayOut();
    void MenuPopup(HMENU menu, bool opening);
    void Close();
    void Destroyed();
    void DroppedFiles(HDROP drop);
    void MovedToMonitorOfOtherDpi(const RECT& suggested);
    // The menu bar's top-level menu whose items show the editor's state.
    HMENU TopMenu(Menu menu) const;
    static HMENU FindRecentFilesMenu(HMENU menuBar);
    void ToolTip(NMTBGETINFOTIPW& request) const;
    void SetStatusPanelEdges(int clientWidth);
    int StatusPanelWidth(int panel) const;
    // Opens the modeless 试运行 window, or raises it; closing it ends its session.
    void ShowTrialRunWindow();
    void CloseTrialRunWindow();

    Win32AppGlobals& m_globals;
    Win32WindowParts m_parts;
    std::unique_ptr<platform::PrintService> m_printing;
    HWND m_hwnd = nullptr;
    HWND m_toolBar = nullptr;
    HWND m_statusBar = nullptr;
    HMENU m_recentMenu = nullptr;
    HACCEL m_accelerators = nullptr;
    std::unique_ptr<Win32EditorUnit> m_editor;
    std::unique_ptr<BuildWindows> m_buildWindows;
    // Outlives the logic, whose background check uses it to the end.
    std::unique_ptr<Win32LiveCheckShell> m_liveCheckShell;
    std::unique_ptr<AppLogic> m_logic;
    std::unique_ptr<dlg::TrialRunDialog> m_trialDialog;  // goes before the logic
    bool m_quitOnClose = false;
    bool m_wrapPending = false;
    bool m_startMaximized = false;
};

// One message as the loop handles it: a modeless dialog's (`dialogMessage` true: handled), a
// hot key of the window (its command runs), else translated and dispatched.
void ProcessMessage(const Win32MainWindow& window, MSG& message,
                    const std::function<bool(MSG&)>& dialogMessage);

// Runs the messages of the thread until WM_QUIT: modeless dialogs first (`dialogMessage`
// true: handled), then the window's hot keys. Returns the quit code.
int RunMessageLoop(const Win32MainWindow& window, const std::function<bool(MSG&)>& dialogMessage);

}  // namespace app
