// The Find and Replace windows and the repeat commands, driven as the user drives them.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/find_dialog.h"
#include "app/replace_dialog.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using app::EditorPos;
using app::EditorRange;

struct Search : AppWindow {
    // Opens the Find window, types `text`, picks the options and presses its find button.
    void Find(const QString& text, int direction, bool matchCase = false, bool wholeWord = false) {
        WithModal<app::FindDialog>([this] { window->OpenFind(); },
                                   [&](app::FindDialog& find) {
                                       find.FindTextBox()->setText(text);
                                       find.DirectionBox()->setCurrentIndex(direction);
                                       find.MatchCaseBox()->setChecked(matchCase);
                                       find.WholeWordBox()->setChecked(wholeWord);
                                       find.FindButton()->click();
                                   });
    }
};

TEST_F(Search, FindAllDirectionsFromTheMiddleSelectsTheFirstOccurrence) {
    SetText("mov eax, 1\r\nmov ebx, 2\r\nmov ecx, 3");
    Editor().GoToPosition(1, 5);
    Find("mov", app::kFindAll);
    EXPECT_EQ(Selection(), (EditorRange{{0, 0}, {0, 3}}));
    EXPECT_EQ(globals.findOptions.text, "mov");
    EXPECT_EQ(globals.findOptions.direction, app::kFindAll);
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(Search, FindDownAndUpFromTheCaret) {
    SetText("mov eax, 1\r\nmov ebx, 2\r\nmov ecx, 3");
    Editor().GoToPosition(1, 1);
    Find("mov", app::kFindDown);
    EXPECT_EQ(Selection(), (EditorRange{{2, 0}, {2, 3}}));
    Editor().GoToPosition(1, 1);
    Find("mov", app::kFindUp);
    EXPECT_EQ(Selection(), (EditorRange{{0, 0}, {0, 3}}));
    EXPECT_EQ(globals.findOptions.direction, app::kFindUp);
}

TEST_F(Search, FindWindowWarnsAndStaysOpenWhenNothingIsFound) {
    SetText("mov eax, 1");
    globals.findOptions = {"eax", app::kFindDown, true, true};
    bool stayedOpen = false;
    WithModal<app::FindDialog>([this] { window->OpenFind(); },
                               [&](app::FindDialog& find) {
                                   find.FindTextBox()->setText(QStringLiteral("EBX"));
                                   find.FindButton()->click();
                                   stayedOpen = find.isVisible();
                                   find.FindTextBox()->clear();
                                   find.FindButton()->click();
                               });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("搜索字符串未找到!"));
    EXPECT_EQ(dialogs.Messages()[0].icon, app::MessageIcon::Warning);
    EXPECT_EQ(dialogs.Messages()[1].text, QStringLiteral("请输入要查找的关键字"));
    EXPECT_EQ(dialogs.Messages()[1].icon, app::MessageIcon::Information);
    EXPECT_EQ(globals.findOptions.text, "eax") << "a failed search keeps the options";
}

TEST_F(Search, RepeatCommandsBeforeAnySearchDoNothing) {
    SetText("mov eax, 1");
    Editor().GoToPosition(0, 4);
    window->FindNext();
    window->FindPrevious();
    EXPECT_EQ(Caret(), (EditorPos{0, 4}));
    EXPECT_EQ(Selection(), (EditorRange{{-1, -1}, {-1, -1}}));
    EXPECT_EQ(dialogs.Beeps(), 0);
}

TEST_F(Search, FindNextAndPreviousRepeatTheLastSearchAndBeepAtTheEnd) {
    SetText("ab ab ab");
    Find("ab", app::kFindAll);
    window->FindNext();
    EXPECT_EQ(Selection(), (EditorRange{{0, 3}, {0, 5}}));
    window->FindNext();
    EXPECT_EQ(Selection(), (EditorRange{{0, 6}, {0, 8}}));
    window->FindNext();
    EXPECT_EQ(dialogs.Beeps(), 1);
    EXPECT_EQ(Selection(), (EditorRange{{0, 6}, {0, 8}}));
    window->FindPrevious();
    EXPECT_EQ(Selection(), (EditorRange{{0, 3}, {0, 5}}));
}

TEST_F(Search, FindPreviousStepsOverASelectionThatDiffersOnlyInCase) {
    SetText("abc ABC abc");
    globals.findOptions = {"abc", app::kFindDown, false, false};
    Editor().SelectRange(0, 4, 0, 7);  // "ABC", caret at its end
    window->FindPrevious();
    EXPECT_EQ(Selection(), (EditorRange{{0, 0}, {0, 3}}));
    // With match case the selected match is stepped over too, and "ABC" no longer matches.
    globals.findOptions.matchCase = true;
    Editor().SelectRange(0, 8, 0, 11);
    window->FindPrevious();
    EXPECT_EQ(Selection(), (EditorRange{{0, 0}, {0, 3}}));
}

TEST_F(Search, BothWindowsAreSeededWithTheSelectionElseTheLastFoundText) {
    SetText("mov eax, 1\r\npush ebx");
    globals.findOptions = {"push", app::kFindUp, true, true};
    struct Case {
        const char* name;
        EditorRange selection;
        QString seed;
    };
    const Case cases[] = {
        {"selection", {{0, 4}, {0, 7}}, "eax"},
        {"no selection", {{-1, -1}, {-1, -1}}, "push"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor().SelectRange(c.selection.start.line, c.selection.start.column,
                             c.selection.end.line, c.selection.end.column);
        WithModal<app::FindDialog>([this] { window->OpenFind(); },
                                   [&](app::FindDialog& find) {
                                       EXPECT_EQ(find.FindTextBox()->text(), c.seed);
                                       EXPECT_TRUE(find.MatchCaseBox()->isChecked());
                                       EXPECT_TRUE(find.WholeWordBox()->isChecked());
                                       EXPECT_EQ(find.DirectionBox()->currentIndex(), 2);
                                   });
        window->OpenReplace();
        app::ReplaceDialog* replace = window->ReplaceWindow();
        ASSERT_NE(replace, nullptr);
        EXPECT_EQ(replace->FindTextBox()->text(), c.seed);
        EXPECT_TRUE(replace->MatchCaseBox()->isChecked());
        EXPECT_FALSE(replace->ReplaceButton()->isEnabled());
        replace->CancelButton()->click();
        QApplication::processEvents();
    }
    EXPECT_EQ(window->ReplaceWindow(), nullptr);
}

TEST_F(Search, ReplaceFindsThenReplacesTheMatch) {
    SetText("mov eax, eax");
    window->OpenReplace();
    app::ReplaceDialog* replace = window->ReplaceWindow();
    ASSERT_NE(replace, nullptr);
    replace->FindTextBox()->setText(QStringLiteral("eax"));
    replace->ReplacementBox()->setText(QStringLiteral("ebx"));
    replace->FindNextButton()->click();
    EXPECT_TRUE(replace->ReplaceButton()->isEnabled());
    replace->ReplaceButton()->click();
    EXPECT_EQ(Editor().GetText(), "mov ebx, eax");
    EXPECT_EQ(globals.findOptions.text, "eax");
    replace->FindNextButton()->click();
    replace->ReplaceButton()->click();
    EXPECT_EQ(Editor().GetText(), "mov ebx, ebx");
    replace->FindNextButton()->click();
    EXPECT_FALSE(replace->ReplaceButton()->isEnabled());
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("搜索字符串未找到!"));
}

TEST_F(Search, ReplaceAllWithAnEmptyReplacementDeletesEveryMatch) {
    SetText("nop ; x\r\nnop\r\nret ; nop");
    globals.findOptions = {"old", app::kFindAll, true, false};
    window->OpenReplace();
    app::ReplaceDialog* replace = window->ReplaceWindow();
    ASSERT_NE(replace, nullptr);
    replace->FindTextBox()->setText(QStringLiteral("nop"));
    replace->ReplacementBox()->clear();
    replace->ReplaceAllButton()->click();
    EXPECT_EQ(Editor().GetText(), " ; x\r\n\r\nret ; ");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("全部替换完成!"));
    EXPECT_EQ(dialogs.Messages()[0].icon, app::MessageIcon::Information);
    EXPECT_EQ(globals.findOptions.text, "old") << "replace all keeps the options";

    replace->ReplaceAllButton()->click();
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[1].text, QStringLiteral("搜索字符串未找到!"));
    // Nothing to look for: the button is off.
    replace->FindTextBox()->clear();
    EXPECT_FALSE(replace->ReplaceAllButton()->isEnabled());
    replace->CancelButton()->click();
}

TEST_F(Search, ReplaceAllOnAReadOnlyDocumentReportsNothingFound) {
    SetText("nop nop");
    Editor().SetFlag(app::EditorFlag::ReadOnly, true);
    window->OpenReplace();
    app::ReplaceDialog* replace = window->ReplaceWindow();
    replace->FindTextBox()->setText(QStringLiteral("nop"));
    replace->ReplacementBox()->setText(QStringLiteral("ret"));
    replace->ReplaceAllButton()->click();
    EXPECT_EQ(Editor().GetText(), "nop nop");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("搜索字符串未找到!"));
    replace->CancelButton()->click();
}

TEST_F(Search, ChineseTextIsFoundByWholeCharacters) {
    SetText(app::ToEditorText(QStringLiteral("; 注释 mov\r\n; 中文注释")));
    Find(QStringLiteral("注释"), app::kFindAll);
    EXPECT_EQ(Selection(), (EditorRange{{0, 2}, {0, 6}}));
    window->FindNext();
    EXPECT_EQ(Selection(), (EditorRange{{1, 6}, {1, 10}}));
}

}  // namespace
}  // namespace apptest
