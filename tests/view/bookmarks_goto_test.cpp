// Bookmarks, go to position and the jump to the partner of a pair word.
#include "editor/document/edit_info.h"
#include "tests/view/view_test_support.h"

namespace {

std::string NumberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += "\r\n";
        text += "line " + std::to_string(i);
    }
    return text;
}

// Maps offset 0 of the logical line to its row through LogicalToRow and tests kRowBookmark on that
// row, so on a wrapped line only the line's first row is read.
bool Bookmarked(CPfxEditDoc& doc, int line) {
    return (doc.rows[doc.LogicalToRow({0, line}).line].flags & kRowBookmark) != 0;
}

// ---- Bookmarks ------------------------------------------------------------------------------

TEST(Bookmarks, ModesSetClearAndToggle) {
    auto editor = EditorWith(NumberedLines(5));
    CPfxEditView& view = editor->View();
    CPfxEditDoc& doc = editor->Doc();
    view.SetBookmark(7, 1, true);  // any mode but 0 and 3 sets
    // Mode 1 on a line that mode 7 already marked must leave bookmarkCount at 1, so setting a set
    // bit does not count twice.
    view.SetBookmark(1, 1, true);  // already set: no change, no count
    EXPECT_TRUE(Bookmarked(doc, 1));
    EXPECT_EQ(doc.bookmarkCount, 1);
    // Mode 0 clears the bit and brings the count back down from 1 to 0.
    view.SetBookmark(0, 1, true);
    EXPECT_FALSE(Bookmarked(doc, 1));
    EXPECT_EQ(doc.bookmarkCount, 0);
    view.SetBookmark(3, 5, true);   // past the last line
    view.SetBookmark(3, -2, true);  // not a line
    EXPECT_EQ(doc.bookmarkCount, 0);
}

TEST(Bookmarks, TogglingTheCaretLineTwiceLeavesNoBookmark) {
    auto editor = EditorWith(NumberedLines(3));
    PutCaret(*editor, 2, 2);
    editor->Window().Clear();
    editor->View().SetBookmark(3, -1, true);
    EXPECT_TRUE(Bookmarked(editor->Doc(), 2));
    EXPECT_FALSE(editor->Window().InvalidRects().empty());
    editor->View().SetBookmark(3, -1, true);
    EXPECT_FALSE(Bookmarked(editor->Doc(), 2));
    EXPECT_EQ(editor->Doc().bookmarkCount, 0);
}

TEST(Bookmarks, WithoutRepaintNothingIsInvalidated) {
    auto editor = EditorWith(NumberedLines(3));
    editor->Window().Clear();
    // With the last argument false the bit is still set, but no rectangle is invalidated.
    editor->View().SetBookmark(3, 1, false);
    EXPECT_TRUE(Bookmarked(editor->Doc(), 1));
    EXPECT_TRUE(editor->Window().InvalidRects().empty());
}

// One search case: marks are set first, next picks NextBookmark or PreviousBookmark, the search
// starts from line from, wrap allows running past an end, expected is the line found or -1, and
// wrapNotice says whether a notice must be raised.
struct BookmarkMoveCase {
    const char* name;
    std::vector<int> marks;
    bool next;
    int from;
    bool wrap;
    int expected;
    bool wrapNotice;
};

class BookmarkMoves : public ::testing::TestWithParam<BookmarkMoveCase> {};

TEST_P(BookmarkMoves, FindTheNeighbourInRowOrder) {
    const BookmarkMoveCase& c = GetParam();
    auto editor = EditorWith(NumberedLines(6));
    // Mode 1 with repaint off sets each mark without touching the window.
    for (int line : c.marks) editor->View().SetBookmark(1, line, false);
    const int found = c.next ? editor->View().NextBookmark(c.from, c.wrap)
                             : editor->View().PreviousBookmark(c.from, c.wrap);
    EXPECT_EQ(found, c.expected);
    // A notice must appear exactly when the search wrapped, and it must be {2, -1} for a forward
    // search and {2, 0} for a backward one.
    EXPECT_EQ(!editor->Notices().empty(), c.wrapNotice);
    if (c.wrapNotice) {
        EXPECT_EQ(editor->Notices().front(), (std::pair<int, int>{2, c.next ? -1 : 0}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BookmarkMoves,
    ::testing::Values(
        BookmarkMoveCase{"next_after", {1, 4}, true, 1, false, 4, false},
        BookmarkMoveCase{"next_from_the_top", {0, 4}, true, -1, false, 0, false},
        BookmarkMoveCase{"next_only_bookmark_without_wrap", {3}, true, 3, false, -1, false},
        BookmarkMoveCase{"next_only_bookmark_with_wrap_finds_itself", {3}, true, 3, true, 3, true},
        BookmarkMoveCase{"next_wraps_to_the_first", {1, 2}, true, 4, true, 1, true},
        BookmarkMoveCase{"next_none_set", {}, true, 0, true, -1, false},
        BookmarkMoveCase{"next_invalid_line", {1}, true, 6, true, -1, false},
        BookmarkMoveCase{"previous_before", {1, 4}, false, 4, false, 1, false},
        BookmarkMoveCase{"previous_from_after_the_last_line", {1, 5}, false, 6, false, 5, false},
        BookmarkMoveCase{"previous_wraps_to_the_last", {3, 4}, false, 2, true, 4, true},
        BookmarkMoveCase{"previous_only_bookmark_with_wrap", {2}, false, 2, true, 2, true},
        BookmarkMoveCase{"previous_invalid_line", {1}, false, -1, true, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bookmarks, MovesOnWrappedLinesAnswerLogicalLines) {
    auto editor = EditorWith(std::string(50, 'a') + "\r\nb\r\n" + std::string(50, 'c'));
    editor->View().SetWrapMode(2, 10);
    editor->View().SetBookmark(1, 2, false);
    EXPECT_EQ(editor->View().NextBookmark(0, false), 2);
    EXPECT_EQ(editor->View().PreviousBookmark(3, false), 2);
    EXPECT_EQ(editor->View().PreviousBookmark(2, false), -1);
}

// After ClearBookmarks a wrapping search from -1 finds nothing, which shows the bits are gone and
// not just the count.
TEST(Bookmarks, ClearAllRemovesEveryBitAndRepaints) {
    auto editor = EditorWith(NumberedLines(4));
    editor->View().SetBookmark(1, 0, false);
    editor->View().SetBookmark(1, 3, false);
    editor->Window().Clear();
    editor->View().ClearBookmarks();
    EXPECT_EQ(editor->Doc().bookmarkCount, 0);
    for (int line = 0; line < 4; ++line) EXPECT_FALSE(Bookmarked(editor->Doc(), line));
    EXPECT_FALSE(editor->Window().InvalidRects().empty());
    EXPECT_EQ(editor->View().NextBookmark(-1, true), -1);
}

// ---- Go to position -------------------------------------------------------------------------

TEST(GoToPosition, ClampsSnapsAndClearsTheSelection) {
    auto editor = EditorWith("ab\r\nx\xD6\xD0y");
    CPfxEditView& view = editor->View();
    view.SelectRange(0, 0, 0, 2);
    view.GoToPosition(9, 2);  // line clamped to 1, column 2 is inside the double-byte character
    EXPECT_EQ(view.CaretPos(), (TextPos{3, 1}));
    EXPECT_FALSE(view.HasSelection());
    // Negative line and column both clamp to the start of the text.
    view.GoToPosition(-3, -3);
    EXPECT_EQ(view.CaretPos(), (TextPos{0, 0}));
}

TEST(GoToPosition, AKeptPositionKeepsTheSelection) {
    auto editor = EditorWith("abcd");
    CPfxEditView& view = editor->View();
    view.SelectRange(0, 0, 0, 2);
    view.GoToPosition(0, 2);
    EXPECT_TRUE(view.HasSelection());
}

TEST(GoToPosition, AnOutOfSightTargetIsCentred) {
    auto editor = EditorWith(NumberedLines(200));
    CPfxEditView& view = editor->View();
    const int visible = view.m_nVisibleRows;
    ASSERT_GT(visible, 4);
    view.GoToPosition(120, 0);
    // A target out of sight becomes the top row minus half the visible rows; with 29 visible rows
    // that is 120 - 14 = 106. The whole window is repainted after such a jump.
    EXPECT_EQ(view.m_nTopRow, 120 - visible / 2);
    EXPECT_TRUE(editor->Window().WholeInvalidated());
    // A target in sight does not scroll.
    const int top = view.m_nTopRow;
    view.GoToPosition(top + 1, 3);
    EXPECT_EQ(view.m_nTopRow, top);
    EXPECT_EQ(view.CaretPos(), (TextPos{3, top + 1}));
    view.GoToPosition(2, 0);
    EXPECT_EQ(view.m_nTopRow, 0);
}

TEST(GoToPosition, AFarColumnScrollsHorizontallyAroundTheMiddle) {
    auto editor = EditorWith(std::string(300, 'x'));
    CPfxEditView& view = editor->View();
    view.GoToPosition(0, 200);
    const int width = view.m_rcText.Width();
    // At 8 pixels per column, column 200 lies at x 1600, and the first column is chosen so that it
    // sits half the text width from the left edge, using integer division.
    EXPECT_EQ(view.m_nFirstColumn, (200 * 8 - width / 2) / 8);
    view.GoToPosition(0, 0);
    EXPECT_EQ(view.m_nFirstColumn, 0);
}

// ---- Matching words ---------------------------------------------------------------------------

class MatchingWord : public ::testing::Test {
protected:
    void SetUp() override {
        // Slots 0, 4 and 6 give a line comment, a string and the word pair that GoToMatchingWord
        // looks for.
        info.SetRule(0, ";", nullptr);   // line comment
        info.SetRule(4, "\"", "\"");     // string
        info.SetRule(6, "[", "]");       // the pair
    }
    std::unique_ptr<HeadlessEditor> Editor(const std::string& text) {
        auto editor = EditorWith(text);
        // The view keeps a pointer to info, which is a fixture member and so outlives the editor
        // inside each test.
        editor->View().SetEditInfo(&info);
        return editor;
    }
    EditInfo info;
};

struct PairCase {
    const char* name;
    std::string text;
    TextPos caret;  // row position
    bool found;
    TextPos partner;
};

class MatchingWordCases : public MatchingWord, public ::testing::WithParamInterface<PairCase> {};

TEST_P(MatchingWordCases, MovesToThePartner) {
    const PairCase& c = GetParam();
    auto editor = Editor(c.text);
    // PutCaret takes the offset first and then the line, which matches TextPos.
    PutCaret(*editor, c.caret.offset, c.caret.line);
    EXPECT_EQ(editor->View().GoToMatchingWord(), c.found);
    // When no partner is found the caret must stay where it was put.
    EXPECT_EQ(editor->View().CaretPos(), c.found ? c.partner : c.caret);
}

// A caret just before "[" searches forward and one just after "]" (offset 7) searches backward.
// Brackets after ";" or inside quotes are not counted, so the partner is the next real one. "[[a]"
// has no partner, offset 1 of "mov" is not on a pair word, and a bracket inside a comment is no
// word at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchingWordCases,
    ::testing::Values(
        PairCase{"nested_forward", "[[a] b]", {0, 0}, true, {6, 0}},
        PairCase{"inner_forward", "[[a] b]", {1, 0}, true, {3, 0}},
        PairCase{"backward_from_after_the_close", "[[a] b]", {7, 0}, true, {0, 0}},
        PairCase{"close_in_a_comment_is_skipped", "[a ; ]\r\n]", {0, 0}, true, {0, 1}},
        PairCase{"open_in_a_comment_is_not_counted", "[ ; [\r\n]", {0, 0}, true, {0, 1}},
        PairCase{"close_in_a_string_is_skipped", "[\"]\"]", {0, 0}, true, {4, 0}},
        PairCase{"over_lines_backward", "[\r\n[\r\n]\r\n]", {0, 3}, true, {0, 0}},
        PairCase{"unbalanced", "[[a]", {0, 0}, false, {}},
        PairCase{"not_a_pair_word", "mov [a]", {1, 0}, false, {}},
        PairCase{"a_word_in_a_comment_is_no_word", "; [ ]", {2, 0}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchingWord, WordPairsCompareWithoutCaseWhenTheLanguageDoes) {
    info.SetRule(6, "begin", "end");
    info.SetKeywordCaseSensitive(false);
    auto editor = Editor("BEGIN begin x End\r\nend");
    PutCaret(*editor, 2, 0);  // inside the first word
    ASSERT_TRUE(editor->View().GoToMatchingWord());
    EXPECT_EQ(editor->View().CaretPos(), (TextPos{0, 1}));
}

TEST_F(MatchingWord, NoPairSlotMeansNoMove) {
    // Clearing slot 6 with two null pointers leaves no pair, so even a bracket under the caret
    // does not move it.
    info.SetRule(6, nullptr, nullptr);
    auto editor = Editor("[a]");
    EXPECT_FALSE(editor->View().GoToMatchingWord());
    EXPECT_EQ(editor->View().CaretPos(), (TextPos{0, 0}));
}

}  // namespace
