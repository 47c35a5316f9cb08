// The shared logic's menu, tool-bar and status-bar states from the editor's state, the passing
// remarks of the first panel, and the context menu's place.
#include "app/logic/editor_text.h"
#include "platform/headless/headless_clipboard.h"
#include "platform/keys.h"
#include "tests/app_logic/logic_fixture.h"

namespace logictest {
namespace {

using app::Command;
using app::EditorFlag;

// The order of these items matches the expected array built in the loop, so index i pairs each
// command with its flag in EditState.
constexpr Command kEditStateItems[] = {Command::Undo, Command::Redo, Command::Cut, Command::Copy,
                                       Command::Paste};

// Each state's act runs on the same fixture as the ones before it, so a row's flags describe the
// effect of all earlier acts together.
struct EditState {
    const char* name;
    std::function<void(Logic&)> act;
    bool undo, redo, cut, copy, paste;
};

// While the 编辑 menu is open its items show what the editor can do; the tool bar always
// does; a closed menu leaves every item live for the hot keys.
TEST_F(Logic, EditItemsAndToolButtonsFollowTheEditorsState) {
    // The acts build on one another: "copied" keeps the selection from "selected", so cut and copy
    // stay on and paste turns on. "undone" takes back the typing, so undo goes off, redo comes on
    // and the selection is gone, while the clipboard still allows paste.
    const EditState states[] = {
        {"fresh", [](Logic&) {}, false, false, false, false, false},
        {"typed", [](Logic& t) { t.Type("abc"); }, true, false, false, false, false},
        {"selected", [](Logic& t) { t.Editor().SelectRange(0, 0, 0, 2); }, true, false, true, true,
         false},
        {"copied", [](Logic& t) { t.Editor().Copy(false); }, true, false, true, true, true},
        {"undone", [](Logic& t) { t.Editor().Undo(); }, false, true, false, false, true},
    };
    // The clipboard starts empty, so paste is off in the first three rows whatever the host held
    // before.
    host->Clipboard().Empty();
    for (const EditState& state : states) {
        SCOPED_TRACE(state.name);
        state.act(*this);
        // The state is refreshed from the editor after each act, as a caret event would refresh
        // it, before the menu reads it.
        logic->UpdateStatus();
        logic->MenuOpening(app::Menu::Edit);
        const bool expected[] = {state.undo, state.redo, state.cut, state.copy, state.paste};
        for (size_t i = 0; i < std::size(kEditStateItems); ++i) {
            // While the menu is open, the menu item and the tool button must agree with each other
            // and with the row.
            EXPECT_EQ(shell.menuEnabled[kEditStateItems[i]], expected[i]) << i;
            EXPECT_EQ(shell.toolEnabled[kEditStateItems[i]], expected[i]) << i;
        }
        logic->MenuClosed(app::Menu::Edit);
        // This is checked again in every round, so re-enabling on close holds whatever state the
        // editor is in.
        for (const Command item : kEditStateItems) EXPECT_TRUE(shell.menuEnabled[item]);
    }
}

TEST_F(Logic, ViewItemsAreCheckedFromTheLiveFlags) {
    const std::pair<Command, EditorFlag> toggles[] = {
        {Command::ToggleWhitespace, EditorFlag::ShowWhitespace},
        {Command::ToggleLineBreaks, EditorFlag::ShowLineBreaks},
        {Command::ToggleLineNumbers, EditorFlag::ShowLineNumbers},
        {Command::ToggleRuler, EditorFlag::ShowRuler},
        {Command::ToggleReadOnly, EditorFlag::ReadOnly},
    };
    // Each toggle runs twice, so its flag ends where it started and cannot affect the later
    // toggles, ReadOnly included.
    for (const auto& [command, flag] : toggles) {
        SCOPED_TRACE(static_cast<int>(command));
        // The starting value is read from the editor, not assumed, so the test holds for any
        // default the fixture sets.
        const bool before = Editor().Flag(flag);
        logic->Run(command);
        EXPECT_EQ(Editor().Flag(flag), !before);
        logic->MenuOpening(app::Menu::View);
        EXPECT_EQ(shell.menuChecked[command], !before);
        logic->Run(command);
        logic->MenuOpening(app::Menu::View);
        EXPECT_EQ(shell.menuChecked[command], before);
    }
    // The wrap mark reads the editor, not only the last choice.
    Editor().SetFlag(EditorFlag::WrapOff, false);
    logic->MenuOpening(app::Menu::View);
    EXPECT_TRUE(shell.menuChecked[Command::ToggleWordWrap]);
}

TEST_F(Logic, StatusPanelsShowCaretLengthAndMode) {
    // Before any typing, line and column start at 0, and the mode shows insert alone.
    EXPECT_EQ(shell.statusTexts[app::kLinePanel], "行:0");
    EXPECT_EQ(shell.statusTexts[app::kColumnPanel], "列:0");
    EXPECT_EQ(shell.statusTexts[app::kLengthPanel], "文件长度:0");
    EXPECT_EQ(shell.statusTexts[app::kModePanel], "插入");
    // The caret's moves reach the panels through the editor's event.
    Type("mov eax, 1");
    host->PressKey(unit, platform::VK_RETURN);
    Type("nop");
    EXPECT_EQ(shell.statusTexts[app::kLinePanel], "行:1");
    EXPECT_EQ(shell.statusTexts[app::kColumnPanel], "列:3");
    // The length follows each key at once, though the caret moves before the text is counted.
    const auto lengthShown = [&] {
        return shell.statusTexts[app::kLengthPanel] ==
               "文件长度:" + std::to_string(Editor().GetTextLength());
    };
    EXPECT_TRUE(lengthShown()) << shell.statusTexts[app::kLengthPanel];
    host->PressKey(unit, platform::VK_BACK);
    EXPECT_TRUE(lengthShown()) << shell.statusTexts[app::kLengthPanel];
    Type("p");
    Editor().GoToPosition(0, 4);
    EXPECT_EQ(shell.statusTexts[app::kLinePanel], "行:0");
    EXPECT_EQ(shell.statusTexts[app::kColumnPanel], "列:4");
    // The length is the editor's own count, whatever it makes of the line break.
    EXPECT_EQ(shell.statusTexts[app::kLengthPanel],
              "文件长度:" + std::to_string(Editor().GetTextLength()));
    // The text holds "mov eax, 1" (10 characters) and "nop" (3), since the backspace and the
    // retyped "p" cancel out, plus at least one character of line break, so at least 14.
    EXPECT_GE(Editor().GetTextLength(), 14);
    // Overwrite is set on the editor directly and read-only through the command. The mode panel
    // joins both with two spaces, and the logic's own getter must return the same text.
    Editor().SetFlag(EditorFlag::OverwriteMode, true);
    logic->Run(Command::ToggleReadOnly);
    EXPECT_EQ(shell.statusTexts[app::kModePanel], "覆盖  只读");
    EXPECT_EQ(logic->StatusText(app::kModePanel), "覆盖  只读");
}

// F3 and Shift+F3 that find nothing beep and say so until the caret moves.
TEST_F(Logic, ARepeatedSearchThatFindsNothingLeavesARemarkUntilTheCaretMoves) {
    Type("mov eax, 1");
    // "ebx" does not occur in "mov eax, 1", so the search fails in both directions.
    findOptions = {"ebx", app::kFindDown, false, false};
    for (const Command command : {Command::FindNext, Command::FindPrevious}) {
        SCOPED_TRACE(static_cast<int>(command));
        dialogs.ClearRecords();
        logic->Run(command);
        EXPECT_EQ(dialogs.Beeps(), 1);
        EXPECT_TRUE(dialogs.Messages().empty());
        EXPECT_EQ(shell.statusTexts[app::kRemarkPanel], "搜索字符串未找到!");
        logic->UpdateStatus();  // a caret event at the same place keeps it
        EXPECT_EQ(shell.statusTexts[app::kRemarkPanel], "搜索字符串未找到!");
        // The two rounds move to different columns (2, then 4), so each round's move is to a new
        // place and the remark clears.
        Editor().GoToPosition(0, command == Command::FindNext ? 2 : 4);
        logic->UpdateStatus();
        EXPECT_EQ(shell.statusTexts[app::kRemarkPanel], "");
    }
    // Found: no beep, no remark; nothing to repeat: nothing at all.
    findOptions.text = "eax";
    dialogs.ClearRecords();
    logic->Run(Command::FindNext);
    EXPECT_EQ(dialogs.Beeps(), 0);
    EXPECT_EQ(Selection(), (app::EditorRange{{0, 4}, {0, 7}}));
    // With no text to search for, FindPrevious does nothing, not even a beep.
    findOptions.text.clear();
    logic->Run(Command::FindPrevious);
    EXPECT_EQ(dialogs.Beeps(), 0);
}

TEST_F(Logic, CharactersLostInAPasteAreCountedInTheRemarkPanel) {
    // Hangul, which the code page lacks, pasted from another program as UTF-16.
    host->Clipboard().SetTextAsOtherProgram(app::EditorTextFromUtf8("\xED\x95\x9C\xEA\xB8\x80"), 2);
    logic->Run(Command::Paste);
    EXPECT_EQ(shell.statusTexts[app::kRemarkPanel],
              "有 2 个字符无法用当前代码页（" + app::CodePageName() + "）表示，已变成“?”。");
}

TEST_F(Logic, TheContextMenuOpensWhereTheEditorAsked) {
    Type("mov eax, 1");
    // A right-button press and release inside the editor makes exactly one context-menu request to
    // the shell.
    host->RightDown(unit, 30, 5);
    host->RightUp(unit, 30, 5);
    ASSERT_EQ(shell.contextMenus.size(), 1u);
    int x = 0;
    int y = 0;
    // The expected point comes from the editor itself, so the test does not depend on how
    // coordinates map to the screen.
    ASSERT_TRUE(Editor().ContextMenuScreenPoint(x, y));
    EXPECT_EQ(shell.contextMenus[0], std::make_optional(std::make_pair(x, y)));
}

TEST_F(Logic, EditCommandsDeleteTheLineOrSelectionAndSelectAll) {
    struct Case {
        const char* name;
        Command command;
        std::string text;
        app::EditorPos caret;
        std::string after;
    };
    const Case cases[] = {
        {"middle line", Command::DeleteLine, "a\r\nb\r\nc", {1, 0}, "a\r\nc"},
        {"last line", Command::DeleteLine, "a\r\nb", {1, 1}, "a"},
        {"only line", Command::DeleteLine, "abc", {0, 1}, ""},
        {"selection", Command::DeleteSelection, "abcdef", {0, 0}, "adef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor().SetText(c.text);
        Editor().GoToPosition(c.caret.line, c.caret.column);
        // Only the DeleteSelection case gets a selection; the line cases act on the caret's line.
        if (c.command == Command::DeleteSelection) Editor().SelectRange(0, 1, 0, 3);
        logic->Run(c.command);
        EXPECT_EQ(Editor().GetText(), c.after);
    }
    Editor().SetText("one\r\ntwo");
    logic->Run(Command::SelectAll);
    EXPECT_EQ(Editor().GetSelectedText(), "one\r\ntwo");
}

TEST_F(Logic, GoToLineAndBookmarksMoveTheCaret) {
    Editor().SetText("a\r\nb\r\nc\r\nd");
    dialogs.QueueInteger(2);
    logic->Run(Command::GoToLine);
    EXPECT_EQ(Caret().line, 2);
    ASSERT_EQ(dialogs.IntegerRequests().size(), 1u);
    EXPECT_EQ(dialogs.IntegerRequests()[0].prompt, "请输入欲跳转到的行号:");
    // A cancelled prompt (no value) leaves the caret where it was.
    dialogs.QueueInteger(std::nullopt);
    logic->Run(Command::GoToLine);
    EXPECT_EQ(Caret().line, 2);

    logic->Run(Command::ToggleBookmark);
    Editor().GoToPosition(0, 0);
    logic->Run(Command::NextBookmark);
    EXPECT_EQ(Caret().line, 2);
    Editor().GoToPosition(3, 0);
    logic->Run(Command::PreviousBookmark);
    EXPECT_EQ(Caret().line, 2);
    logic->Run(Command::ClearBookmarks);
    Editor().GoToPosition(0, 0);
    logic->Run(Command::NextBookmark);
    EXPECT_EQ(Caret().line, 0);
}

TEST_F(Logic, TheFontCommandSeedsTheDialogAndTakesItsChoice) {
    const platform::LogFont before = Editor().Font();
    // A cancelled font dialog is still seeded with the editor's current font and leaves that font
    // unchanged.
    dialogs.QueueFont(std::nullopt);
    logic->Run(Command::Font);
    ASSERT_EQ(dialogs.FontSeeds().size(), 1u);
    EXPECT_EQ(dialogs.FontSeeds()[0], before);
    EXPECT_EQ(Editor().Font(), before);

    platform::LogFont bigger = before;
    // Only the height is changed and checked, so the test shows the dialog's choice reaches the
    // editor without checking the other fields.
    bigger.lfHeight = before.lfHeight - 6;
    dialogs.QueueFont(bigger);
    logic->Run(Command::Font);
    EXPECT_EQ(Editor().Font().lfHeight, bigger.lfHeight);
}

}  // namespace
}  // namespace logictest
