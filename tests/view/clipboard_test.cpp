// Copy, Cut and Paste through the in-memory clipboard: transfer text, blocks, appending.
#include "editor/document/edit_info.h"
#include "tests/view/view_test_support.h"

namespace {

int ColumnX(int column) {
    // The headless font is 8 pixels wide for every byte, so columns map straight to pixel x.
    return column * 8;  // the headless font: 8 pixels per byte
}

// Selects columns [left, right) of rows first..last as a column block.
void SelectColumns(CPfxEditView& view, int first, int last, int left, int right) {
    // ColumnSelect takes a pixel rectangle: x comes from the columns and y from the tops of the
    // first and last rows. Selection mode 2 confirms that a column block was made.
    view.ColumnSelect(platform::Rect{ColumnX(left), view.RowTop(first), ColumnX(right),
                                     view.RowTop(last)});
    ASSERT_EQ(view.m_nSelMode, 2);
}

// Undoes everything back to `before` and redoes to `after`, checking both texts.
void ExpectUndoRedo(HeadlessEditor& editor, const std::string& before, const std::string& after) {
    // A single Undo must bring back the text before the edit, so the edit has to be one undo step.
    editor.View().Undo();
    EXPECT_EQ(JoinedText(editor.Doc()), before) << "after one undo";
    editor.View().Redo();
    EXPECT_EQ(JoinedText(editor.Doc()), after) << "after one redo";
}

TEST(Copy, StreamSelectionOfAnLfDocumentGoesOutWithCrLf) {
    auto editor = EditorWith("one\ntwo\nthree");
    // The document records LF as its line-end style, but copying must still put CRLF on the
    // clipboard.
    ASSERT_EQ(editor->Doc().lineEndStyle, kLineEndLf);
    editor->View().SelectRange(0, 1, 2, 2);
    EXPECT_EQ(editor->View().Copy(false), 1);
    EXPECT_EQ(editor->ClipboardText(), "ne\r\ntwo\r\nth");
    EXPECT_FALSE(editor->Clipboard().HoldsOwnColumnBlock());
}

TEST(Copy, ZeroByteReachesTheClipboardAsASpace) {
    // The length 6 keeps the zero byte in the string, since a plain literal would end at it.
    auto editor = EditorWith(std::string("a\0b\r\nc", 6));
    // An end line of -1 carries the selection to the end of the text, as the copied text below is
    // the whole document.
    editor->View().SelectRange(0, 0, -1, 0);
    editor->View().Copy(false);
    EXPECT_EQ(editor->ClipboardText(), "a b\r\nc");
}

TEST(Copy, WithAppendAddsAfterTheClipboardTextWithoutSeparator) {
    auto editor = EditorWith("abc\r\ndef");
    editor->SetClipboardText("old");
    editor->View().SelectRange(1, 0, 1, 2);
    EXPECT_EQ(editor->View().Copy(true), 1);
    // With append set, "de" is joined right after "old"; the plain copy that follows replaces the
    // clipboard text.
    EXPECT_EQ(editor->ClipboardText(), "oldde");
    editor->View().SelectRange(0, 1, 0, 3);
    editor->View().Copy(false);
    EXPECT_EQ(editor->ClipboardText(), "bc");
}

TEST(Copy, NothingWithoutASelectionAndFailureWhenTheClipboardRefuses) {
    auto editor = EditorWith("abc");
    editor->SetClipboardText("kept");
    // With no selection Copy returns 0 and leaves "kept" on the clipboard.
    EXPECT_EQ(editor->View().Copy(false), 0);
    editor->View().SelectRange(0, 0, 0, 3);
    editor->Clipboard().RefuseWrites(true);
    // Once the clipboard refuses writes, both Copy and Cut return 0, and Cut must not delete the
    // text it could not store.
    EXPECT_EQ(editor->View().Copy(false), 0);
    EXPECT_EQ(editor->View().Cut(false), 0);
    EXPECT_EQ(JoinedText(editor->Doc()), "abc");  // a failed cut deletes nothing
    EXPECT_EQ(editor->ClipboardText(), "kept");
}

TEST(Cut, DeletesTheSelectionInOneUndoStepAndIsRefusedWhenReadOnly) {
    auto editor = EditorWith("abc\r\ndef");
    CPfxEditView& view = editor->View();
    view.SelectRange(0, 1, 1, 1);
    EXPECT_EQ(view.Cut(false), 1);
    EXPECT_EQ(editor->ClipboardText(), "bc\r\nd");
    EXPECT_EQ(JoinedText(editor->Doc()), "aef");
    ExpectUndoRedo(*editor, "abc\r\ndef", "aef");

    editor->Doc().ReadOnly = 1;
    // ClearRecords empties the recorded notices, so exactly one notice, the read-only one, can
    // follow the refused cut.
    editor->ClearRecords();
    view.SelectRange(0, 0, 0, 1);
    EXPECT_EQ(view.Cut(false), 0);
    EXPECT_EQ(JoinedText(editor->Doc()), "aef");
    ASSERT_EQ(editor->Notices().size(), 1u);
    EXPECT_EQ(editor->Notices()[0].first, kNoticeReadOnly);
}

TEST(Paste, ColumnCopyPastesBackAsABlockWithTabAndSpaceFill) {
    // Rows 0..2 give "bc", "gh", "lm"; pasted at column 10 of rows 3..5, where the rows are
    // shorter than 10 columns: the gap is filled with a tab to column 8 and spaces.
    auto editor = EditorWith("abcde\r\nfghij\r\nklmno\r\n1234567890X\r\nab\r\n");
    CPfxEditView& view = editor->View();
    SelectColumns(view, 0, 2, 1, 3);
    ASSERT_EQ(view.Copy(false), 1);
    EXPECT_EQ(editor->ClipboardText(), "bc\r\ngh\r\nlm\r\n");
    EXPECT_TRUE(editor->Clipboard().HoldsOwnColumnBlock());
    view.ClearSelection();
    view.MoveCaret(10, 3);
    const std::string before = JoinedText(editor->Doc());
    // Position -1, -1 means the caret position. Mode 0 pastes a block here because the clipboard
    // holds this editor's own column block.
    EXPECT_EQ(view.Paste(-1, -1, 0), 1);
    const std::string after =
        "abcde\r\nfghij\r\nklmno\r\n1234567890bcX\r\nab\t  gh\r\n\t  lm";
    EXPECT_EQ(JoinedText(editor->Doc()), after);
    EXPECT_EQ(view.CaretPos(), (TextPos{5, 5}));  // after the last inserted piece
    ExpectUndoRedo(*editor, before, after);
}

TEST(Paste, BlockFillUsesSpacesWhenTabsAreTypedAsSpaces) {
    EditInfo info;
    auto editor = EditorWith("abc\r\nx\r\ny");
    CPfxEditView& view = editor->View();
    // With SpacesForTabs on, row 1 "x" is padded to column 3 with two spaces and no tab.
    info.SpacesForTabs = 1;
    view.SetEditInfo(&info);
    editor->Clipboard().SetTextAsOtherProgram("P\r\nQ\r\n");
    view.MoveCaret(3, 0);
    EXPECT_EQ(view.Paste(-1, -1, 1), 1);  // mode 1: a block whatever the clipboard holds
    EXPECT_EQ(JoinedText(editor->Doc()), "abcP\r\nx  Q\r\ny");
}

TEST(Paste, AnotherProgramsTextAfterAColumnCopyPastesAsAStream) {
    auto editor = EditorWith("ab\r\ncd\r\nef");
    CPfxEditView& view = editor->View();
    SelectColumns(view, 0, 1, 0, 1);
    view.Copy(false);
    // Replacing the clipboard text with the same bytes drops the own-block mark, so mode 0 pastes
    // the lines as a stream after "e".
    editor->SetClipboardText("a\r\nc\r\n");  // the same bytes, but from another program
    EXPECT_FALSE(editor->Clipboard().HoldsOwnColumnBlock());
    view.ClearSelection();
    view.MoveCaret(1, 2);
    EXPECT_EQ(view.Paste(-1, -1, 0), 1);
    EXPECT_EQ(JoinedText(editor->Doc()), "ab\r\ncd\r\nea\r\nc\r\nf");
}

TEST(Paste, BlockBelowTheLastRowAddsRowsIndentedFromColumnZero) {
    auto editor = EditorWith("0123456789\r\nabc");
    CPfxEditView& view = editor->View();
    editor->Clipboard().SetTextAsOtherProgram("X\r\nY\r\nZ\r\n");
    view.MoveCaret(9, 0);
    EXPECT_EQ(view.Paste(-1, -1, 1), 1);
    // Row 1 "abc" is filled from column 3 to 9; the new row 2 gets 9 columns from 0.
    EXPECT_EQ(JoinedText(editor->Doc()), "012345678X9\r\nabc\t Y\r\n\t Z");
}

TEST(Paste, AppendToRowsAddsEachLineToOneRow) {
    // a, (empty) and b started on the second-to-last row x of a text whose last row is y.
    auto editor = EditorWith("x\r\ny");
    CPfxEditView& view = editor->View();
    editor->Clipboard().SetTextAsOtherProgram("a\r\n\r\nb");
    EXPECT_EQ(view.Paste(0, 0, 2), 1);
    EXPECT_EQ(JoinedText(editor->Doc()), "x a\r\ny\r\nb");
    EXPECT_EQ(view.CaretPos(), (TextPos{1, 2}));
    ExpectUndoRedo(*editor, "x\r\ny", "x a\r\ny\r\nb");
}

TEST(Paste, PositionFromTheHostIsClampedAndSnapped) {
    auto editor = EditorWith("\xD6\xD0\xCE\xC4\r\nz");
    editor->SetClipboardText("!");
    // Offset 1 falls inside the first double-byte character: it moves behind it.
    EXPECT_EQ(editor->View().Paste(0, 1, 0), 1);
    EXPECT_EQ(JoinedText(editor->Doc()), "\xD6\xD0!\xCE\xC4\r\nz");
    EXPECT_EQ(editor->View().Paste(7, 99, 0), 1);  // beyond the text: its end
    EXPECT_EQ(JoinedText(editor->Doc()), "\xD6\xD0!\xCE\xC4\r\nz!");
}

TEST(Paste, ReplacesTheSelectionInOneUndoStep) {
    auto editor = EditorWith("hello world");
    CPfxEditView& view = editor->View();
    editor->SetClipboardText("there\r\nmy");
    view.SelectRange(0, 6, 0, 11);
    EXPECT_EQ(view.Paste(-1, -1, 0), 1);
    EXPECT_EQ(JoinedText(editor->Doc()), "hello there\r\nmy");
    EXPECT_EQ(view.CaretPos(), (TextPos{2, 1}));
    ExpectUndoRedo(*editor, "hello world", "hello there\r\nmy");
}

// A paste that must fail: read-only sets ReadOnly, wrapping turns on wrap mode, clipboardHasText
// puts two lines on the clipboard, and mode is the Paste mode to try.
struct RefusedCase {
    const char* name;
    bool readOnly;
    bool wrapping;
    bool clipboardHasText;
    int mode;
};

class PasteRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PasteRefused, ReturnsZeroAndChangesNothing) {
    const RefusedCase& c = GetParam();
    auto editor = EditorWith("abc\r\ndef");
    CPfxEditView& view = editor->View();
    if (c.clipboardHasText) editor->SetClipboardText("X\r\nY");
    if (c.wrapping) view.SetWrapMode(2, 40);
    editor->Doc().ReadOnly = c.readOnly ? 1 : 0;
    view.SelectRange(0, 0, 0, 1);
    // Notices from the set-up steps are cleared, so only what Paste itself raises is checked.
    editor->ClearRecords();
    EXPECT_EQ(view.Paste(-1, -1, c.mode), 0);
    EXPECT_EQ(JoinedText(editor->Doc()), "abc\r\ndef");
    EXPECT_TRUE(view.HasSelection());  // not even the selection went
    // Only the read-only case may raise kNoticeReadOnly; an empty clipboard or wrapping fails
    // without that notice.
    const bool noticed = !editor->Notices().empty() && editor->Notices()[0].first == kNoticeReadOnly;
    EXPECT_EQ(noticed, c.readOnly);
    // CanPaste follows only the read-only flag and the clipboard text, so it stays true in both
    // wrapping cases even though those pastes fail.
    EXPECT_EQ(view.CanPaste(), !c.readOnly && c.clipboardHasText);
}

// Wrapping refuses block mode 1 and append mode 2 but not mode 0, which the next test shows
// succeeding.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasteRefused,
    ::testing::Values(RefusedCase{"read_only", true, false, true, 0},
                      RefusedCase{"empty_clipboard", false, false, false, 0},
                      RefusedCase{"block_while_wrapping", false, true, true, 1},
                      RefusedCase{"append_while_wrapping", false, true, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Paste, StreamWhileWrappingWorksAndAnOwnBlockBecomesAStream) {
    auto editor = EditorWith("ab\r\ncd");
    CPfxEditView& view = editor->View();
    SelectColumns(view, 0, 1, 0, 1);
    view.Copy(false);
    view.ClearSelection();
    view.SetWrapMode(2, 40);
    // While wrapping, a column paste is not offered, so mode 0 inserts the editor's own block
    // "a\r\nc\r\n" after "cd" as a stream.
    EXPECT_FALSE(view.CanPasteColumn());
    view.MoveCaret(2, 1);
    EXPECT_EQ(view.Paste(-1, -1, 0), 1);
    EXPECT_EQ(JoinedText(editor->Doc()), "ab\r\ncda\r\nc\r\n");
}

TEST(Paste, CharactersTheCodePageLacksAreReportedToTheDocument) {
    auto editor = EditorWith("");
    // The second argument 2 comes back as the value of the kNoticeCharactersReplaced notice, while
    // the text arrives with its "?" bytes.
    editor->Clipboard().SetTextAsOtherProgram("a?b?", 2);
    editor->View().Paste(-1, -1, 0);
    EXPECT_EQ(JoinedText(editor->Doc()), "a?b?");
    ASSERT_EQ(editor->Notices().size(), 1u);
    EXPECT_EQ(editor->Notices()[0], (std::pair<int, int>{kNoticeCharactersReplaced, 2}));
}

TEST(Paste, TextEndsAtAZeroByte) {
    auto editor = EditorWith("");
    // The length 5 keeps the zero byte, and the paste stops there, leaving "ab".
    editor->SetClipboardText(std::string("ab\0cd", 5));
    editor->View().Paste(-1, -1, 0);
    EXPECT_EQ(JoinedText(editor->Doc()), "ab");
}

}  // namespace
