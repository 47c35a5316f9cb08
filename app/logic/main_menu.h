// The main window's menu bar as data, for every shell: captions with their mnemonics, hot keys
// and the command each item runs.
#pragma once

#include <optional>
#include <vector>

#include "app/logic/commands.h"

namespace app {

struct MenuItem {
    enum class Kind { Command, Separator, Submenu, RecentFiles };
    Kind kind = Kind::Command;
    const char* caption = "";  // UTF-8, "&" before the mnemonic
    // The hot key as "Ctrl+Shift+F3": modifiers Ctrl, Shift, Alt, then one key ("A".."Z", "F1"..
    // "F12"); empty for none.
    const char* keys = "";
    Command command = Command::New;
    bool checkable = false;
    // A top-level menu whose items show the editor's state while it is open.
    std::optional<Menu> states;
    std::vector<MenuItem> items;  // a submenu's or top-level menu's items
};

// The top-level menus, left to right. The 最近打开的文件 submenu is a RecentFiles item: the
// shell fills it from SetRecentFiles.
const std::vector<MenuItem>& MainMenu();

}  // namespace app
