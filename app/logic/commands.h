// Every command of the main window's menus, hot keys and tool bar, by one number that both
// shells use (a Win32 shell can take it for the menu item's id), and the tool bar's entries.
#pragma once

#include <array>

namespace app {

// Numbered from 100: ids below are the dialogs' own (IDOK, IDCANCEL, ...).
enum class Command {
    New = 100,
    Open,
    Save,
    SaveAs,
    PrintPreview,
    Print,
    Exit,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    DeleteSelection,
    DeleteLine,
    SelectAll,
    TrimTrailingBlanks,
    TabsToSpaces,
    SpacesToTabs,
    UpperCase,
    LowerCase,
    SwapCase,
    CapitaliseWords,
    Font,
    ToggleWhitespace,
    ToggleLineBreaks,
    ToggleLineNumbers,
    ToggleRuler,
    ToggleReadOnly,
    ToggleWordWrap,
    Find,
    FindNext,
    FindPrevious,
    Replace,
    GoToLine,
    GoToMatchingWord,
    ToggleBookmark,
    NextBookmark,
    PreviousBookmark,
    ClearBookmarks,
    CompileToInlineCode,
    CompileToFile,
    ImportStatements,
    TrialRun,
    About,
    ToggleBytesMargin,  // the last: RunMenuId takes the numbers from New to here
};

inline constexpr Command kLastCommand = Command::ToggleBytesMargin;

// The first of the 最近打开的文件 entries; entry i (from 0) is this plus i.
inline constexpr int kFirstRecentFileId = 200;

// The menus whose items show the editor's state while they are open.
enum class Menu { Edit, View };

// One tool-bar entry by button index; a null tip is a separator. `image` indexes the shell's
// picture strip.
struct ToolBarEntry {
    const char* tip;  // UTF-8
    int image;
    Command command;
};

inline constexpr int kToolBarEntries = 24;

inline constexpr std::array<ToolBarEntry, kToolBarEntries> kToolBar = {{
    {"新建", 0, Command::New},
    {"打开", 1, Command::Open},
    {"保存", 2, Command::Save},
    {nullptr, 0, Command::New},
    {"打印预览", 5, Command::PrintPreview},
    {"打印", 4, Command::Print},
    {nullptr, 0, Command::New},
    {"剪切", 7, Command::Cut},
    {"粘贴", 8, Command::Paste},  // paste comes before copy on this tool bar
    {"复制", 9, Command::Copy},
    {"删除", 10, Command::DeleteSelection},
    {nullptr, 0, Command::New},
    {"撤消", 11, Command::Undo},
    {"重做", 12, Command::Redo},
    {nullptr, 0, Command::New},
    {"查找", 13, Command::Find},
    {"替换", 15, Command::Replace},
    {"到指定行", 64, Command::GoToLine},
    {nullptr, 0, Command::New},
    {"编译成置入代码", 102, Command::CompileToInlineCode},
    {"编译成二进制文件", 24, Command::CompileToFile},
    {"试运行", 103, Command::TrialRun},
    {nullptr, 0, Command::New},
    {"帮助", 21, Command::About},
}};

}  // namespace app
