// The shared logic behind the Find and Replace windows: requests as the windows send them
// (UTF-8 as typed), the check that 替换 replaces only a match, replace-all in the selection,
// the seeds, and what the user is told.
#include "app/logic/search_windows.h"

#include "app/logic/editor_text.h"
#include "tests/app_logic/logic_fixture.h"

namespace logictest {
namespace {

using app::Command;
using app::EditorRange;
using app::SearchRequest;

struct Search : Logic {
    app::SearchWindows& Windows() { return logic->Search(); }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const app::MessageRequest& m : dialogs.Messages()) texts.push_back(m.text);
        return texts;
    }
    static SearchRequest Request(const std::string& text, const std::string& replacement = {},
                                 bool matchCase = false, bool wholeWord = false) {
        SearchRequest request;
        request.text = text;
        request.replacement = replacement;
        request.direction = app::kFindDown;
        request.matchCase = matchCase;
        request.wholeWord = wholeWord;
        return request;
    }
};

// Each 替换 replaces the selected match and selects the next; once none is left the user is
// told, 替换 goes grey, and a further click changes nothing.
TEST_F(Search, ReplaceWalksThroughTheMatchesAndNeverDamagesText) {
    Editor().SetText("mov ecx, ebx\r\nadd ecx, ecx");
    const SearchRequest request = Request("ecx", "edx");
    EXPECT_EQ(Windows().FindNext(request), std::optional(true));
    EXPECT_EQ(Selection(), (EditorRange{{0, 4}, {0, 7}}));
    EXPECT_EQ(Windows().Replace(request), std::optional(true));
    EXPECT_EQ(Editor().GetText(), "mov edx, ebx\r\nadd ecx, ecx");
    EXPECT_EQ(Selection(), (EditorRange{{1, 4}, {1, 7}}));
    EXPECT_EQ(Windows().Replace(request), std::optional(true));
    EXPECT_EQ(Windows().Replace(request), std::optional(false));
    EXPECT_EQ(Editor().GetText(), "mov edx, ebx\r\nadd edx, edx");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"搜索字符串未找到!"});
    EXPECT_EQ(Windows().Replace(request), std::optional(false));
    EXPECT_EQ(Editor().GetText(), "mov edx, ebx\r\nadd edx, edx");
    EXPECT_EQ(findOptions.text, "ecx");
    // One replacement is one undo step.
    Editor().Undo();
    EXPECT_EQ(Editor().GetText(), "mov edx, ebx\r\nadd edx, ecx");
}

// The focus stays in the Replace window, so the editor reports no caret moves; the status bar
// and the tool bar follow each button all the same.
TEST_F(Search, TheStatusBarFollowsTheReplaceWindowsButtons) {
    Editor().SetText("mov ecx, ebx\r\nadd ecx, ecx");
    host->FocusOut(unit);
    unitHost.mainWindowActive = false;
    EXPECT_EQ(Windows().FindNext(Request("ecx", "edx")), std::optional(true));
    EXPECT_EQ(shell.statusTexts[app::kColumnPanel], "列:7");
    EXPECT_FALSE(shell.toolEnabled[Command::Undo]);
    Windows().Replace(Request("ecx", "edx"));
    EXPECT_EQ(shell.statusTexts[app::kLinePanel], "行:1");
    EXPECT_EQ(shell.statusTexts[app::kColumnPanel], "列:7");
    EXPECT_TRUE(shell.toolEnabled[Command::Undo]);
    Editor().GoToPosition(0, 0);
    Windows().ReplaceAll(Request("ecx", "eax"));
    EXPECT_EQ(shell.statusTexts[app::kLengthPanel],
              "文件长度:" + std::to_string(Editor().GetTextLength()));
}

TEST_F(Search, ReplaceChangesTheSelectionOnlyWhenItIsAMatch) {
    struct Case {
        const char* name;
        bool matchCase;
        bool wholeWord;
        EditorRange selection;
        std::string after;
    };
    const Case cases[] = {
        {"exact match", false, false, {{0, 4}, {0, 7}}, "mov ebx, EAX, eaxe"},
        {"other case, case ignored", false, false, {{0, 9}, {0, 12}}, "mov eax, ebx, eaxe"},
        {"other case, case matters", true, false, {{0, 9}, {0, 12}}, "mov eax, EAX, eaxe"},
        {"part of a word, whole words", false, true, {{0, 14}, {0, 17}}, "mov eax, EAX, eaxe"},
        {"not the find text", false, false, {{0, 0}, {0, 3}}, "mov eax, EAX, eaxe"},
        {"caret only", false, false, {{0, 2}, {0, 2}}, "mov eax, EAX, eaxe"},
        {"a match and more", false, false, {{0, 4}, {0, 8}}, "mov eax, EAX, eaxe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor().SetText("mov eax, EAX, eaxe");
        Editor().SelectRange(c.selection.start.line, c.selection.start.column, c.selection.end.line,
                             c.selection.end.column);
        Windows().Replace(Request("eax", "ebx", c.matchCase, c.wholeWord));
        EXPECT_EQ(Editor().GetText(), c.after);
    }
}

TEST_F(Search, ReplaceAllCountsInTheSelectionAndRefusesWithoutAUsableOne) {
    Editor().SetText("mov eax, 1\r\nmov eax, eax\r\nmov eax, 3\r\nmov eax, 4");
    Editor().SelectRange(1, 0, 2, 10);
    EXPECT_TRUE(Windows().SeedInSelection());
    SearchRequest inSelection = Request("eax", "ecx");
    inSelection.inSelection = true;
    Windows().ReplaceAll(inSelection);
    EXPECT_EQ(Editor().GetText(), "mov eax, 1\r\nmov ecx, ecx\r\nmov ecx, 3\r\nmov eax, 4");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"已替换 3 处。"});

    // The whole text: completion, not a count; nothing left: not found.
    dialogs.ClearRecords();
    Windows().ReplaceAll(Request("eax", "edx"));
    EXPECT_EQ(Editor().GetText(), "mov edx, 1\r\nmov ecx, ecx\r\nmov ecx, 3\r\nmov edx, 4");
    Windows().ReplaceAll(Request("eax", "edx"));
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"全部替换完成!", "搜索字符串未找到!"}));

    // In the selection without one, or in a column block: nothing changes.
    const std::string before = Editor().GetText();
    dialogs.ClearRecords();
    Editor().GoToPosition(0, 0);
    Windows().ReplaceAll(inSelection);
    // A column block dragged with Alt held, as the user makes one.
    host->LeftDown(unit, 100, 5, false, false, true);
    host->MouseMove(unit, 140, 40);
    host->LeftUp(unit, 140, 40);
    ASSERT_TRUE(Editor().Flag(app::EditorFlag::ColumnSelection));
    Windows().ReplaceAll(inSelection);
    EXPECT_EQ(Editor().GetText(), before);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"搜索字符串未找到!",
                                        "列选择区域内不能替换，请选定连续的文本。"}));
}

TEST_F(Search, AnEmptyFindTextIsAskedForAndChangesNothing) {
    Editor().SetText("nop");
    EXPECT_EQ(Windows().FindNext(Request("")), std::nullopt);
    EXPECT_EQ(Windows().Replace(Request("", "x")), std::nullopt);
    Windows().ReplaceAll(Request("", "x"));
    EXPECT_FALSE(Windows().Find(Request("")));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>(4, "请输入要查找的关键字"));
    EXPECT_EQ(Editor().GetText(), "nop");
}

// The Find window, opened from the menu, with the user choosing a direction and pressing its
// button; the found text is remembered in the code page for F3.
TEST_F(Search, TheFindWindowSearchesEachWayAndRemembersWhatItFound) {
    Editor().SetText(app::EditorTextFromUtf8("mov eax, 1 ; 注释\r\nmov ebx, 注释\r\n"));
    struct Case {
        const char* name;
        app::EditorPos caret;
        int direction;
        EditorRange found;
    };
    const Case cases[] = {
        {"all, from the top", {1, 0}, app::kFindAll, {{0, 13}, {0, 17}}},
        {"down from the caret", {0, 14}, app::kFindDown, {{1, 9}, {1, 13}}},
        {"up from the caret", {1, 0}, app::kFindUp, {{0, 13}, {0, 17}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor().GoToPosition(c.caret.line, c.caret.column);
        bool found = false;
        shell.inFindWindow = [&](const std::string&) {
            SearchRequest request = Request("注释");
            request.direction = c.direction;
            found = Windows().Find(request);
        };
        logic->Run(Command::Find);
        EXPECT_TRUE(found);
        EXPECT_EQ(Selection(), c.found);
        EXPECT_EQ(findOptions.text, app::EditorTextFromUtf8("注释"));
        EXPECT_EQ(findOptions.direction, c.direction);
    }
    // Not found: the window says so and the options keep the last success.
    shell.inFindWindow = [&](const std::string&) { Windows().Find(Request("ecx")); };
    logic->Run(Command::Find);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"搜索字符串未找到!"});
    EXPECT_EQ(findOptions.text, app::EditorTextFromUtf8("注释"));
}

// Both windows offer a selection within one line, else the last text found; the Replace
// window limits itself to a selection of several lines.
TEST_F(Search, WindowsAreSeededFromASingleLineSelectionElseTheLastSearch) {
    Editor().SetText(app::EditorTextFromUtf8("mov eax, 1 ; 注释\r\nnop"));
    findOptions.text = "last";
    struct Case {
        const char* name;
        EditorRange selection;
        std::string seed;
        bool inSelection;
    };
    const Case cases[] = {
        {"within one line", {{0, 13}, {0, 17}}, "注释", false},
        {"over two lines", {{0, 4}, {1, 1}}, "last", true},
        {"nothing selected", {{1, 1}, {1, 1}}, "last", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor().SelectRange(c.selection.start.line, c.selection.start.column, c.selection.end.line,
                             c.selection.end.column);
        logic->Run(Command::Find);
        logic->Run(Command::Replace);
        ASSERT_FALSE(shell.findSeeds.empty());
        EXPECT_EQ(shell.findSeeds.back(), c.seed);
        ASSERT_FALSE(shell.replaceOpenings.empty());
        EXPECT_EQ(shell.replaceOpenings.back(), std::make_pair(c.seed, c.inSelection));
    }
}

}  // namespace
}  // namespace logictest
