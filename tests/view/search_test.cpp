// Find, mark all, replace one and replace all, through the view operations.
#include "editor/document/edit_info.h"
#include "tests/view/view_test_support.h"

namespace {

// GBK: 中 is D6 D0; B0 41 is a double-byte character whose trail byte is 'A'; A3 C1 and
// A3 E1 are the full-width letters A and a.
const std::string kZhong = "\xD6\xD0";
// The pair opens with a lead byte, so its second byte 'A' is a trail byte; cases built on it check
// that no match, folded or not, ever starts on that byte.
const std::string kTrailA = "\xB0\x41";

// One search: the text, the position to search from, the pattern and four flags, then the expected
// outcome; matchStart and matchEnd are compared only when found is true.
struct FindCase {
    const char* name;
    std::string text;
    TextPos start;
    std::string pattern;
    bool matchCase;
    bool wholeWord;
    bool forward;
    bool wrap;
    bool found;
    TextPos matchStart;
    TextPos matchEnd;
};

// Each FindCase runs as its own test, named after its name field by the generator at the end of
// the instantiation.
class Find : public ::testing::TestWithParam<FindCase> {};

TEST_P(Find, ReportsTheRangeOrLeavesThePositions) {
    const FindCase& c = GetParam();
    auto editor = EditorWith(c.text);
    TextPos start = c.start;
    // The end position starts as {-7, -7}, a value FindText would not report, so a failed search
    // that still wrote to it shows up in the else branch.
    TextPos end{-7, -7};
    // The seventh argument, false here, is the mark-all switch used by the MarkAll tests; with it
    // off, FindText reports a single match by rewriting start and end.
    const bool found = editor->View().FindText(start, end, c.pattern.c_str(), c.matchCase,
                                               c.wholeWord, c.forward, false, c.wrap);
    // ASSERT rather than EXPECT, so that a wrong found flag stops the test before it compares
    // positions that would then mean nothing.
    ASSERT_EQ(found, c.found);
    if (c.found) {
        EXPECT_EQ(start, c.matchStart);
        EXPECT_EQ(end, c.matchEnd);
    } else {
        // A failed search must leave both in-out positions exactly as they were passed.
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, (TextPos{-7, -7}));
    }
    // Find never moves the caret or selects.
    EXPECT_EQ(editor->View().CaretPos(), (TextPos{0, 0}));
    EXPECT_FALSE(editor->View().HasSelection());
}

// Positions are {byte offset, line}. Searching "aaa" backward from {3, 0} for "aa" gives {0, 0} to
// {2, 0}, not the overlapping {1, 0} to {3, 0}. A start of {1, 0} inside 中 moves behind it, so the
// next 中 is found at {3, 0}. A start inside the only "abc" finds nothing even with wrap on,
// because the match around the start is not reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, Find,
    ::testing::Values(
        FindCase{"inside_the_only_occurrence_finds_nothing", "abc", {1, 0}, "abc", true, false,
                 true, false, false, {}, {}},
        FindCase{"inside_the_only_occurrence_finds_nothing_with_wrap", "abc", {1, 0}, "abc", true,
                 false, true, true, false, {}, {}},
        FindCase{"backward_does_not_overlap", "aaa", {3, 0}, "aa", true, false, false, false,
                 true, {0, 0}, {2, 0}},
        FindCase{"whole_word_rejects_a_longer_word", "movzx eax", {0, 0}, "mov", true, true, true,
                 false, false, {}, {}},
        FindCase{"whole_word_before_a_delimiter", "movzx mov,", {0, 0}, "mov", true, true, true,
                 false, true, {6, 0}, {9, 0}},
        FindCase{"a_delimiter_pattern_is_always_whole", "abc,def", {0, 0}, ",", true, true, true,
                 false, true, {3, 0}, {4, 0}},
        FindCase{"whole_word_edge_is_the_line_not_the_range", "movx", {3, 0}, "mov", true, true,
                 false, false, false, {}, {}},
        FindCase{"case_insensitive_lower", "xx abc", {0, 0}, "ABC", false, false, true, false,
                 true, {3, 0}, {6, 0}},
        FindCase{"case_insensitive_mixed", "xx Abc", {0, 0}, "ABC", false, false, true, false,
                 true, {3, 0}, {6, 0}},
        FindCase{"case_insensitive_upper", "xx ABC", {0, 0}, "abc", false, false, true, false,
                 true, {3, 0}, {6, 0}},
        FindCase{"match_case_rejects_other_case", "xx Abc", {0, 0}, "abc", true, false, true,
                 false, false, {}, {}},
        FindCase{"double_byte_letters_never_fold", "x\xA3\xE1", {0, 0}, "\xA3\xC1", false, false,
                 true, false, false, {}, {}},
        FindCase{"no_match_starts_in_a_trail_byte", kTrailA + "b", {0, 0}, "Ab", true, false, true,
                 false, false, {}, {}},
        FindCase{"no_folded_match_starts_in_a_trail_byte", kTrailA + "b", {0, 0}, "ab", false,
                 false, true, false, false, {}, {}},
        FindCase{"trail_bytes_do_not_fold", kTrailA, {0, 0}, "\xB0\x61", false, false, true, false,
                 false, {}, {}},
        FindCase{"after_a_double_byte_character", kTrailA + "Ab", {0, 0}, "ab", false, false, true,
                 false, true, {2, 0}, {4, 0}},
        FindCase{"start_inside_a_character_moves_behind_it", kZhong + "x" + kZhong, {1, 0}, kZhong,
                 true, false, true, false, true, {3, 0}, {5, 0}},
        FindCase{"forward_over_lines", "one\r\ntwo\r\nthree", {0, 0}, "thr", true, false, true,
                 false, true, {0, 2}, {3, 2}},
        FindCase{"backward_over_lines", "one\r\ntwo\r\nthree", {2, 2}, "o", true, false, false,
                 false, true, {2, 1}, {3, 1}},
        FindCase{"start_clamped_to_the_text", "a\r\nba", {99, 99}, "a", true, false, false, false,
                 true, {1, 1}, {2, 1}},
        FindCase{"forward_wraps_to_the_start", "abc abc", {5, 0}, "abc", true, false, true, true,
                 true, {0, 0}, {3, 0}},
        FindCase{"backward_wraps_to_the_end", "abc xyz", {2, 0}, "xyz", true, false, false, true,
                 true, {4, 0}, {7, 0}},
        FindCase{"forward_without_wrap_stops", "abc abc", {5, 0}, "abc", true, false, true, false,
                 false, {}, {}},
        // B0 5B is one double-byte character whose trail byte is '[', a delimiter.
        FindCase{"a_trail_byte_is_no_left_edge", "\xB0\xB0\xB0[x y", {0, 0}, "x", true, true,
                 true, false, false, {}, {}},
        FindCase{"a_trail_byte_is_no_left_edge_backward", "\xB0\xB0\xB0[x", {5, 0}, "x", true,
                 true, false, false, false, {}, {}},
        FindCase{"whole_double_byte_word_after_a_delimiter", kZhong + kZhong + "," + kZhong, {0, 0},
                 kZhong, true, true, true, false, true, {5, 0}, {7, 0}},
        FindCase{"whole_double_byte_word_backward", kZhong + "," + kZhong + kZhong, {7, 0}, kZhong,
                 true, true, false, false, true, {0, 0}, {2, 0}},
        FindCase{"lone_lead_byte_at_the_line_end", "ab\x81", {0, 0}, "b\x81", true, false, true,
                 false, true, {1, 0}, {3, 0}},
        FindCase{"a_lone_lead_pattern_does_not_match_half_a_character", "a" + kZhong, {0, 0},
                 "a\xD6", true, false, true, false, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each search finds the other "abc" only by wrapping: forward from {5, 0} and backward from {2,
// 0}. The host receives notice 2 with -1 for the forward wrap and with 0 for the backward one, in
// call order.
TEST(FindText, WrapAroundReportsNotice2WithTheDirection) {
    auto editor = EditorWith("abc abc");
    TextPos start{5, 0};
    TextPos end{};
    // The last argument true turns wrapping on; end needs no initial value because a found match
    // overwrites it.
    ASSERT_TRUE(editor->View().FindText(start, end, "abc", true, false, true, false, true));
    start = TextPos{2, 0};
    ASSERT_TRUE(editor->View().FindText(start, end, "abc", true, false, false, false, true));
    EXPECT_EQ(editor->Notices(), (std::vector<std::pair<int, int>>{{2, -1}, {2, 0}}));
}

// An empty string and a null pointer are both rejected, even with wrap and mark-all on, so the
// positions keep their values and no notice reaches the host.
TEST(FindText, EmptyOrMissingPatternFailsWithoutEffect) {
    auto editor = EditorWith("abc");
    TextPos start{1, 0};
    TextPos end{2, 0};
    EXPECT_FALSE(editor->View().FindText(start, end, "", true, false, true, false, true));
    EXPECT_FALSE(editor->View().FindText(start, end, nullptr, true, false, true, true, true));
    EXPECT_EQ(start, (TextPos{1, 0}));
    EXPECT_EQ(end, (TextPos{2, 0}));
    EXPECT_TRUE(editor->Notices().empty());
}

TEST(FindText, FindsOnWrappedLinesInLogicalPositions) {
    auto editor = EditorWith(std::string(30, 'x') + " needle\r\nnext");
    editor->View().SetWrapMode(2, 10);
    // More than three rows proves the wrap took effect; without it the test would not cover
    // wrapped rows.
    ASSERT_GT(editor->Doc().rowCount, 3);
    TextPos start{0, 0};
    TextPos end{};
    ASSERT_TRUE(editor->View().FindText(start, end, "needle", true, true, true, false, false));
    EXPECT_EQ(start, (TextPos{31, 0}));
    EXPECT_EQ(end, (TextPos{37, 0}));
    // Searching backward from the start of the second line finds "x n" beginning with the last 'x'
    // at offset 29 and running across the space into "needle".
    start = TextPos{0, 1};
    ASSERT_TRUE(editor->View().FindText(start, end, "x n", true, false, false, false, false));
    EXPECT_EQ(start, (TextPos{29, 0}));
}

// ---- Mark all -----------------------------------------------------------------------------

std::vector<int> BookmarkedLines(const CPfxEditDoc& doc) {
    // Walks the row table rather than lines and turns each bookmarked row's first position into
    // its logical line with RowToLogical, so the result is in line numbers even when lines wrap.
    std::vector<int> lines;
    for (int r = 0; r < doc.rowCount; ++r) {
        if ((doc.rows[r].flags & kRowBookmark) != 0) lines.push_back(doc.RowToLogical({0, r}).line);
    }
    return lines;
}

// A case-insensitive, whole-word mark-all of "mov" bookmarks the first and third lines, where
// "MOV" and "mov" both count. "movzx" on the fourth line is no whole word, and the bookmark set on
// "add" beforehand is removed. The third line holds two matches but gets one bookmark, hence
// bookmarkCount 2.
TEST(MarkAll, BookmarksEveryLineWithAMatchAndKeepsThePositions) {
    auto editor = EditorWith("mov eax\r\nadd\r\nMOV ebx, mov\r\nmovzx");
    editor->View().SetBookmark(1, 1, false);
    TextPos start{1, 1};
    TextPos end{2, 2};
    // Arguments: match case off, whole word on, backward, mark all on, no wrap. Start and end are
    // only read here, and the whole window is invalidated afterwards.
    ASSERT_TRUE(editor->View().FindText(start, end, "mov", false, true, false, true, false));
    EXPECT_EQ(BookmarkedLines(editor->Doc()), (std::vector<int>{0, 2}));
    EXPECT_EQ(editor->Doc().bookmarkCount, 2);
    EXPECT_EQ(start, (TextPos{1, 1}));
    EXPECT_EQ(end, (TextPos{2, 2}));
    EXPECT_TRUE(editor->Window().WholeInvalidated());
}

// Mark all clears earlier bookmarks even when nothing matches: the two set here are gone after the
// false return.
TEST(MarkAll, WithoutMatchesReturnsFalseAndLeavesNoBookmark) {
    auto editor = EditorWith("a\r\nb\r\nc");
    editor->View().SetBookmark(1, 0, false);
    editor->View().SetBookmark(1, 2, false);
    TextPos start{};
    TextPos end{};
    EXPECT_FALSE(editor->View().FindText(start, end, "zz", true, false, true, true, false));
    EXPECT_TRUE(BookmarkedLines(editor->Doc()).empty());
    EXPECT_EQ(editor->Doc().bookmarkCount, 0);
}

// ---- Replace all --------------------------------------------------------------------------

struct ReplaceAllCase {
    const char* name;
    std::string before;
    std::string pattern;
    std::string replacement;
    bool matchCase;
    bool wholeWord;
    std::string after;
};

class ReplaceAll : public ::testing::TestWithParam<ReplaceAllCase> {};

// The call's result is compared, as a truth value, with whether the text should change. One Undo
// must take back the whole replace-all however many matches it made, and one Redo must bring all
// of it back.
TEST_P(ReplaceAll, RewritesEveryMatchAndOneUndoRestores) {
    const ReplaceAllCase& c = GetParam();
    auto editor = EditorWith(c.before);
    TextPos start{};
    TextPos end{};
    const bool replaced =
        editor->View().ReplaceText(start, end, c.pattern.c_str(), c.replacement.c_str(),
                                   c.matchCase, c.wholeWord, false, false);
    EXPECT_EQ(replaced, c.after != c.before);
    EXPECT_EQ(JoinedText(editor->Doc()), c.after);
    EXPECT_TRUE(TableInvariantsHold(editor->Doc()));
    // When nothing was replaced, no undo record may be left behind.
    if (!replaced) {
        EXPECT_FALSE(editor->View().CanUndo());
        return;
    }
    ASSERT_EQ(editor->View().Undo(), 1);
    EXPECT_EQ(JoinedText(editor->Doc()), c.before);
    // After the single undo nothing remains, which shows the replacements were recorded as one
    // command.
    EXPECT_FALSE(editor->View().CanUndo());
    ASSERT_EQ(editor->View().Redo(), 1);
    EXPECT_EQ(JoinedText(editor->Doc()), c.after);
}

// Replacing "a" with "aa" in "aaa" gives six 'a's and does not loop, because the search resumes
// after each inserted text. In the last case the text is B0 41, 'A', B0 41: case-insensitive "a"
// matches only the lone 'A', never the trail bytes 41.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAll,
    ::testing::Values(
        ReplaceAllCase{"replacements_are_not_searched_again", "aaa", "a", "aa", true, false,
                       "aaaaaa"},
        ReplaceAllCase{"over_several_lines", "mov eax\r\nx\r\nMOV ebx", "mov", "lea", false, false,
                       "lea eax\r\nx\r\nlea ebx"},
        ReplaceAllCase{"whole_words_only", "mov movzx mov", "mov", "add", true, true,
                       "add movzx add"},
        ReplaceAllCase{"an_empty_replacement_deletes", "a-b-c", "-", "", true, false, "abc"},
        ReplaceAllCase{"a_line_break_in_the_replacement", "a b a", "a", "x\r\ny", true, false,
                       "x\r\ny b x\r\ny"},
        ReplaceAllCase{"nothing_found_changes_nothing", "abc", "zz", "y", true, false, "abc"},
        // The left edge after a replacement is judged on the new text: a word character
        // there closes it, a delimiter opens it, and an empty replacement leaves the edge
        // that came before the match.
        ReplaceAllCase{"edge_after_a_word_replacement", "a,a,", "a,", "x", true, true, "xa,"},
        ReplaceAllCase{"edge_after_a_delimiter_replacement", "a,a,", "a,", "x;", true, true,
                       "x;x;"},
        ReplaceAllCase{"edge_after_an_empty_replacement", "a,a,", "a,", "", true, true, ""},
        ReplaceAllCase{"double_byte_text_kept_whole", "\xB0\x41" "A\xB0\x41", "a", "b", false,
                       false, "\xB0\x41" "b\xB0\x41"}),
    [](const auto& info) { return std::string(info.param.name); });

// The selection runs from offset 1 of the first line to offset 2 of the second and holds four
// 'a's. Each becomes "bb", so the selected part of the second line grows from 2 to 4 bytes, and
// both the selection end and the caret move to {4, 1}.
TEST(ReplaceText, ReplaceAllInASelectionKeepsTheChangedRangeSelected) {
    auto editor = EditorWith("aaa\r\naaa\r\naaa");
    CPfxEditView& view = editor->View();
    // SelectRange takes start line, start offset, end line, end offset.
    ASSERT_EQ(view.SelectRange(0, 1, 1, 2), 1);
    TextPos start{};
    TextPos end{};
    // The last argument true limits the replace-all to the selection.
    ASSERT_TRUE(view.ReplaceText(start, end, "a", "bb", true, false, false, true));
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"abbbb", "bbbba", "aaa"}));
    TextPos from{};
    TextPos to{};
    ASSERT_EQ(view.GetSelectionRange(from, to), 1);
    EXPECT_EQ(from, (TextPos{1, 0}));
    EXPECT_EQ(to, (TextPos{4, 1}));
    EXPECT_EQ(view.CaretPos(), (TextPos{4, 1}));
}

// The expected return of replace-all: how many matches were replaced.
struct ReplaceCountCase {
    const char* name;
    std::string text;
    std::string pattern;
    std::string replacement;
    bool matchCase;
    bool wholeWord;
    int count;
};

// Replace-all answers how many matches it replaced (0: none), in the whole text or a selection.
TEST(ReplaceText, ReplaceAllReturnsTheNumberOfReplacements) {
    // "aaaaa" with "aa" counts 2, the matches at 0 and 2, leaving the last 'a'. "eax eaxx xeax
    // eax" with whole words counts only the first and last. The bytes D0 D6 do occur in D6 D0 D6
    // D0, but only as the trail of one character followed by the lead of the next, so nothing
    // matches.
    const ReplaceCountCase cases[] = {
        {"three on one line", "a a a", "a", "b", true, false, 3},
        {"over several lines", "eax\r\nmov eax, eax\r\nret", "eax", "ebx", true, false, 3},
        {"matches do not overlap", "aaaaa", "aa", "b", true, false, 2},
        {"replacement holding the pattern", "ab ab", "ab", "abab", true, false, 2},
        {"replacement emptying the line", "xxx", "x", "", true, false, 3},
        {"ignoring case", "Eax EAX eax", "eax", "x", false, false, 3},
        {"whole words only", "eax eaxx xeax eax", "eax", "e", true, true, 2},
        {"never across a double-byte character", "\xD6\xD0\xD6\xD0", "\xD0\xD6", "x", true,
         false, 0},
        {"no match", "abc", "z", "y", true, false, 0},
    };
    for (const ReplaceCountCase& c : cases) {
        auto editor = EditorWith(c.text);
        TextPos start{};
        TextPos end{};
        // Each case gets a fresh editor so earlier replacements cannot change its count; the case
        // name is streamed to identify a failing case.
        EXPECT_EQ(editor->View().ReplaceText(start, end, c.pattern.c_str(), c.replacement.c_str(),
                                             c.matchCase, c.wholeWord, false, false),
                  c.count)
            << c.name;
    }
    auto editor = EditorWith("aaa\r\naaa\r\naaa");
    CPfxEditView& view = editor->View();
    // This is the same selection as in the previous test: the four 'a's from offset 1 of the first
    // line to offset 2 of the second. The one-byte replacement keeps the line lengths.
    ASSERT_EQ(view.SelectRange(0, 1, 1, 2), 1);
    TextPos start{};
    TextPos end{};
    EXPECT_EQ(view.ReplaceText(start, end, "a", "b", true, false, false, true), 4);
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"abb", "bba", "aaa"}));
}

// In "xa" and "ya z" the last 'a' sits at offset 1 of the second line. Replaced by "bcd" it ends
// at offset 4, which is where the caret goes. The wait cursor is shown once, its depth is back to
// 0 at the end, and the whole window is invalidated.
TEST(ReplaceText, ReplaceAllLeavesTheCaretAfterTheLastReplacement) {
    auto editor = EditorWith("xa\r\nya z");
    TextPos start{};
    TextPos end{};
    ASSERT_TRUE(editor->View().ReplaceText(start, end, "a", "bcd", true, false, false, false));
    EXPECT_EQ(editor->View().CaretPos(), (TextPos{4, 1}));
    EXPECT_EQ(editor->Window().WaitCursorCount(), 1);
    EXPECT_EQ(editor->Window().WaitCursorDepth(), 0);
    EXPECT_TRUE(editor->Window().WholeInvalidated());
}

// The 40 'a's become 40 "xy" pairs (80 bytes), and "bab" becomes "bxyb". Wrap mode and column
// survive, the row count equals that of a new editor wrapped the same way over the result, and
// Undo restores the original row count.
TEST(ReplaceText, ReplaceAllOnAWrappedDocumentKeepsTheWrapping) {
    const std::string before = std::string(40, 'a') + "\r\nbab";
    std::string after;
    for (int i = 0; i < 40; ++i) after += "xy";
    after += "\r\nbxyb";
    auto editor = EditorWith(before);
    CPfxEditView& view = editor->View();
    view.SetWrapMode(2, 10);
    const int rowsBefore = editor->Doc().rowCount;
    TextPos start{};
    TextPos end{};
    ASSERT_TRUE(view.ReplaceText(start, end, "a", "xy", true, false, false, false));
    EXPECT_EQ(editor->Doc().wrapMode, 2);
    EXPECT_EQ(editor->Doc().wrapColumn, 10);
    EXPECT_EQ(JoinedText(editor->Doc()), after);
    auto expected = EditorWith(after);
    expected->View().SetWrapMode(2, 10);
    EXPECT_EQ(editor->Doc().rowCount, expected->Doc().rowCount);
    EXPECT_TRUE(TableInvariantsHold(editor->Doc()));
    ASSERT_EQ(view.Undo(), 1);
    EXPECT_EQ(JoinedText(editor->Doc()), before);
    EXPECT_EQ(editor->Doc().rowCount, rowsBefore);
}

// Replace-one ignores the pattern and replaces the ordered range 6 to 11 ("world") with "there!".
// It then reports the inserted text as 6 to 12, puts the caret at its end, and is recorded as
// kUndoReplaceOne.
TEST(ReplaceText, ReplaceOneReplacesTheRangeAndReportsTheInsertedText) {
    auto editor = EditorWith("hello world");
    TextPos start{11, 0};  // given backwards: the range is ordered
    TextPos end{6, 0};
    ASSERT_TRUE(
        editor->View().ReplaceText(start, end, "ignored", "there!", true, false, true, false));
    EXPECT_EQ(JoinedText(editor->Doc()), "hello there!");
    EXPECT_EQ(start, (TextPos{6, 0}));
    EXPECT_EQ(end, (TextPos{12, 0}));
    EXPECT_EQ(editor->View().CaretPos(), (TextPos{12, 0}));
    EXPECT_EQ(editor->Doc().LastKind(), kUndoReplaceOne);
    ASSERT_EQ(editor->View().Undo(), 1);
    EXPECT_EQ(JoinedText(editor->Doc()), "hello world");
}

// Both replace-all and replace-one are refused while ReadOnly is set; each refusal records notice
// {1, 0}, and the text stays "aaa".
TEST(ReplaceText, ReadOnlyRefusesWithNotice1) {
    auto editor = EditorWith("aaa");
    editor->Doc().ReadOnly = 1;
    TextPos start{0, 0};
    TextPos end{1, 0};
    EXPECT_FALSE(editor->View().ReplaceText(start, end, "a", "b", true, false, false, false));
    EXPECT_FALSE(editor->View().ReplaceText(start, end, "a", "b", true, false, true, false));
    EXPECT_EQ(JoinedText(editor->Doc()), "aaa");
    EXPECT_EQ(editor->Notices(), (std::vector<std::pair<int, int>>{{1, 0}, {1, 0}}));
}

// Each of the 300 lines holds one whole-word "eax", so the replace-all makes 300 changes while the
// history is limited to 64 records. One Undo must still return to the text as it was just after
// typing.
TEST(ReplaceText, AHugeReplaceAllIsUndoneWholeDespiteTheHistoryLimit) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "mov eax, 1\r\n";
    auto editor = EditorWith(text);
    CPfxEditDoc& doc = editor->Doc();
    CPfxEditView& view = editor->View();
    doc.recordLimit = 64;  // far fewer than the two records per changed line
    doc.growStep = 16;
    // Typing first leaves a command older than the replace-all, so undoing the replace-all can be
    // told apart from undoing everything.
    view.TypeText("x", 1);
    const std::string typed = JoinedText(doc);
    TextPos start{};
    TextPos end{};
    ASSERT_TRUE(view.ReplaceText(start, end, "eax", "ebx", true, true, false, false));
    const std::string replaced = JoinedText(doc);
    ASSERT_EQ(view.Undo(), 1);
    EXPECT_EQ(JoinedText(doc), typed);
    ASSERT_EQ(view.Redo(), 1);
    // Later commands push the oldest history out, a whole command at a time: undoing all
    // that is left ends in a state the text really had, never in a half-undone replace-all.
    for (int i = 0; i < 200; ++i) {
        // Each NewLine is a separate command at the top of the text, pushing older history out.
        PutCaret(*editor, 0, 0);
        view.NewLine();
    }
    // Undo repeats until it no longer returns 1, which means the history left is used up.
    while (view.Undo() == 1) {
    }
    const std::string oldest = JoinedText(doc);
    // Only the first 80 bytes are printed on failure, since the text runs to thousands of bytes.
    EXPECT_TRUE(oldest == text || oldest == typed || oldest == replaced) << oldest.substr(0, 80);
}

}  // namespace
