// The main window's menu bar as data.
#include "app/logic/main_menu.h"

namespace app {
namespace {

using Kind = MenuItem::Kind;

// Every caption and hot key here is a string literal with static storage, so the item's const
// char* fields stay valid.
MenuItem Item(const char* caption, const char* keys, Command command) {
    MenuItem item;
    item.caption = caption;
    item.keys = keys;
    item.command = command;
    return item;
}

// A checkable item, whose tick the shell sets through SetMenuItemChecked, as SetBytesMarginShown
// does for ToggleBytesMargin.
MenuItem Check(const char* caption, const char* keys, Command command) {
    MenuItem item = Item(caption, keys, command);
    item.checkable = true;
    return item;
}

// Only the kind is set; caption, keys and command keep their defaults.
MenuItem Separator() {
    MenuItem item;
    item.kind = Kind::Separator;
    return item;
}

// `states` is given only to the 编辑 and 查看 menus, so the shell can show the editor's state in their
// items while they are open.
MenuItem Submenu(const char* caption, std::vector<MenuItem> items,
                 std::optional<Menu> states = std::nullopt) {
    MenuItem item;
    item.kind = Kind::Submenu;
    item.caption = caption;
    item.items = std::move(items);
    item.states = states;
    return item;
}

// It has no items of its own; the shell fills it from SetRecentFiles.
MenuItem RecentFilesMenu(const char* caption) {
    MenuItem item;
    item.kind = Kind::RecentFiles;
    item.caption = caption;
    return item;
}

// Top-level menus come left to right. An empty `keys` string means the item has no hot key.
std::vector<MenuItem> BuildMainMenu() {
    return {
        Submenu("&F.文件",
                {Item("&N.新建", "Ctrl+N", Command::New), Item("&O.打开", "Ctrl+O", Command::Open),
                 // Beside 新建 and 打开: it too starts a new document.
                 Item("&I.从置入代码导入…", "", Command::ImportStatements), Separator(),
                 Item("&S.保存", "Ctrl+S", Command::Save), Item("&A.另存为", "", Command::SaveAs),
                 Separator(), Item("&V.打印预览", "", Command::PrintPreview),
                 Item("&P.打印", "Ctrl+P", Command::Print), Separator(),
                 RecentFilesMenu("&R.最近打开的文件"), Separator(),
                 Item("&E.退出", "", Command::Exit)}),
        Submenu(
            "&E.编辑",
            {Item("&U.撤消", "Ctrl+Z", Command::Undo), Item("&R.重做", "Ctrl+Y", Command::Redo),
             Separator(), Item("&T.剪切", "Ctrl+X", Command::Cut),
             Item("&C.复制", "Ctrl+C", Command::Copy), Item("&P.粘贴", "Ctrl+V", Command::Paste),
             Submenu("&D.删除", {Item("&D.删除所选内容", "", Command::DeleteSelection),
                                 Item("&L.删除一行", "", Command::DeleteLine)}),
             Item("&A.全选", "Ctrl+A", Command::SelectAll),
             Submenu("&F.格式", {Item("&T.删除行尾空格", "", Command::TrimTrailingBlanks),
                                 Item("&A.制表符转为空格", "", Command::TabsToSpaces),
                                 Item("&S.空格转为制表符", "", Command::SpacesToTabs)}),
             Submenu("&N.大小写转换", {Item("&U.大写字母", "Ctrl+U", Command::UpperCase),
                                       Item("&L.小写字母", "Ctrl+L", Command::LowerCase),
                                       Item("&I.大小写互换", "Ctrl+K", Command::SwapCase),
                                       Item("&C.词首字母大写", "", Command::CapitaliseWords)})},
            Menu::Edit),
        Submenu("&V.查看",
                {Item("字体", "", Command::Font), Separator(),
                 Check("显示空格和制表符号", "", Command::ToggleWhitespace),
                 Check("显示换行符", "", Command::ToggleLineBreaks), Separator(),
                 Check("显示行号条", "", Command::ToggleLineNumbers),
                 Check("显示标尺栏", "", Command::ToggleRuler), Separator(),
                 Check("只读模式", "", Command::ToggleReadOnly),
                 // After the items whose positions the menu states are known by.
                 Separator(), Check("自动换行", "Alt+Z", Command::ToggleWordWrap),
                 Check("显示机器码", "Alt+M", Command::ToggleBytesMargin)},
                Menu::View),
        Submenu("&S.搜索",
                {Item("查找", "Ctrl+F", Command::Find), Item("查找下一个", "F3", Command::FindNext),
                 Item("查找上一个", "Shift+F3", Command::FindPrevious), Separator(),
                 Item("替换", "Ctrl+H", Command::Replace), Separator(),
                 Item("定位", "Ctrl+G", Command::GoToLine),
                 Item("下一个配对标识符", "", Command::GoToMatchingWord), Separator(),
                 Item("切换书签", "Ctrl+F2", Command::ToggleBookmark),
                 Item("下一个书签", "F2", Command::NextBookmark),
                 Item("上一个书签", "Shift+F2", Command::PreviousBookmark),
                 Item("清除全部书签", "", Command::ClearBookmarks)}),
        Submenu("&C.编译", {Item("&T.编译为置入代码", "F7", Command::CompileToInlineCode),
                            Item("&B.编译为字节集文件", "Ctrl+F7", Command::CompileToFile),
                            Separator(), Item("&R.试运行…", "F5", Command::TrialRun)}),
        Submenu("&H.帮助", {Item("&A.关于", "", Command::About)}),
    };
}

}  // namespace

// The function-local static is built on the first call, and C++ makes that initialisation happen
// once even across threads. The reference stays valid until the program ends.
const std::vector<MenuItem>& MainMenu() {
    static const std::vector<MenuItem> menu = BuildMainMenu();
    return menu;
}

}  // namespace app
