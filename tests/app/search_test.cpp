// The Find and Replace windows and the repeat commands, driven as the user drives them.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/qt/find_dialog.h"
#include "app/qt/replace_dialog.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using app::EditorPos;
using app::EditorRange;

struct Search : AppWindow {
    // Opens the Find window, types `text`, picks the options and presses its find button.
    void Find(const QString& text, int direction, bool matchCase = false, bool wholeWord = false) {
        // The first callable opens the Find window and the second works it; the direction value is
        // given straight to the direction box as its index.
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
    // Stored options in order: text, direction, match case, whole word.
    globals.findOptions = {"eax", app::kFindDown, true, true};
    bool stayedOpen = false;
    WithModal<app::FindDialog>([this] { window->OpenFind(); },
                               [&](app::FindDialog& find) {
                                   find.FindTextBox()->setText(QStringLiteral("EBX"));
                                   find.FindButton()->click();
                                   // Read before the second click, showing the window is still up
                                   // after the warning.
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
    // (-1, -1) on both ends is how Selection() reports that nothing is selected.
    EXPECT_EQ(Selection(), (EditorRange{{-1, -1}, {-1, -1}}));
    EXPECT_EQ(dialogs.Beeps(), 0);
}

// Worked through "ab ab ab": the find selects columns 0 to 2, the repeats move to 3 to 5 and 6 to
// 8, the third repeat has nothing left, beeps and keeps the selection, and Previous steps back to
// 3 to 5.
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

// Case ignored, the selected ABC at columns 4 to 7 is itself a match, and Previous steps over it
// to columns 0 to 3 instead of finding it again.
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
    // The stored options set every box to a non-default value, so the checks below show that each
    // box is seeded from them.
    globals.findOptions = {"push", app::kFindUp, true, true};
    struct Case {
        const char* name;
        EditorRange selection;
        QString seed;
    };
    const Case cases[] = {
        {"selection", {{0, 4}, {0, 7}}, "eax"},
        {"no selection", {{-1, -1}, {-1, -1}}, "push"},
        // No match spans lines: a selection over a line break is no search text.
        {"selection over two lines", {{0, 4}, {1, 4}}, "push"},
        {"whole line with its break", {{0, 0}, {1, 0}}, "push"},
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
        // The Replace window is reached through ReplaceWindow() rather than WithModal; Cancel and
        // an event pass close it, which the check after the loop confirms by finding no window.
        window->OpenReplace();
        app::ReplaceDialog* replace = window->ReplaceWindow();
        ASSERT_NE(replace, nullptr);
        EXPECT_EQ(replace->FindTextBox()->text(), c.seed);
        EXPECT_TRUE(replace->MatchCaseBox()->isChecked());
        // Replace starts disabled even with a seeded find text.
        EXPECT_FALSE(replace->ReplaceButton()->isEnabled());
        replace->CancelButton()->click();
        QApplication::processEvents();
    }
    EXPECT_EQ(window->ReplaceWindow(), nullptr);
}

// Replace tests share one helper that opens the window and types both texts; replace stays null
// until Open runs.
struct ReplaceWindow : Search {
    app::ReplaceDialog* replace = nullptr;
    // Opens the Replace window with these texts typed in.
    void Open(const QString& find, const QString& replacement) {
        window->OpenReplace();
        replace = window->ReplaceWindow();
        ASSERT_NE(replace, nullptr);
        replace->FindTextBox()->setText(find);
        replace->ReplacementBox()->setText(replacement);
    }
    std::vector<QString> MessageTexts() const {
        std::vector<QString> texts;
        for (const QtMessage& m : dialogs.Messages()) texts.push_back(m.text);
        return texts;
    }
};

// Each click replaces the selected match and selects the next one; once none is left the
// window says so, and further clicks change nothing (they used to insert the replacement at
// the caret again and again).
TEST_F(ReplaceWindow, ReplaceWalksThroughTheMatchesAndNeverDamagesText) {
    SetText("mov ecx, ebx\r\nadd ecx, ecx");
    Open("ecx", "edx");
    // Making the Replace window active takes the focus from the editor, which the status bar
    // checks below depend on.
    QApplication::setActiveWindow(replace);  // as on the screen: the window keeps the focus
    replace->FindNextButton()->click();
    EXPECT_EQ(Selection(), (EditorRange{{0, 4}, {0, 7}}));
    EXPECT_TRUE(replace->ReplaceButton()->isEnabled());

    replace->ReplaceButton()->click();
    EXPECT_EQ(Editor().GetText(), "mov edx, ebx\r\nadd ecx, ecx");
    EXPECT_EQ(Selection(), (EditorRange{{1, 4}, {1, 7}})) << "the next match is selected";
    // The status bar follows though the editor does not have the focus.
    EXPECT_EQ(window->StatusPanel(1)->text(), QStringLiteral("行:1"));
    EXPECT_EQ(window->StatusPanel(2)->text(), QStringLiteral("列:7"));
    // Toolbar entry 12 is checked as undo, so the replacement went into the undo history.
    EXPECT_TRUE(window->ToolBarEntry(12)->isEnabled()) << "undo";
    replace->ReplaceButton()->click();
    EXPECT_EQ(Selection(), (EditorRange{{1, 9}, {1, 12}}));
    replace->ReplaceButton()->click();
    EXPECT_EQ(Editor().GetText(), "mov edx, ebx\r\nadd edx, edx");
    EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("搜索字符串未找到!")});
    EXPECT_FALSE(replace->ReplaceButton()->isEnabled());

    // Enabled again by hand (or by a later find), a click without a match changes nothing.
    replace->ReplaceButton()->setEnabled(true);
    replace->ReplaceButton()->click();
    EXPECT_EQ(Editor().GetText(), "mov edx, ebx\r\nadd edx, edx");
    // The find text typed into the Replace window is what the stored options now hold.
    EXPECT_EQ(globals.findOptions.text, "ecx");
}

// What is selected when 替换 is clicked decides whether it is replaced: only a match of the
// find text under the window's options; anything else only moves on to the next match.
TEST_F(ReplaceWindow, ReplaceChangesTheSelectionOnlyWhenItIsAMatch) {
    // Worked through the text "mov eax, EAX, eaxe": eax sits at columns 4 to 7, EAX at 9 to 12 and
    // the eax inside eaxe at 14 to 17; a replaced match is followed by selecting the next one
    // under the same options.
    struct Case {
        const char* name;
        bool matchCase;
        bool wholeWord;
        EditorRange selection;
        std::string after;
        EditorRange selectedAfter;
    };
    // A selectedAfter of (-1, -1) means the selection after the click is not checked.
    const Case cases[] = {
        {"exact match", false, false, {{0, 4}, {0, 7}}, "mov ebx, EAX, eaxe", {{0, 9}, {0, 12}}},
        {"other case, case ignored",
         false,
         false,
         {{0, 9}, {0, 12}},
         "mov eax, ebx, eaxe",
         {{0, 14}, {0, 17}}},
        {"other case, case matters",
         true,
         false,
         {{0, 9}, {0, 12}},
         "mov eax, EAX, eaxe",
         {{0, 14}, {0, 17}}},
        {"part of a word, whole words",
         false,
         true,
         {{0, 14}, {0, 17}},
         "mov eax, EAX, eaxe",
         {{-1, -1}, {-1, -1}}},
        {"not the find text",
         false,
         false,
         {{0, 0}, {0, 3}},
         "mov eax, EAX, eaxe",
         {{0, 4}, {0, 7}}},
        {"caret only", false, false, {{0, 2}, {0, 2}}, "mov eax, EAX, eaxe", {{0, 4}, {0, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText("mov eax, EAX, eaxe");
        Open("eax", "ebx");
        replace->MatchCaseBox()->setChecked(c.matchCase);
        replace->WholeWordBox()->setChecked(c.wholeWord);
        Editor().SelectRange(c.selection.start.line, c.selection.start.column, c.selection.end.line,
                             c.selection.end.column);
        // The button is switched on by hand so the click acts whatever state selecting left it in.
        replace->ReplaceButton()->setEnabled(true);
        replace->ReplaceButton()->click();
        EXPECT_EQ(Editor().GetText(), c.after);
        if (c.selectedAfter.start.line >= 0) {
            EXPECT_EQ(Selection(), c.selectedAfter);
        }
        // Cancelling and processing events closes the window, so each case opens it anew.
        replace->CancelButton()->click();
        QApplication::processEvents();
        // Messages from one case are cleared so they cannot be counted in the next.
        dialogs.ClearRecords();
    }
}

// One Undo restores the whole replaced word, not part of it.
TEST_F(ReplaceWindow, ReplacingOneMatchIsOneUndoStep) {
    SetText("push eax\r\npush eax");
    Open("eax", "ebx");
    replace->FindNextButton()->click();
    replace->ReplaceButton()->click();
    EXPECT_EQ(Editor().GetText(), "push ebx\r\npush eax");
    Editor().Undo();
    EXPECT_EQ(Editor().GetText(), "push eax\r\npush eax");
}

// A selection of several lines checks "仅在选定区域" when the window opens; replace all then
// stays inside it and says how many places it changed.
TEST_F(ReplaceWindow, ReplaceAllInTheSelectionStaysInsideItAndCounts) {
    SetText("mov eax, 1\r\nmov eax, eax\r\nmov eax, 3\r\nmov eax, 4");
    Editor().SelectRange(1, 0, 2, 10);
    Open("eax", "ecx");
    EXPECT_TRUE(replace->InSelectionBox()->isChecked());
    replace->ReplaceAllButton()->click();
    EXPECT_EQ(Editor().GetText(), "mov eax, 1\r\nmov ecx, ecx\r\nmov ecx, 3\r\nmov eax, 4");
    EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("已替换 3 处。")});
    EXPECT_EQ(Selection(), (EditorRange{{1, 0}, {2, 10}})) << "the processed range stays selected";
    replace->CancelButton()->click();
    QApplication::processEvents();

    // A selection within one line leaves the box off: replace all covers the whole text.
    Editor().SelectRange(0, 4, 0, 7);
    Open("eax", "edx");
    EXPECT_FALSE(replace->InSelectionBox()->isChecked());
    replace->ReplaceAllButton()->click();
    EXPECT_EQ(Editor().GetText(), "mov edx, 1\r\nmov ecx, ecx\r\nmov ecx, 3\r\nmov edx, 4");
}

TEST_F(ReplaceWindow, ReplaceAllInASelectionThatIsGoneChangesNothing) {
    SetText("nop\r\nnop");
    Editor().SelectRange(0, 0, 1, 3);
    Open("nop", "ret");
    ASSERT_TRUE(replace->InSelectionBox()->isChecked());
    // The box stays checked, so replace all still looks only inside a selection that no longer
    // exists.
    Editor().GoToPosition(0, 0);  // the user clicked into the text: nothing is selected
    replace->ReplaceAllButton()->click();
    EXPECT_EQ(Editor().GetText(), "nop\r\nnop");
    EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("搜索字符串未找到!")});
}

TEST_F(Search, ReplaceAllWithAnEmptyReplacementDeletesEveryMatch) {
    SetText("nop ; x\r\nnop\r\nret ; nop");
    // Stored options with a different text and match case show that replace all uses the window's
    // own find text and leaves the stored options alone.
    globals.findOptions = {"old", app::kFindAll, true, false};
    window->OpenReplace();
    app::ReplaceDialog* replace = window->ReplaceWindow();
    ASSERT_NE(replace, nullptr);
    replace->FindTextBox()->setText(QStringLiteral("nop"));
    replace->ReplacementBox()->clear();
    replace->ReplaceAllButton()->click();
    // The empty replacement deletes just the three nop, leaving their surrounding spaces and line
    // breaks.
    EXPECT_EQ(Editor().GetText(), " ; x\r\n\r\nret ; ");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("全部替换完成!"));
    EXPECT_EQ(dialogs.Messages()[0].icon, app::MessageIcon::Information);
    EXPECT_EQ(globals.findOptions.text, "old") << "replace all keeps the options";

    // No nop is left, so the second replace all reports nothing found.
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
    // Read-only keeps the text as it was, and the window reports nothing found rather than a
    // message of its own.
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
