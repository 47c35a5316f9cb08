// The view's editing commands: typing, overwrite, Tab, Enter, Backspace, Delete, ranges.
#include "editor/document/edit_info.h"
#include "tests/view/view_test_support.h"

namespace {

struct OverwriteCase {
    const char* name;
    std::string before;
    int caret;
    std::string typed;
    std::string after;
};

class Overwrite : public ::testing::TestWithParam<OverwriteCase> {};

// Overwrite mode is turned on, the caret is put at byte offset `caret` on row 0, and `typed` goes
// in with one TypeText call. The line-count check shows that overwriting runs out at the CR LF and
// never eats it. For example, "ab\r\ncd" with the caret at 1 and "xyz" typed: x replaces b, then y
// and z are appended, giving "axyz", and row 1 "cd" survives.
TEST_P(Overwrite, ReplacesWholeCharactersButNeverALineBreak) {
    const OverwriteCase& c = GetParam();
    auto editor = EditorWith(c.before);
    // On a fresh editor one toggle turns overwrite on, as the read-only test also shows with
    // m_bOverwrite becoming 1.
    editor->View().ToggleOverwrite();
    PutCaret(*editor, c.caret, 0);
    editor->View().TypeText(c.typed.data(), static_cast<int>(c.typed.size()));
    EXPECT_EQ(Lines(editor->Doc()).front(), c.after);
    EXPECT_EQ(editor->Doc().lineCount, c.before.find("\r\n") == std::string::npos ? 1 : 2);
}

// GBK: 中 is D6 D0, 文 is CE C4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Overwrite,
    ::testing::Values(OverwriteCase{"double_byte_over_a_single_byte", "ab", 0, "\xD6\xD0",
                                    "\xD6\xD0"
                                    "b"},
                      OverwriteCase{"single_byte_over_a_double_byte",
                                    "\xD6\xD0"
                                    "b",
                                    0, "x", "xb"},
                      OverwriteCase{"at_line_end_appends", "ab\r\ncd", 2, "xyz", "abxyz"},
                      OverwriteCase{"runs_out_at_line_end", "ab\r\ncd", 1, "xyz", "axyz"},
                      OverwriteCase{"two_over_two", "abcd", 1, "\xCE\xC4z", "a\xCE\xC4zd"}),
    [](const auto& info) { return std::string(info.param.name); });

// One Enter case. `spacesForTabs` goes into EditInfo::SpacesForTabs, and `after` holds both
// expected lines.
struct EnterCase {
    const char* name;
    std::string line;
    int caret;
    int spacesForTabs;
    std::vector<std::string> after;
};

class Enter : public ::testing::TestWithParam<EnterCase> {};

TEST_P(Enter, CopiesTheIndentationBeforeTheCaret) {
    const EnterCase& c = GetParam();
    auto editor = EditorWith(c.line);
    // The view is given the address of this local, so it is set back to nullptr at the end, before
    // `info` goes out of scope.
    EditInfo info;
    info.SpacesForTabs = c.spacesForTabs;
    editor->View().SetEditInfo(&info);
    PutCaret(*editor, c.caret, 0);
    editor->View().NewLine();
    EXPECT_EQ(Lines(editor->Doc()), c.after);
    const TextPos caret = editor->View().CaretPos();
    EXPECT_EQ(caret.line, 1);
    EXPECT_EQ(caret.offset,
              static_cast<int>(c.after[1].size()) - static_cast<int>(c.line.size() - c.caret));
    editor->View().SetEditInfo(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Enter,
    ::testing::Values(
        EnterCase{"tab_and_two_spaces", "\t  mov", 3, 0, {"\t  ", "\t  mov"}},
        EnterCase{"tab_and_two_spaces_as_spaces", "\t  mov", 3, 1, {"\t  ", "          mov"}},
        EnterCase{"indent_stops_at_the_caret", "    x", 2, 0, {"  ", "    x"}},
        EnterCase{"nine_spaces_become_tab_and_space", "         x", 10, 0, {"         x", "\t "}},
        EnterCase{"no_indent", "ab", 1, 0, {"a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// In overwrite mode Enter splits nothing. The caret goes to offset 0 of the next row and the
// document stays unmodified. The enter-pressed event is still the last one recorded.
TEST(EditingCommands, EnterInOverwriteModeMovesToTheNextRowOnly) {
    auto editor = EditorWith("ab\r\ncd");
    editor->View().ToggleOverwrite();
    PutCaret(*editor, 1, 0);
    editor->View().NewLine();
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(editor->View().CaretPos(), (TextPos{0, 1}));
    EXPECT_FALSE(editor->Doc().IsModified());
    ASSERT_FALSE(editor->Events().empty());
    EXPECT_EQ(editor->Events().back().number, kEventEnterPressed);
}

TEST(EditingCommands, BackspaceJoinsLinesAndDoesNothingAtTheStart) {
    auto editor = EditorWith("ab\r\ncd");
    PutCaret(*editor, 0, 0);
    // Records are cleared first, so the empty-event check below covers only this Backspace at the
    // very start.
    editor->ClearRecords();
    editor->View().Backspace(false);
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_TRUE(editor->Events().empty());
    PutCaret(*editor, 0, 1);
    // From offset 0 of row 1, Backspace joins the rows. The caret ends at offset 2, the old length
    // of row 0.
    editor->View().Backspace(false);
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"abcd"}));
    EXPECT_EQ(editor->View().CaretPos(), (TextPos{2, 0}));
    ASSERT_FALSE(editor->Events().empty());
    EXPECT_EQ(editor->Events().back().number, kEventBackspacePressed);
    EXPECT_EQ(editor->Events().back().flag, 0);
}

// `backspace` picks Backspace over DeleteForward, and `byWord` is passed to either one.
struct DeleteKeyCase {
    const char* name;
    std::string line;
    int caret;
    bool backspace;
    bool byWord;
    std::string after;
};

class DeleteKeys : public ::testing::TestWithParam<DeleteKeyCase> {};

TEST_P(DeleteKeys, RemoveACharacterOrAWord) {
    const DeleteKeyCase& c = GetParam();
    auto editor = EditorWith(c.line);
    PutCaret(*editor, c.caret, 0);
    if (c.backspace) {
        editor->View().Backspace(c.byWord);
    } else {
        editor->View().DeleteForward(c.byWord);
    }
    EXPECT_EQ(Lines(editor->Doc()).front(), c.after);
}

// Worked cases. "mov eax   " with Backspace by word from 10 removes the blanks and then "eax",
// leaving "mov ". Delete by word on "mov eax" removes the word and its blanks, leaving "eax". A
// delimiter run such as ",," goes as one unit, and blanks after it go too.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteKeys,
    ::testing::Values(
        DeleteKeyCase{"backspace_double_byte", "a\xD6\xD0", 3, true, false, "a"},
        DeleteKeyCase{"delete_double_byte",
                      "\xD6\xD0"
                      "b",
                      0, false, false, "b"},
        DeleteKeyCase{"backspace_word", "mov eax, ebx", 12, true, true, "mov eax, "},
        DeleteKeyCase{"backspace_word_over_blanks", "mov eax   ", 10, true, true, "mov "},
        DeleteKeyCase{"backspace_delimiter_run", "a,,", 3, true, true, "a"},
        DeleteKeyCase{"delete_word_and_blanks", "mov eax", 0, false, true, "eax"},
        DeleteKeyCase{"delete_word_to_delimiter", "eax, ebx", 0, false, true, ", ebx"},
        DeleteKeyCase{"delete_delimiters_then_blanks", ",, x", 0, false, true, "x"}),
    [](const auto& info) { return std::string(info.param.name); });

// Delete at the end of row 0 pulls row 1 up. At the end of the last row it changes nothing and
// records no event.
TEST(EditingCommands, DeleteAtTheEndJoinsWithTheNextLine) {
    auto editor = EditorWith("ab\r\ncd");
    PutCaret(*editor, 2, 0);
    editor->View().DeleteForward(false);
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"abcd"}));
    PutCaret(*editor, 4, 0);
    editor->ClearRecords();
    editor->View().DeleteForward(false);
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"abcd"}));
    EXPECT_TRUE(editor->Events().empty());
}

// Without EditInfo, Tab inserts a literal tab. With SpacesForTabs 1 and TabSize 4, a Tab at column
// 1 inserts 3 spaces to reach column 4, so "abc\t" becomes "a   bc\t".
TEST(EditingCommands, TabInsertsOneTabOrSpacesToTheNextStop) {
    auto editor = EditorWith("abc");
    PutCaret(*editor, 3, 0);
    editor->View().InsertTab();
    EXPECT_EQ(Lines(editor->Doc()).front(), "abc\t");
    EditInfo info;
    info.SpacesForTabs = 1;
    info.TabSize = 4;
    editor->View().SetEditInfo(&info);
    PutCaret(*editor, 1, 0);
    editor->View().InsertTab();
    EXPECT_EQ(Lines(editor->Doc()).front(), "a   bc\t");
    editor->View().SetEditInfo(nullptr);
}

// With the second value 1, the typed bytes are dropped. With 0, they go in. Either way, the first
// recorded event is the chars-typed event carrying "ab".
TEST(EditingCommands, CharsTypedWithATrueResultCancelsTheInput) {
    auto editor = EditorWith("");
    editor->SetCharsTypedResult(true, 1);
    editor->View().TypeText("ab", 2);
    EXPECT_EQ(Lines(editor->Doc()).front(), "");
    editor->SetCharsTypedResult(true, 0);
    editor->View().TypeText("ab", 2);
    EXPECT_EQ(Lines(editor->Doc()).front(), "ab");
    ASSERT_GE(editor->Events().size(), 2u);
    EXPECT_EQ(editor->Events().front().number, kEventCharsTyped);
    EXPECT_EQ(editor->Events().front().text, "ab");
}

// Every editing call is refused while ReadOnly is 1. Together the refused calls must leave exactly
// eight notices, each the pair {1, 0}, and the lines unchanged.
TEST(EditingCommands, ReadOnlyRefusesEveryEditWithNotice1) {
    auto editor = EditorWith("ab\r\ncd");
    editor->Doc().ReadOnly = 1;
    CPfxEditView& view = editor->View();
    PutCaret(*editor, 1, 0);
    view.TypeText("x", 1);
    view.InsertTab();
    view.NewLine();
    view.Backspace(false);
    view.DeleteForward(true);
    EXPECT_EQ(view.InsertTextAt(0, 0, "x", 1), 0);
    EXPECT_EQ(view.DeleteRange(0, 0, -1, 0), 0);
    EXPECT_EQ(view.DeleteRange(-1, 0, -1, 0), 0);
    EXPECT_EQ(view.Undo(), 0);
    view.ToggleOverwrite();  // still allowed
    EXPECT_EQ(view.m_bOverwrite, 1);
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(editor->Notices().size(), 8u);
    for (const auto& notice : editor->Notices()) EXPECT_EQ(notice, (std::pair<int, int>{1, 0}));
}

// Arguments are row, offset, row, offset. A row of -1 as the end means the end of the text, so the
// first call empties the document down to one empty row with no bytes.
TEST(EditingCommands, DeleteRangeSpecialValues) {
    auto editor = EditorWith("ab\r\ncd\r\nef");
    EXPECT_EQ(editor->View().DeleteRange(0, 0, -1, 0), 1);
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{""}));
    EXPECT_EQ(editor->Doc().rowCount, 1);
    EXPECT_EQ(editor->Doc().textLength, 0);

    editor->SetText("abcdef");
    // Offsets 4 and 1 are swapped, so bytes 1 to 3 ("bcd") go and "aef" is left.
    EXPECT_EQ(editor->View().DeleteRange(0, 4, 0, 1), 1);  // reversed on one row: swapped
    EXPECT_EQ(Lines(editor->Doc()).front(), "aef");
    PutCaret(*editor, 0, 0);
    // With the caret at 0, this removes one character, just as the Delete key would.
    EXPECT_EQ(editor->View().DeleteRange(-1, 5, -1, 9), 1);  // acts as Delete
    EXPECT_EQ(Lines(editor->Doc()).front(), "ef");
    // Positions from the host are clamped and snapped into a double-byte character.
    editor->SetText(
        "a\xD6\xD0"
        "b\r\nc");
    // Offset 2 is the trail byte of D6 D0, so the start moves behind the character to offset 3.
    // The end 99, 99 is clamped to the end of the text, and "b\r\nc" is removed.
    EXPECT_EQ(editor->View().DeleteRange(0, 2, 99, 99), 1);
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"a\xD6\xD0"}));
}

TEST(EditingCommands, InsertTextAtUsesTheCaretOrANormalisedPosition) {
    auto editor = EditorWith("ab\r\ncd");
    PutCaret(*editor, 1, 1);
    // -1, -1 inserts at the caret (offset 1, row 1), so "cd" becomes "cXd". Offset 99 on row 0 is
    // clamped to the row's end, and the CR LF in "Y\r\nZ" adds a row.
    EXPECT_EQ(editor->View().InsertTextAt(-1, -1, "X", 1), 1);
    EXPECT_EQ(editor->View().InsertTextAt(0, 99, "Y\r\nZ", 4), 1);
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"abY", "Z", "cXd"}));
    EXPECT_EQ(editor->Doc().LastKind(), kUndoInsertAt);
}

TEST(EditingCommands, TypingReplacesTheSelectionAndColumnDeletionKeepsRows) {
    auto editor = EditorWith("abcd\r\nefgh\r\nijkl");
    // Offset 1 of row 0 through offset 2 of row 1 covers "bcd\r\nef". Typing X replaces it, giving
    // "aXgh", and the rows merge.
    editor->View().SelectRange(0, 1, 1, 2);
    editor->View().TypeText("X", 1);
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"aXgh", "ijkl"}));
    editor->View().ColumnSelect(platform::Rect{8, 0, 24, 16});  // columns 1..3 of rows 0 and 1
    // A selection mode of 2 is the column selection made by ColumnSelect.
    EXPECT_EQ(editor->View().m_nSelMode, 2);
    // Column deletion returns 0. It takes columns 1 and 2 out of each row but keeps both rows, so
    // "aXgh" becomes "ah" and "ijkl" becomes "il". With nothing selected any more, the second call
    // returns -1.
    EXPECT_EQ(editor->View().DeleteSelectedText(), 0);
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"ah", "il"}));
    EXPECT_EQ(editor->View().DeleteSelectedText(), -1);
}

}  // namespace
