// What the application logic asks of the shell around it: the main window's caption, menu
// items, tool bar and status bar, the Find, Replace and About windows, and the few things only
// the window system knows (fonts installed, screens, the documents folder).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/logic/commands.h"
#include "app/logic/settings_store.h"
#include "platform/font.h"

namespace app {

// The status bar's five panels, left to right.
enum StatusPanel { kRemarkPanel = 0, kLinePanel, kColumnPanel, kLengthPanel, kModePanel };
inline constexpr int kStatusPanels = 5;

// Texts are UTF-8.
class AppShell {
public:
    virtual ~AppShell() = default;

    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetStatusText(StatusPanel panel, const std::string& text) = 0;
    virtual void SetMenuItemEnabled(Command command, bool enabled) = 0;
    virtual void SetMenuItemChecked(Command command, bool checked) = 0;
    virtual void SetToolButtonEnabled(Command command, bool enabled) = 0;
    // The 最近打开的文件 submenu: entry i runs kFirstRecentFileId + i; empty greys the menu.
    virtual void SetRecentFiles(const std::vector<std::string>& paths) = 0;

    // The modal Find window, seeded with `seed`; its button calls SearchWindows::Find.
    virtual void ShowFindWindow(const std::string& seed) = 0;
    // The modeless Replace window, opened or raised and seeded anew; its buttons call
    // SearchWindows' FindNext, Replace and ReplaceAll.
    virtual void ShowReplaceWindow(const std::string& seed, bool inSelection) = 0;
    // Closes the Replace window when it is open (the main window is closing).
    virtual void CloseReplaceWindow() = 0;
    virtual void ShowAboutWindow() = 0;
    // The 编辑 menu as a context menu: at a screen point, or at the mouse when none is given.
    virtual void ShowContextMenu(std::optional<std::pair<int, int>> screenPoint) = 0;
    // Closes the main window as its close box does (which asks QueryClose first).
    virtual void CloseMainWindow() = 0;

    // Whether the window system can show the font as stored (its face is installed).
    virtual bool IsFontAvailable(const platform::LogFont& font) = 0;
    // Where a file dialog starts when nothing better is known: documents, else home.
    virtual std::string DocumentsFolder() = 0;
    // The editor could not wrap yet (it has no width before the window is laid out): wrap it
    // once it has been sized.
    virtual void WrapWhenSized() = 0;
    // The window's normal place (its restored one while maximized), and putting it back when
    // it is reachable on the screens; an unreachable one is left alone.
    virtual WindowPlacement Placement() = 0;
    virtual void RestorePlacement(const WindowPlacement& placement) = 0;
};

}  // namespace app
