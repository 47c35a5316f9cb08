// Selections: words, lines, ranges reported to the host, hit testing, focus and the caret.
#include "platform/keys.h"
#include "tests/view/view_test_support.h"

namespace {

// A line of text, a byte offset in it, and the bytes SelectWord should select there.
struct WordCase {
    const char* name;
    std::string line;
    int at;
    std::string selected;
};

class SelectWord : public ::testing::TestWithParam<WordCase> {};

// SelectWord takes the offset and then the line. The selection is read back as a substring of the
// single line, and counts as empty when GetSelectionRange reports none.
TEST_P(SelectWord, SelectsTheWordOrDelimiterUnderThePoint) {
    const WordCase& c = GetParam();
    auto editor = EditorWith(c.line);
    editor->View().SelectWord(c.at, 0);
    TextPos start, end;
    const int has = editor->View().GetSelectionRange(start, end);
    const std::string got = has ? c.line.substr(start.offset, end.offset - start.offset) : "";
    EXPECT_EQ(got, c.selected);
}

// In "mov eax, ebx", offset 3 is the blank after "mov", which selects the word before it, and
// offset 7 is the comma, which alone is selected. Offset 2 in the last case is the lead byte of 中,
// and both Chinese characters, four bytes, are selected as one word.
INSTANTIATE_TEST_SUITE_P(Cases, SelectWord,
                         ::testing::Values(WordCase{"inside_a_word", "mov eax, ebx", 5, "eax"},
                                           WordCase{"blank_after_a_word", "mov eax, ebx", 3, "mov"},
                                           WordCase{"on_a_delimiter", "mov eax, ebx", 7, ","},
                                           WordCase{"chinese_word", "x \xD6\xD0\xCE\xC4 y", 2,
                                                    "\xD6\xD0\xCE\xC4"}),
                         [](const auto& info) { return std::string(info.param.name); });

// In "ab", CR LF, "cd", the first row's selection end of 3 lies one past its two bytes to cover
// the break, while the length counts the break as two bytes. The range is then reported as ending
// at the start of the next line.
TEST(Selection, SelectLineTakesTheLineBreakAndReportsTheRowEnd) {
    auto editor = EditorWith("ab\r\ncd");
    CPfxEditView& view = editor->View();
    view.SelectLine(0);
    EXPECT_EQ(editor->Doc().rows[0].selEnd, 3);  // the break is selected
    EXPECT_EQ(view.m_nSelLength, 4);             // two bytes and a CR LF
    TextPos start, end;
    ASSERT_EQ(view.GetSelectionRange(start, end), 1);
    EXPECT_EQ(start, (TextPos{0, 0}));
    EXPECT_EQ(end, (TextPos{0, 1}));
    view.SelectLine(1);  // the last row has no break: to its end
    ASSERT_EQ(view.GetSelectionRange(start, end), 1);
    EXPECT_EQ(end, (TextPos{2, 1}));
    view.ClearSelection();
    // After ClearSelection, GetSelectionRange returns 0 and sets start to {-1, -1}.
    EXPECT_EQ(view.GetSelectionRange(start, end), 0);
    EXPECT_EQ(start, (TextPos{-1, -1}));
}

// An end line of -1 selects to the end of the text at {2, 2}; the length of 10 is six letters plus
// two CR LF pairs. A start line of -1 removes the selection.
TEST(Selection, SelectRangeWholeTextAndClear) {
    auto editor = EditorWith("ab\r\ncd\r\nef");
    CPfxEditView& view = editor->View();
    EXPECT_EQ(view.SelectRange(0, 0, -1, 0), 1);
    EXPECT_EQ(view.SelectionAnchor(), (TextPos{0, 0}));
    EXPECT_EQ(view.CaretPos(), (TextPos{2, 2}));
    EXPECT_EQ(view.m_nSelLength, 10);
    view.SelectRange(-1, 0, -1, 0);
    EXPECT_FALSE(view.HasSelection());
}

TEST(Selection, PointsInsideAStreamSelection) {
    auto editor = EditorWith("abcdef\r\nghijkl");
    CPfxEditView& view = editor->View();
    view.SelectRange(0, 2, 1, 3);
    const int left = view.m_rcText.left;
    const int top = view.m_rcText.top;
    // Row 0 from offset 2 on; row 1 before offset 3 (8 px per character, 16 px per row).
    EXPECT_FALSE(view.IsPointInSelection(platform::Point{left + 8, top + 4}));
    EXPECT_TRUE(view.IsPointInSelection(platform::Point{left + 20, top + 4}));
    EXPECT_TRUE(view.IsPointInSelection(platform::Point{left + 8, top + 20}));
    EXPECT_FALSE(view.IsPointInSelection(platform::Point{left + 40, top + 20}));
}

// The caret exists only between OnSetFocus and OnKillFocus; when recreated it is 2 px wide and one
// 16 px row high.
TEST(Caret, ExistsOnlyWhileTheViewHasTheFocus) {
    auto editor = EditorWith("ab");
    EXPECT_TRUE(editor->Window().CaretState().created);
    editor->View().OnKillFocus();
    EXPECT_FALSE(editor->Window().CaretState().created);
    editor->View().OnSetFocus();
    EXPECT_TRUE(editor->Window().CaretState().created);
    EXPECT_EQ(editor->Window().CaretState().width, 2);
    EXPECT_EQ(editor->Window().CaretState().height, 16);
}

// In "\tab", End puts the caret after three bytes. In columns the tab runs to 8 and "ab" adds two,
// giving 10, so the caret is drawn 80 px right of the text area's left edge.
TEST(Caret, MovesFireCaretMovedAndReportBothPositionForms) {
    auto editor = EditorWith("\tab\r\ncd");
    // Drops the events recorded while the editor was set up, so the last event is the one caused
    // by the key.
    editor->ClearRecords();
    editor->PressKey(platform::VK_END);
    ASSERT_FALSE(editor->Events().empty());
    EXPECT_EQ(editor->Events().back().number, kEventCaretMoved);
    EXPECT_EQ(editor->View().GetCaretPosition(false), (TextPos{3, 0}));
    EXPECT_EQ(editor->View().GetCaretPosition(true), (TextPos{10, 0}));  // tab to column 8
    const platform::Point caret = editor->Window().CaretState().pos;
    EXPECT_EQ(caret.x, editor->View().m_rcText.left + 10 * 8);
}

// A 200-character line needs horizontal scrolling. Wrap mode 1 with column 0 hides the bar, and
// wrap mode 0 shows it again.
TEST(Scrolling, HorizontalBarIsHiddenWhileWrappingAtTheWindowWidth) {
    auto editor = EditorWith(std::string(200, 'x'));
    EXPECT_TRUE(editor->Window().ScrollBarVisible(platform::SB_HORZ));
    editor->View().SetWrapMode(1, 0);
    EXPECT_FALSE(editor->Window().ScrollBarVisible(platform::SB_HORZ));
    editor->View().SetWrapMode(0, 0);
    EXPECT_TRUE(editor->Window().ScrollBarVisible(platform::SB_HORZ));
}

// Column 200 lies at 1600 px. The view scrolls so that the caret sits a quarter of the width short
// of the right edge, making the first column (1600 + w/4 - w) / 8 with integer division. Moving
// back to column 0 scrolls fully left.
TEST(Scrolling, EnsureVisibleLeavesAQuarterOfTheWidthAsMargin) {
    auto editor = EditorWith(std::string(300, 'x'));
    CPfxEditView& view = editor->View();
    const int width = view.m_rcText.Width();
    view.MoveCaret(200, 0);  // x = 1600 px, beyond the text area
    EXPECT_EQ(view.m_nFirstColumn, (1600 + width / 4 - width) / 8);
    view.MoveCaret(0, 0);
    EXPECT_EQ(view.m_nFirstColumn, 0);
}

}  // namespace
