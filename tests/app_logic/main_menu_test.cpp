// The menu table every shell builds its menu bar and hot keys from: each command reachable
// once, hot keys that do not collide and that a shell can read, mnemonics unique in a menu.
#include "app/logic/main_menu.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace logictest {
namespace {

using app::Command;
using app::MenuItem;

// Collect walks one menu level and recurses into submenus. The mnemonic set is local to the call,
// so a letter must be unique within one menu but may recur in a submenu. Each Command item adds
// one to its count in `commands`. Each non-empty hot key must be new in `keys`, which maps it to
// the caption that claimed it first. `path` only feeds the failure trace.
void Collect(const std::vector<MenuItem>& items, std::map<Command, int>& commands,
             std::map<std::string, std::string>& keys, const std::string& path) {
    std::set<char> mnemonics;
    for (const MenuItem& item : items) {
        const std::string caption = item.caption;
        SCOPED_TRACE(path + " > " + caption);
        // The mnemonic is the character after the first '&', e.g. 'F' in "&F.文件". The assert stops
        // a caption that ends in '&' from being read past its end.
        const size_t amp = caption.find('&');
        if (amp != std::string::npos) {
            ASSERT_LT(amp + 1, caption.size());
            EXPECT_TRUE(mnemonics.insert(caption[amp + 1]).second) << "mnemonic used twice";
        }
        if (item.kind == MenuItem::Kind::Submenu) {
            Collect(item.items, commands, keys, path + " > " + caption);
        } else if (item.kind == MenuItem::Kind::Command) {
            ++commands[item.command];
            // `keys` is a C string here, and an empty one means the item has no hot key, so it is
            // neither collected nor checked.
            if (*item.keys != '\0') {
                // emplace keeps the first caption on a clash, so the failure names both the new
                // item and the one already bound to that key.
                const auto [where, added] = keys.emplace(item.keys, caption);
                EXPECT_TRUE(added) << item.keys << " also runs " << where->second;
            }
        }
    }
}

// "Ctrl+Shift+F3": known modifiers in that order, then a letter, a digit or F1 to F12.
bool IsReadableHotKey(const std::string& keys) {
    std::string rest = keys;
    // Modifiers are stripped only in the order Ctrl, Shift, Alt, each at most once. "Shift+Ctrl+A"
    // is left as "Ctrl+A", whose first character is not 'F', so it is rejected.
    for (const char* modifier : {"Ctrl+", "Shift+", "Alt+"}) {
        if (rest.rfind(modifier, 0) == 0) rest = rest.substr(std::string(modifier).size());
    }
    // A single remaining character must be an uppercase letter or a digit.
    if (rest.size() == 1)
        return (rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= '0' && rest[0] <= '9');
    if (rest.size() < 2 || rest[0] != 'F') return false;
    // Printing the number back rejects padding and trailing text: "F05" parses to 5, but "5"
    // differs from "05".
    const int number = std::stoi(rest.substr(1));
    return number >= 1 && number <= 12 && std::to_string(number) == rest.substr(1);
}

TEST(MainMenu, EveryCommandIsReachableOnceAndHotKeysNeverCollide) {
    std::map<Command, int> commands;
    std::map<std::string, std::string> keys;
    Collect(app::MainMenu(), commands, keys, "menu bar");
    // Every id from New to kLastCommand is looked up through operator[], so a command missing from
    // the menu counts 0 and one listed twice counts 2.
    for (int id = static_cast<int>(Command::New); id <= static_cast<int>(app::kLastCommand); ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(commands[static_cast<Command>(id)], 1);
    }
    for (const auto& [hotKey, caption] : keys) {
        SCOPED_TRACE(caption);
        EXPECT_TRUE(IsReadableHotKey(hotKey)) << hotKey;
    }
    // at() throws when a key is unbound, which fails the test instead of comparing with an empty
    // caption.
    EXPECT_EQ(keys.at("F7"), "&T.编译为置入代码");
    EXPECT_EQ(keys.at("Ctrl+F7"), "&B.编译为字节集文件");
    EXPECT_EQ(keys.at("Alt+Z"), "自动换行");
    EXPECT_EQ(keys.at("Alt+M"), "显示机器码");
    EXPECT_EQ(keys.at("F5"), "&R.试运行…");
}

TEST(MainMenu, TheStateMenusAndTheRecentFilesHaveTheirPlaces) {
    const std::vector<MenuItem>& menu = app::MainMenu();
    std::vector<std::string> top;
    for (const MenuItem& item : menu) top.push_back(item.caption);
    EXPECT_EQ(top, (std::vector<std::string>{"&F.文件", "&E.编辑", "&V.查看", "&S.搜索", "&C.编译",
                                             "&H.帮助"}));
    EXPECT_EQ(menu[1].states, app::Menu::Edit);
    EXPECT_EQ(menu[2].states, app::Menu::View);
    int recentMenus = 0;
    for (const MenuItem& item : menu[0].items)
        recentMenus += item.kind == MenuItem::Kind::RecentFiles;
    EXPECT_EQ(recentMenus, 1);
    // Only the 查看 toggles carry check marks.
    std::set<Command> checkable;
    for (const MenuItem& item : menu[2].items) {
        if (item.checkable) checkable.insert(item.command);
    }
    EXPECT_EQ(checkable, (std::set<Command>{Command::ToggleWhitespace, Command::ToggleLineBreaks,
                                            Command::ToggleLineNumbers, Command::ToggleRuler,
                                            Command::ToggleReadOnly, Command::ToggleWordWrap,
                                            Command::ToggleBytesMargin}));
    // Every tool-bar button runs a command the menus offer too.
    std::map<Command, int> commands;
    std::map<std::string, std::string> keys;
    // Fresh maps make these counts independent of the other test.
    Collect(menu, commands, keys, "menu bar");
    for (const app::ToolBarEntry& entry : app::kToolBar) {
        // Entries with a null tip are skipped and need not match any menu command.
        if (entry.tip != nullptr) {
            EXPECT_EQ(commands[entry.command], 1) << entry.tip;
        }
    }
}

}  // namespace
}  // namespace logictest
