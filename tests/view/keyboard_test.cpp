// Keys and typed bytes through the handlers a window system calls: moves, selection, input.
#include "editor/document/edit_info.h"
#include "platform/keys.h"
#include "tests/view/view_test_support.h"

namespace {

using namespace platform;

// Each Tab key press is followed by its '\t' character message, yet only one tab goes in per
// press. Shift+Tab behaves the same, so two presses at offset 1 give "a\t\tb".
TEST(Keyboard, TabKeyAndItsCharacterMessageInsertOneTab) {
    auto editor = EditorWith("ab");
    PutCaret(*editor, 1, 0);
    editor->PressKey(VK_TAB);
    editor->TypeChar('\t');
    editor->PressKey(VK_TAB, true);  // Shift+Tab types a tab as well
    editor->TypeChar('\t');
    EXPECT_EQ(Lines(editor->Doc()).front(), "a\t\tb");
}

// Enter at the end leaves "ab" and an empty row, and the '\r' character after it adds nothing.
// Backspace removes the d of "cd", and its '\b' adds nothing. Esc, 0x1B and Ctrl+A's 0x01 insert
// nothing either.
TEST(Keyboard, ControlCharactersAfterEnterBackspaceAndEscAreIgnored) {
    auto editor = EditorWith("ab");
    PutCaret(*editor, 2, 0);
    editor->PressKey(VK_RETURN);
    editor->TypeChar('\r');
    editor->TypeBytes("cd");
    editor->PressKey(VK_BACK);
    editor->TypeChar('\b');
    editor->PressKey(VK_ESCAPE);
    editor->TypeChar(0x1B);
    editor->TypeChar(0x01);  // Ctrl+A
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"ab", "c"}));
}

// A lead byte is held until its trail arrives. When 0x0A follows D6 instead, the first line gains
// neither byte, and the later 'x' goes in normally.
TEST(Keyboard, DoubleByteCharactersArriveAsTwoCharMessages) {
    auto editor = EditorWith("");
    editor->TypeChar(0xD6);
    EXPECT_EQ(Lines(editor->Doc()).front(), "");  // waiting for the trail byte
    editor->TypeChar(0xD0);
    EXPECT_EQ(Lines(editor->Doc()).front(), "\xD6\xD0");
    editor->TypeChar(0xD6);  // a lead byte followed by a byte that cannot trail
    editor->TypeChar(0x0A);
    editor->TypeChar('x');
    EXPECT_EQ(Lines(editor->Doc()).front(), "\xD6\xD0x");
}

// The eight committed bytes leave the caret at 2 + 8 = 10. One Undo removes all of them.
TEST(Keyboard, InputMethodResultIsOneUndoableStep) {
    auto editor = EditorWith("ab");
    PutCaret(*editor, 2, 0);
    editor->CommitIme("\xBB\xE3\xB1\xE0 mov");  // 汇编 mov
    EXPECT_EQ(Lines(editor->Doc()).front(), "ab\xBB\xE3\xB1\xE0 mov");
    EXPECT_EQ(editor->View().CaretPos(), (TextPos{10, 0}));
    editor->View().Undo();
    EXPECT_EQ(Lines(editor->Doc()).front(), "ab");
}

// Thirty rows of the form "row N mov eax, ebx", each ended by CR LF, on a 640 x 100 client with
// the ruler off.
struct MoveFixture : ::testing::Test {
    // 640 x 100: text from y = 3 (no ruler), (100 - 3) / 16 = 6 whole rows, a 7th partly shown.
    std::unique_ptr<HeadlessEditor> editor;
    void SetUp() override {
        std::string text;
        for (int i = 0; i < 30; ++i) text += "row " + std::to_string(i) + " mov eax, ebx\r\n";
        editor = EditorWith(text, 640, 100);
        editor->View().SetShowRuler(false);
    }
    CPfxEditView& view() { return editor->View(); }
    TextPos caret() { return view().CaretPos(); }
};

// The caret starts at offset 15 of row 0. Row 1 has only 2 bytes, so Down clamps the caret to
// offset 2. The next Down returns to 15 because the goal x is kept, not the clamped offset, and
// two Ups come back to 15 as well.
TEST_F(MoveFixture, VerticalMovesKeepTheGoalXAcrossShortRows) {
    editor->SetText("a long row of text\r\nab\r\nanother long row");
    PutCaret(*editor, 15, 0);
    editor->PressKey(VK_DOWN);
    EXPECT_EQ(caret(), (TextPos{2, 1}));
    editor->PressKey(VK_DOWN);
    EXPECT_EQ(caret(), (TextPos{15, 2}));
    editor->PressKey(VK_UP);
    editor->PressKey(VK_UP);
    EXPECT_EQ(caret(), (TextPos{15, 0}));
}

// Byte positions in "mov  eax, [ebp+8]": e at 5, ',' at 8, '[' at 10, e at 11, ']' at 16, end at
// 17. Right skips a word plus its blanks (to 5), stops before ',' (8), passes ", " (10), passes
// '[' (11), passes "ebp+8" (16) and reaches the end (17).
TEST_F(MoveFixture, WordMovesStopAtDelimitersAndSkipBlanks) {
    editor->SetText("mov  eax, [ebp+8]");
    PutCaret(*editor, 0, 0);
    std::vector<int> stops;
    for (int i = 0; i < 6; ++i) {
        editor->PressKey(VK_RIGHT, false, true);
        stops.push_back(caret().offset);
    }
    // '+' is not a delimiter by default: "ebp+8" is one word.
    EXPECT_EQ(stops, (std::vector<int>{5, 8, 10, 11, 16, 17}));
    stops.clear();
    for (int i = 0; i < 4; ++i) {
        editor->PressKey(VK_LEFT, false, true);
        stops.push_back(caret().offset);
    }
    EXPECT_EQ(stops, (std::vector<int>{16, 11, 10, 8}));
}

// The anchor stays at (2, 1). m_nSelLength counts bytes including the 2 of CR LF: the rest of row
// 1 after offset 2, plus 2, plus 4 bytes on row 2.
TEST_F(MoveFixture, ShiftExtendsFromTheAnchorAndArrowsCollapse) {
    PutCaret(*editor, 2, 1);
    editor->PressKey(VK_RIGHT, true);
    editor->PressKey(VK_RIGHT, true);
    editor->PressKey(VK_DOWN, true);
    EXPECT_EQ(view().SelectionAnchor(), (TextPos{2, 1}));
    EXPECT_EQ(caret(), (TextPos{4, 2}));
    EXPECT_EQ(view().m_nSelLength, static_cast<int>(Lines(editor->Doc())[1].size()) - 2 + 2 + 4);
    // After Shift+End and Shift+Home, the caret is on the anchor's row at offset 0, so the
    // selection covers the 2 bytes before the anchor.
    editor->PressKey(VK_LEFT);  // collapses to the start without moving further
    EXPECT_FALSE(view().HasSelection());
    EXPECT_EQ(caret(), (TextPos{2, 1}));
    editor->PressKey(VK_END, true);
    editor->PressKey(VK_HOME, true);  // back over the anchor to the row start
    EXPECT_EQ(view().SelectionAnchor(), (TextPos{2, 1}));
    EXPECT_EQ(caret(), (TextPos{0, 1}));
    EXPECT_EQ(view().m_nSelLength, 2);
}

// Page Down scrolls by the visible rows minus one (6 - 1 = 5). The caret keeps its distance of 2
// from the top row, landing on row 7.
TEST_F(MoveFixture, PageKeysKeepTheCaretsDistanceAndStopAtBothEnds) {
    PutCaret(*editor, 0, 2);
    editor->PressKey(VK_PRIOR);  // the view shows row 0: the caret goes there
    EXPECT_EQ(caret().line, 0);
    PutCaret(*editor, 0, 2);
    editor->PressKey(VK_NEXT);
    const int page = view().m_nVisibleRows - 1;
    EXPECT_EQ(view().m_nTopRow, page);
    EXPECT_EQ(caret().line, page + 2);
    editor->PressKey(VK_END, false, true);
    const int last = editor->Doc().rowCount - 1;
    EXPECT_EQ(caret().line, last);
    editor->PressKey(VK_NEXT);
    EXPECT_EQ(caret().line, last);
    editor->PressKey(VK_HOME, false, true);
    EXPECT_EQ(caret(), (TextPos{0, 0}));
    EXPECT_EQ(view().m_nTopRow, 0);
}

// Six whole rows fit, since (100 - 3) / 16 = 6. Down from row 5 scrolls the top row to 1. Setting
// the caret on row 7, the partly shown row, makes EnsureVisible report a scroll and move the top
// row to 2.
TEST_F(MoveFixture, TheCaretOnThePartlyShownRowScrollsItIntoView) {
    const int visible = view().m_nVisibleRows;
    ASSERT_EQ(visible, 6);
    PutCaret(*editor, 0, visible - 1);  // the last whole row
    editor->PressKey(VK_DOWN);          // onto the row below it: the view scrolls one row
    EXPECT_EQ(view().m_nTopRow, 1);
    EXPECT_EQ(caret().line, visible);
    view().m_nCaretRow = view().m_nTopRow + visible;  // on the partly shown row
    EXPECT_TRUE(view().EnsureVisible(view().m_nCaretRow, 0));
    EXPECT_EQ(view().m_nTopRow, 2);
}

// Home alternates between the first non-blank at offset 4 and offset 0. End goes to 14, the length
// of "    mov eax, 1".
TEST_F(MoveFixture, HomeIsSmartAndEndGoesToTheRowEnd) {
    editor->SetText("    mov eax, 1");
    PutCaret(*editor, 9, 0);
    editor->PressKey(VK_HOME);
    EXPECT_EQ(caret().offset, 4);
    editor->PressKey(VK_HOME);
    EXPECT_EQ(caret().offset, 0);
    editor->PressKey(VK_HOME);
    EXPECT_EQ(caret().offset, 4);
    editor->PressKey(VK_END);
    EXPECT_EQ(caret().offset, 14);
}

// Ctrl+Down scrolls one row, and the caret on row 0 would leave the view, so it moves to row 1.
// Ctrl+Up scrolls back to 0, and row 1 stays visible, so the caret stays there.
TEST_F(MoveFixture, CtrlUpAndDownScrollAndPullTheCaretAlong) {
    PutCaret(*editor, 3, 0);
    editor->PressKey(VK_DOWN, false, true);
    EXPECT_EQ(view().m_nTopRow, 1);
    EXPECT_EQ(caret().line, 1);  // it would have left the view: moved to the first visible row
    editor->PressKey(VK_UP, false, true);
    EXPECT_EQ(view().m_nTopRow, 0);
    EXPECT_EQ(caret().line, 1);
}

// A wheel delta of -120 scrolls down three rows, and +120 scrolls back up three.
TEST_F(MoveFixture, WheelScrollsThreeRowsPerNotch) {
    view().OnMouseWheel(0, -120, Point{10, 10});
    EXPECT_EQ(view().m_nTopRow, 3);
    view().OnMouseWheel(0, 120, Point{10, 10});
    EXPECT_EQ(view().m_nTopRow, 0);
}

// Left at the start of row 1 goes to the end of row 0, and Right from there comes back to (0, 1).
// Over "a", D6 D0, "b", Right and Left step over both bytes of the character at once, moving
// between offsets 1 and 3.
TEST_F(MoveFixture, LeftAndRightCrossLineEnds) {
    PutCaret(*editor, 0, 1);
    editor->PressKey(VK_LEFT);
    EXPECT_EQ(caret(), (TextPos{static_cast<int>(Lines(editor->Doc())[0].size()), 0}));
    editor->PressKey(VK_RIGHT);
    EXPECT_EQ(caret(), (TextPos{0, 1}));
    editor->SetText(
        "a\xD6\xD0"
        "b");
    PutCaret(*editor, 1, 0);
    editor->PressKey(VK_RIGHT);
    EXPECT_EQ(caret().offset, 3);  // over the whole double-byte character
    editor->PressKey(VK_LEFT);
    EXPECT_EQ(caret().offset, 1);
}

}  // namespace
