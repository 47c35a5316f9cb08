// Drag-and-drop: moving and copying within a view, between two views, to and from other
// programs; refusals for read-only documents and drops onto the dragged selection.
#include "tests/view/view_test_support.h"

namespace {

// Converts a row and a text x to a client point four pixels below the row's top, so the point lies
// inside the row rather than on its top edge.
platform::Point At(CPfxEditView& view, int row, int textX) {
    return platform::Point{view.TextToClientX(textX), view.TextToClientY(view.RowTop(row)) + 4};
}

std::string SelectedBytes(CPfxEditView& view) {
    // Asks first for the length with CR LF line ends, then allocates one extra byte for the
    // terminator the copy writes, and finally shrinks the string to the count the copy returns.
    // For the block "bc" and "hi" that count is 8.
    const int length = view.SelectedTextLength(kLineEndCrLf, true);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(view.CopySelectedText(kLineEndCrLf, text.data(), length + 1)));
    return text;
}

// Starts the scripted drag by pressing the button inside the selection at text x of a row.
void PressInSelection(HeadlessEditor& editor, CPfxEditView& view, int row, int textX) {
    // Presses and releases at the same point; every test in this file checks the document right
    // after this call, so the drag scripted beforehand with ScriptNextDrag has to be complete by
    // the time it returns.
    const platform::Point p = At(view, row, textX);
    view.OnLButtonDown(platform::MK_LBUTTON, p);
    view.OnLButtonUp(0, p);
}

struct DragCase {
    const char* name;
    std::string text;
    TextPos selFrom;  // logical
    TextPos selTo;
    TextPos dropAt;  // row offset and row, turned into a client point
    bool ctrl;
    std::string after;
    std::string selectedAfter;
};

class DragWithinView : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragWithinView, MovesOrCopiesInOneUndoStep) {
    const DragCase& c = GetParam();
    auto editor = EditorWith(c.text);
    CPfxEditView& view = editor->View();
    view.SelectRange(c.selFrom.line, c.selFrom.offset, c.selTo.line, c.selTo.offset);
    // A column times 8 gives a text x, since every test in this file treats a character as 8
    // pixels wide.
    const platform::Point drop = At(view, c.dropAt.line, c.dropAt.offset * 8);
    editor->ScriptNextDrag(HeadlessEditor::DragEnd::SameView, drop.x, drop.y, c.ctrl);
    // The extra 4 pixels put the press in the middle of the selection's first character, which is
    // inside the selection.
    PressInSelection(*editor, view, c.selFrom.line, c.selFrom.offset * 8 + 4);
    EXPECT_EQ(JoinedText(editor->Doc()), c.after);
    EXPECT_EQ(SelectedBytes(view), c.selectedAfter);
    EXPECT_EQ(view.m_bDragSource, 0);
    // The kind of the last undo record depends only on Ctrl. A single Undo and a single Redo must
    // be enough to undo and redo the whole drag.
    EXPECT_EQ(editor->Doc().LastKind(), c.ctrl ? kUndoDragCopy : kUndoDragMove);
    view.Undo();
    EXPECT_EQ(JoinedText(editor->Doc()), c.text);
    view.Redo();
    EXPECT_EQ(JoinedText(editor->Doc()), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DragWithinView,
    ::testing::Values(
        // The selected bc of abcd dragged to the end of the row.
        DragCase{"move_to_row_end", "abcd", {1, 0}, {3, 0}, {4, 0}, false, "adbc", "bc"},
        DragCase{"copy_to_row_end", "abcd", {1, 0}, {3, 0}, {4, 0}, true, "abcdbc", "bc"},
        DragCase{"move_before_selection", "abcd", {2, 0}, {4, 0}, {0, 0}, false, "cdab", "cd"},
        DragCase{"move_to_later_line",
                 "ab\r\ncd\r\nef",
                 {0, 0},
                 {2, 0},
                 {1, 2},
                 false,
                 "\r\ncd\r\neabf",
                 "ab"},
        DragCase{"move_lines_down",
                 "ab\r\ncd\r\nef",
                 {0, 0},
                 {0, 1},
                 {0, 2},
                 false,
                 "cd\r\nab\r\nef",
                 "ab\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DragDrop, ColumnBlockMovedWithinTheViewStaysABlock) {
    auto editor = EditorWith("abcdef\r\nghijkl\r\nmnopqr");
    CPfxEditView& view = editor->View();
    // The rectangle covers x 8 to 24, which is columns 1 and 2, on rows 0 and 1.
    view.ColumnSelect(platform::Rect{8, 0, 24, view.RowTop(1)});  // "bc" and "hi"
    ASSERT_EQ(SelectedBytes(view), "bc\r\nhi\r\n");
    // Dropped at column 5 of row 1, which is column 3 once the block is gone: the block
    // goes there and onto the row below.
    const platform::Point drop = At(view, 1, 5 * 8);
    editor->ScriptNextDrag(HeadlessEditor::DragEnd::SameView, drop.x, drop.y, false);
    PressInSelection(*editor, view, 0, 12);
    // Removing the block leaves "gjkl" on row 1. Inserting at column 3 gives "gjk" + "bc" + "l",
    // and "hi" goes into row 2 at the same column, giving "mno" + "hi" + "pqr".
    EXPECT_EQ(JoinedText(editor->Doc()), "adef\r\ngjkbcl\r\nmnohipqr");
    // The selection mode is still 2 after the drop, and the selected bytes are unchanged, so the
    // dropped text is selected as a block again.
    EXPECT_EQ(view.m_nSelMode, 2);
    EXPECT_EQ(SelectedBytes(view), "bc\r\nhi\r\n");
}

TEST(DragDrop, DropOntoTheDraggedSelectionDoesNothing) {
    auto editor = EditorWith("abcdef");
    CPfxEditView& view = editor->View();
    view.SelectRange(0, 1, 0, 5);
    // Column 3 lies inside the selected offsets 1 to 5. Dropping there changes nothing, leaves no
    // undo record and clears the selection.
    const platform::Point drop = At(view, 0, 3 * 8);
    editor->ScriptNextDrag(HeadlessEditor::DragEnd::SameView, drop.x, drop.y, false);
    PressInSelection(*editor, view, 0, 2 * 8);
    EXPECT_EQ(JoinedText(editor->Doc()), "abcdef");
    EXPECT_FALSE(view.CanUndo());
    EXPECT_FALSE(view.HasSelection());
}

struct OtherProgramCase {
    const char* name;
    bool ctrl;
    bool readOnly;
    std::string after;
};

class DragToOtherProgram : public ::testing::TestWithParam<OtherProgramCase> {};

TEST_P(DragToOtherProgram, HandsOverTheTextAndDeletesItOnlyForAWritableMove) {
    const OtherProgramCase& c = GetParam();
    // The lone LF becomes a document line break, which JoinedText reports as CR LF.
    auto editor = EditorWith("one\ntwo");
    CPfxEditView& view = editor->View();
    view.SelectRange(0, 1, 1, 1);
    editor->Doc().ReadOnly = c.readOnly ? 1 : 0;
    editor->ScriptNextDrag(HeadlessEditor::DragEnd::OtherProgram, 0, 0, c.ctrl);
    PressInSelection(*editor, view, 0, 2 * 8);
    EXPECT_EQ(editor->TextDroppedOnOtherProgram(), "ne\r\nt");
    EXPECT_EQ(JoinedText(editor->Doc()), c.after);
    EXPECT_FALSE(view.HasSelection());
    // Only a writable move changes the text ("o" + "wo"), and only then is there an undo step to
    // check.
    if (JoinedText(editor->Doc()) != "one\r\ntwo") {
        view.Undo();  // the deletion is one undo step
        EXPECT_EQ(JoinedText(editor->Doc()), "one\r\ntwo");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DragToOtherProgram,
                         ::testing::Values(OtherProgramCase{"copy", true, false, "one\r\ntwo"},
                                           OtherProgramCase{"move", false, false, "owo"},
                                           OtherProgramCase{"move_read_only", false, true,
                                                            "one\r\ntwo"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DragDrop, MoveToTheSecondViewIsDoneByTheSourceViewInOneUndoStep) {
    auto editor = EditorWith("abc\r\ndef\r\nghi");
    CPfxEditView& first = editor->View();
    CPfxEditView& second = editor->AddSecondView(640, 200);
    first.SelectRange(0, 0, 0, 2);  // "ab"
    // Row 2 at column 3 is the end of "ghi".
    const platform::Point drop = At(second, 2, 3 * 8);
    editor->ScriptNextDragToSecondView(drop.x, drop.y, false);
    PressInSelection(*editor, first, 0, 4);
    EXPECT_EQ(JoinedText(editor->Doc()), "c\r\ndef\r\nghiab");
    EXPECT_EQ(SelectedBytes(first), "ab");  // the source view selects the moved text
    // Even with two views open, the source view does the whole move, so the move is one undo step
    // there.
    EXPECT_EQ(first.m_bDroppedOnSelf, 0);
    first.Undo();
    EXPECT_EQ(JoinedText(editor->Doc()), "abc\r\ndef\r\nghi");
}

TEST(DragDrop, CopyFromTheSecondViewToTheFirst) {
    auto editor = EditorWith("abc\r\ndef");
    CPfxEditView& first = editor->View();
    CPfxEditView& second = editor->AddSecondView(640, 200);
    second.SelectRange(1, 0, 1, 3);  // "def"
    const platform::Point drop = At(first, 0, 0);
    editor->ScriptNextDragToFirstView(drop.x, drop.y, true);
    PressInSelection(*editor, second, 1, 4);
    EXPECT_EQ(JoinedText(editor->Doc()), "defabc\r\ndef");
    // Undo is called on the second view, where the drag started, not on the view that received the
    // text.
    second.Undo();
    EXPECT_EQ(JoinedText(editor->Doc()), "abc\r\ndef");
}

TEST(DragDrop, TextFromAnotherProgramIsInsertedAtTheDropPoint) {
    auto editor = EditorWith("abc\r\ndef");
    CPfxEditView& view = editor->View();
    const platform::Point drop = At(view, 1, 8);
    EXPECT_TRUE(editor->DropFromOtherProgram(drop.x, drop.y, "X\r\nY", false));
    EXPECT_EQ(JoinedText(editor->Doc()), "abc\r\ndX\r\nYef");
    EXPECT_FALSE(view.HasSelection());  // only a drag of this view's own text stays selected
    EXPECT_EQ(view.CaretPos(), (TextPos{1, 2}));
    // Another program's text never pastes as a block, even with a block's shape.
    editor->SetText("ab\r\ncd");
    EXPECT_TRUE(
        editor->DropFromOtherProgram(At(view, 0, 8).x, At(view, 0, 8).y, "1\r\n2\r\n", true));
    EXPECT_EQ(JoinedText(editor->Doc()), "a1\r\n2\r\nb\r\ncd");
}

TEST(DragDrop, ReadOnlyDocumentsRefuseDrops) {
    auto editor = EditorWith("abc");
    CPfxEditView& view = editor->View();
    editor->Doc().ReadOnly = 1;
    const platform::Point p = At(view, 0, 8);
    const platform::HeadlessDropData data("X", false);
    // A read-only document refuses the drop at every stage: on entering, while hovering, when the
    // data is dropped, and through the helper.
    EXPECT_EQ(view.OnDragEnter(data, 0, p), platform::kDropNone);
    EXPECT_EQ(view.OnDragOver(data, 0, p), platform::kDropNone);
    EXPECT_FALSE(view.OnDrop(data, platform::kDropCopy, p));
    EXPECT_FALSE(editor->DropFromOtherProgram(p.x, p.y, "X", true));
    EXPECT_EQ(JoinedText(editor->Doc()), "abc");
}

TEST(DragDrop, DataWithoutTextIsRefused) {
    auto editor = EditorWith("abc");
    CPfxEditView& view = editor->View();
    const platform::HeadlessDropData data("", false, false);
    const platform::Point p = At(view, 0, 8);
    EXPECT_EQ(view.OnDragEnter(data, 0, p), platform::kDropNone);
    EXPECT_FALSE(view.OnDrop(data, platform::kDropMove, p));
    EXPECT_EQ(JoinedText(editor->Doc()), "abc");
}

// ---- Scrolling while the drag hovers near an edge ------------------------------------------

struct DragScrollFixture : ::testing::Test {
    // The members are declared in this order so that editor exists before view binds to it. The
    // 100 numbered lines plus a final empty line are more than the window shows.
    std::unique_ptr<HeadlessEditor> editor = EditorWith(Numbered(100));
    CPfxEditView& view = editor->View();
    const platform::HeadlessDropData data{"X", false};

    static std::string Numbered(int lines) {
        std::string text;
        // Each line reads "line i" for index i, which the drop test below relies on.
        for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + "\r\n";
        return text;
    }
    bool TimerRuns() const {
        return editor->Window().Timers().count(CPfxEditView::kDragScrollTimer) != 0;
    }
    // Calls the timer handler directly, standing in for the window's timer firing.
    void Tick(int times) {
        for (int i = 0; i < times; ++i) view.OnTimer(CPfxEditView::kDragScrollTimer);
    }
    // Three pixels inside the bottom edge of the text area, and likewise near the top, is inside
    // the scroll zone. Middle is outside both zones.
    platform::Point NearBottom() const {
        return {view.m_rcText.left + 20, view.m_rcText.bottom - 3};
    }
    platform::Point NearTop() const { return {view.m_rcText.left + 20, view.m_rcText.top + 3}; }
    platform::Point Middle() const {
        return {view.m_rcText.left + 20, (view.m_rcText.top + view.m_rcText.bottom) / 2};
    }
};

TEST_F(DragScrollFixture, HoveringNearTheBottomScrollsDownOnTheTimerUntilTheMouseLeavesTheZone) {
    // Entering away from the edges starts no timer. Moving into the zone starts it with
    // kDragScrollMilliseconds, and each tick scrolls one row, so three ticks take the top row from
    // 0 to 3.
    view.OnDragEnter(data, 0, Middle());
    EXPECT_FALSE(TimerRuns());
    view.OnDragOver(data, 0, NearBottom());
    ASSERT_TRUE(TimerRuns());
    EXPECT_EQ(editor->Window().Timers().at(CPfxEditView::kDragScrollTimer),
              CPfxEditView::kDragScrollMilliseconds);
    Tick(3);
    EXPECT_EQ(view.m_nTopRow, 3);
    // The drop caret stays under the hovering point, on the row scrolled there.
    const int rowUnderPoint = view.RowAtY(view.ClientToTextY(NearBottom().y));
    EXPECT_EQ(editor->Window().CaretState().pos.y, view.TextToClientY(view.RowTop(rowUnderPoint)));
    view.OnDragOver(data, 0, NearBottom());  // still in the zone: the timer keeps running
    Tick(1);
    EXPECT_EQ(view.m_nTopRow, 4);
    // Leaving the zone kills the timer, and later calls to OnTimer do not scroll.
    view.OnDragOver(data, 0, Middle());
    EXPECT_FALSE(TimerRuns());
    Tick(2);  // a tick already queued does nothing
    EXPECT_EQ(view.m_nTopRow, 4);
    view.OnDragLeave();
}

TEST_F(DragScrollFixture, HoveringNearTheTopScrollsUpAndLeavingStopsIt) {
    // The view is scrolled to row 10 first so there is room to scroll up. The timer starts on
    // entering, not just on hovering, and four ticks bring the top row to 6.
    view.OnVScroll(platform::SB_THUMBPOSITION, 10);
    ASSERT_EQ(view.m_nTopRow, 10);
    view.OnDragEnter(data, 0, NearTop());
    ASSERT_TRUE(TimerRuns());
    Tick(4);
    EXPECT_EQ(view.m_nTopRow, 6);
    view.OnDragLeave();
    EXPECT_FALSE(TimerRuns());
    Tick(1);
    EXPECT_EQ(view.m_nTopRow, 6);
}

// Text dragged from another program reaches a line that was below the window when the drag
// began; the drop ends the scrolling.
TEST_F(DragScrollFixture, TextCanBeDroppedOnALineScrolledIntoView) {
    // The last row visible before any scrolling; the drop must land below it.
    const int lastVisible = view.m_nTopRow + view.m_nVisibleRows - 1;
    view.OnDragEnter(data, 0, NearBottom());
    Tick(5);
    ASSERT_TRUE(view.OnDrop(data, platform::kDropCopy, NearBottom()));
    EXPECT_FALSE(TimerRuns());
    const std::vector<std::string> lines = Lines(editor->Doc());
    int dropped = -1;
    // Finds the line containing the dropped X; if several lines matched, the last one would win.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find('X') != std::string::npos) dropped = static_cast<int>(i);
    }
    ASSERT_GT(dropped, lastVisible);
    std::string line = lines[static_cast<size_t>(dropped)];
    // With the X removed, the line must equal the numbered text for its own index. This shows the
    // drop split no line and shifted no lines.
    line.erase(line.find('X'), 1);
    EXPECT_EQ(line, "line " + std::to_string(dropped));
}

TEST(DragDrop, TheDropCaretFollowsTheMouseAndTheCaretComesBackOnLeave) {
    auto editor = EditorWith("abcdef\r\nghijkl");
    CPfxEditView& view = editor->View();
    const platform::HeadlessDropData data("X", false);
    const platform::Point caretBefore = editor->Window().CaretState().pos;
    // Text x 26 lies within the character at column 3, so the drawn caret sits at x 24 on row 1. A
    // plain hover reports a move.
    EXPECT_EQ(view.OnDragEnter(data, 0, At(view, 1, 3 * 8 + 2)), platform::kDropMove);
    EXPECT_EQ(editor->Window().CaretState().pos,
              (platform::Point{view.TextToClientX(24), view.TextToClientY(view.RowTop(1))}));
    // Holding Ctrl turns the effect into a copy. At text x 41 the caret goes to x 40, column 5.
    EXPECT_EQ(view.OnDragOver(data, platform::MK_CONTROL, At(view, 0, 5 * 8 + 1)),
              platform::kDropCopy);
    EXPECT_EQ(editor->Window().CaretState().pos.x, view.TextToClientX(40));
    EXPECT_EQ(view.CaretPos(), (TextPos{0, 0}));  // only the drawn caret moved
    // Leaving shows the caret again at the position it had before the drag entered.
    view.OnDragLeave();
    EXPECT_TRUE(editor->Window().CaretVisible());
    EXPECT_EQ(editor->Window().CaretState().pos, caretBefore);
}

}  // namespace
