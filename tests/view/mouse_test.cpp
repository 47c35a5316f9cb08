// Mouse input: clicks, Shift+click, the number bar, word and column drags, cursors, scrolling,
// a lost capture, and the context menu from the mouse and from the keyboard.
#include "editor/view/kiv_code_editor_view.h"
#include "platform/keys.h"
#include "tests/view/view_test_support.h"

namespace {

// The client point over text x of a row (inside the row's band).
platform::Point At(CPfxEditView& view, int row, int textX) {
    // The 4 px below the row's top keeps the point inside that row's 16 px band, so the hit test
    // cannot fall on the boundary with the row above.
    return platform::Point{view.TextToClientX(textX), view.TextToClientY(view.RowTop(row)) + 4};
}

// The selected bytes of a single-line selection, or "" without one.
std::string SelectedBytes(CPfxEditView& view) {
    // The length is taken with CRLF line ends. The buffer gets one byte more than that so the copy
    // has room for a terminator. The string is then cut to the count CopySelectedText returns, so
    // the terminator never ends up in the compared bytes.
    const int length = view.SelectedTextLength(kLineEndCrLf, true);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(view.CopySelectedText(kLineEndCrLf, text.data(), length + 1)));
    return text;
}

// A press and a release at one point with no move between them, so no drag starts. Shift is passed
// only to the press, which is where the Shift+click tests need it.
void Click(HeadlessEditor& editor, platform::Point p, bool shift = false) {
    editor.LeftDown(p.x, p.y, shift);
    editor.LeftUp(p.x, p.y);
}

// One click on row 0: the text x clicked and the byte offset the caret must land on.
struct HitCase {
    const char* name;
    int textX;
    int offset;
};

class ClickOnCharacter : public ::testing::TestWithParam<HitCase> {};

// "a", a double-byte character (16 px) and "b": boundaries at x 0, 8, 24, 32.
TEST_P(ClickOnCharacter, PutsTheCaretAtTheNearerBoundary) {
    // The literal is split after the two escapes because a following "b" would otherwise be read
    // as another hex digit of the second escape. That would turn the four bytes into three.
    auto editor = EditorWith(
        "a\xD6\xD0"
        "b");
    // For example, x 12 lies in the left half of the wide character (8..24, middle 16), so the
    // caret goes to offset 1. x 20 lies in the right half, so it goes to offset 3, past both of
    // its bytes.
    Click(*editor, At(editor->View(), 0, GetParam().textX));
    EXPECT_EQ(editor->View().CaretPos(), (TextPos{GetParam().offset, 0}));
    // A plain click leaves no selection and gives the mouse capture back on release.
    EXPECT_FALSE(editor->View().HasSelection());
    EXPECT_FALSE(editor->Window().HasCapture());
}

// Each case's name becomes the name of its test instance.
INSTANTIATE_TEST_SUITE_P(Cases, ClickOnCharacter,
                         ::testing::Values(HitCase{"left_half_of_a", 3, 0},
                                           HitCase{"right_half_of_a", 5, 1},
                                           HitCase{"left_half_of_wide", 12, 1},
                                           HitCase{"right_half_of_wide", 20, 3},
                                           HitCase{"beyond_the_row", 200, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mouse, ShiftClickExtendsFromTheAnchorNotFromTheCaret) {
    auto editor = EditorWith("0123456789\r\nabcdefghij");
    CPfxEditView& view = editor->View();
    // Row 1 at x 24 is offset 3, so the selection runs from the anchor (2, 0) and not from the old
    // caret 5. That gives "23456789\r\nabc".
    view.SelectRange(0, 2, 0, 5);  // anchor 2, caret 5
    Click(*editor, At(view, 1, 3 * 8), true);
    EXPECT_EQ(view.SelectionAnchor(), (TextPos{2, 0}));
    EXPECT_EQ(view.CaretPos(), (TextPos{3, 1}));
    EXPECT_EQ(SelectedBytes(view), "23456789\r\nabc");
    // The anchor stays at 2 and the caret moves to 1, so the selection flips direction and holds
    // the single byte "1".
    Click(*editor, At(view, 0, 1 * 8), true);  // and back before the anchor
    EXPECT_EQ(SelectedBytes(view), "1");
}

TEST(Mouse, NumberBarClickSelectsTheRowWithItsLineBreak) {
    auto editor = EditorWith("first\r\nsecond\r\nthird");
    CPfxEditView& view = editor->View();
    // Without a visible number bar the point built below would land in the text instead.
    ASSERT_GT(view.m_rcNumberBar.Width(), 0);
    const platform::Point p{view.m_rcNumberBar.left + 2, At(view, 1, 0).y};
    Click(*editor, p);
    EXPECT_EQ(SelectedBytes(view), "second\r\n");
    EXPECT_EQ(view.CaretPos(), (TextPos{0, 1}));
}

TEST(Mouse, ClickInsideTheSelectionWithoutMovingClearsItAtTheClick) {
    auto editor = EditorWith("abcdefgh");
    CPfxEditView& view = editor->View();
    view.SelectRange(0, 1, 0, 6);
    // The click lies inside the selection at 1..6. Releasing without a move clears the selection,
    // and the text stays unchanged because nothing was dragged.
    Click(*editor, At(view, 0, 3 * 8));
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(view.CaretPos(), (TextPos{3, 0}));
    EXPECT_EQ(JoinedText(editor->Doc()), "abcdefgh");
    EXPECT_TRUE(editor->Window().CaretState().created);
}

TEST(Mouse, DraggingSelectsFromTheClickAndEndsOnRelease) {
    auto editor = EditorWith("abcdef\r\nghijkl");
    CPfxEditView& view = editor->View();
    // From offset 2 of row 0 to offset 4 of row 1, so the drag selects "cdef\r\nghij".
    const platform::Point from = At(view, 0, 2 * 8);
    const platform::Point to = At(view, 1, 4 * 8);
    editor->LeftDown(from.x, from.y);
    EXPECT_TRUE(editor->Window().HasCapture());
    editor->MouseMove(to.x, to.y);
    EXPECT_EQ(SelectedBytes(view), "cdef\r\nghij");
    editor->LeftUp(to.x, to.y);
    EXPECT_FALSE(editor->Window().HasCapture());
    EXPECT_EQ(view.m_bMouseSelecting, 0);
    // The same move that would have shrunk the selection during the drag changes nothing once the
    // button is up.
    editor->MouseMove(from.x, from.y);  // no longer selecting
    EXPECT_EQ(SelectedBytes(view), "cdef\r\nghij");
}

// Another window takes the mouse mid-drag (its release never comes here): the drag ends, and
// later moves, even with the button reported down, select nothing more.
TEST(Mouse, LosingTheCaptureMidDragEndsTheSelectionDrag) {
    auto editor = EditorWith("abcdef\r\nghijkl");
    CPfxEditView& view = editor->View();
    const platform::Point from = At(view, 0, 1 * 8);
    editor->LeftDown(from.x, from.y);
    const platform::Point mid = At(view, 0, 4 * 8);
    editor->MouseMove(mid.x, mid.y);
    ASSERT_EQ(SelectedBytes(view), "bcd");
    // Losing the capture must end the drag as the release would, clearing m_bMouseSelecting.
    editor->LoseMouseCapture();
    EXPECT_FALSE(editor->Window().HasCapture());
    EXPECT_EQ(view.m_bMouseSelecting, 0);
    const platform::Point later = At(view, 1, 5 * 8);
    editor->MouseMove(later.x, later.y);
    // Calling the handler directly with the left-button flag stands for a move message that still
    // reports the button down.
    view.OnMouseMove(platform::MK_LBUTTON, later);  // a stale "button down" changes nothing
    EXPECT_EQ(SelectedBytes(view), "bcd");
    EXPECT_EQ(view.CaretPos(), (TextPos{4, 0}));
}

// The same for a word drag and a column drag: the word drag stops extending, the column drag
// becomes the column selection it showed.
TEST(Mouse, LosingTheCaptureEndsWordAndColumnDrags) {
    auto editor = EditorWith("one two three\r\nfour five six");
    CPfxEditView& view = editor->View();
    const platform::Point word = At(view, 0, 5 * 8);
    // The press and release before DoubleClick are the first click of the pair. The double click
    // on offset 5 then selects the whole word "two" (4..7).
    editor->LeftDown(word.x, word.y);
    editor->LeftUp(word.x, word.y);
    editor->DoubleClick(word.x, word.y);
    ASSERT_EQ(SelectedBytes(view), "two");
    editor->LoseMouseCapture();
    // A selection mode of 0 after the capture is lost means the word drag has ended.
    EXPECT_EQ(view.m_nSelMode, 0);
    const platform::Point far = At(view, 0, 12 * 8);
    // x 96 is offset 12, inside "three". A word drag still running would have extended the
    // selection to it.
    editor->MouseMove(far.x, far.y);
    EXPECT_EQ(SelectedBytes(view), "two");

    const platform::Point corner = At(view, 0, 1 * 8);
    // From offset 1 of row 0 to offset 3 of row 1, the box covers columns 1..2 of both rows. When
    // the capture is lost it stays as a column selection (mode 2), and each of its rows is copied
    // with a CRLF.
    editor->LeftDown(corner.x, corner.y, false, false, true);  // Alt: column drag
    const platform::Point other = At(view, 1, 3 * 8);
    editor->MouseMove(other.x, other.y);
    editor->LoseMouseCapture();
    EXPECT_EQ(view.m_bColumnDragging, 0);
    EXPECT_EQ(view.m_nSelMode, 2);
    EXPECT_EQ(SelectedBytes(view), "ne\r\nou\r\n");
}

// The Menu key and Shift+F10 ask for the context menu just below the caret, as the right
// button does at the mouse; the host can ask where, in screen coordinates.
TEST(Mouse, MenuKeyAndShiftF10OpenTheContextMenuBelowTheCaret) {
    auto editor = HeadlessEditor::CreateWithView(std::make_unique<CKivCodeEditorView>(), 640, 480);
    editor->SetText("abc\r\ndefgh\r\nij");
    auto& view = static_cast<CKivCodeEditorView&>(editor->View());
    // Client points are moved by this origin to give screen points.
    editor->Window().SetScreenOrigin(platform::Point{100, 200});
    // Counts context-menu events recorded since the last ClearRecords.
    auto contextMenus = [&] {
        int n = 0;
        for (const EditorEvent& e : editor->Events()) n += e.number == kEventContextMenu ? 1 : 0;
        return n;
    };
    platform::Point screen{};
    EXPECT_FALSE(view.ContextMenuScreenPoint(screen)) << "nothing asked yet";
    view.MoveCaret(3, 1);
    // Headless metrics: 8 px a byte, 16 px a row; below the caret is the top of row 2.
    const platform::Point belowCaret{view.m_rcText.left + 3 * 8, view.m_rcText.top + 2 * 16};
    const struct {
        const char* name;
        int key;
        bool shift;
        int menus;
    } keys[] = {
        {"Menu key", platform::VK_APPS, false, 1},
        {"Shift+F10", platform::VK_F10, true, 1},
        {"F10 alone is not the menu", platform::VK_F10, false, 0},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        // The records are cleared for each key, so each case counts only its own menu requests.
        editor->ClearRecords();
        editor->PressKey(k.key, k.shift);
        EXPECT_EQ(contextMenus(), k.menus);
        EXPECT_EQ(view.CaretPos(), (TextPos{3, 1}));
        ASSERT_TRUE(view.ContextMenuScreenPoint(screen));
        // For plain F10 no menu is requested, yet a point is still reported. It is the one left
        // from the Shift+F10 case before, which is why that case must run first.
        EXPECT_EQ(screen, (platform::Point{100 + belowCaret.x, 200 + belowCaret.y}));
    }
    // The right button: at the mouse.
    view.OnRButtonUp(0, platform::Point{60, 30});
    ASSERT_TRUE(view.ContextMenuScreenPoint(screen));
    EXPECT_EQ(screen, (platform::Point{160, 230}));
}

TEST(Mouse, DoubleClickThenDragExtendsWordByWordBothWays) {
    // Words at offsets: one 0-3, two 4-7, three 8-13, four 14-18.
    auto editor = EditorWith("one two three four");
    CPfxEditView& view = editor->View();
    // Offset 5 plus 2 px, well inside "two", whichever half of the byte decides.
    const platform::Point onTwo = At(view, 0, 5 * 8 + 2);
    editor->LeftDown(onTwo.x, onTwo.y);
    editor->LeftUp(onTwo.x, onTwo.y);
    editor->DoubleClick(onTwo.x, onTwo.y);
    EXPECT_EQ(SelectedBytes(view), "two");
    struct Step {
        int textX;
        const char* selected;
    };
    // The double-clicked word stays selected whole. Moving into "four" selects from the start of
    // "two" to the end of "four". Moving before it, into "one", selects from the start of "one" to
    // the end of "two".
    for (const Step& step : {Step{15 * 8 + 2, "two three four"},  // inside "four"
                             Step{9 * 8 + 2, "two three"},        // back inside "three"
                             Step{1 * 8 + 2, "one two"},          // before the word
                             Step{6 * 8 + 2, "two"}}) {           // back inside "two"
        const platform::Point p = At(view, 0, step.textX);
        editor->MouseMove(p.x, p.y);
        EXPECT_EQ(SelectedBytes(view), step.selected) << "at x " << step.textX;
    }
    // The release ends word mode. The selection is the one shown at the last move, "two".
    editor->LeftUp(onTwo.x, onTwo.y);
    EXPECT_EQ(view.m_nSelMode, 0);
    EXPECT_EQ(SelectedBytes(view), "two");
}

TEST(Mouse, DoubleClickOnTheNumberBarIsIgnored) {
    auto editor = EditorWith("word");
    CPfxEditView& view = editor->View();
    // Only the double click is sent here, with no press before it.
    editor->DoubleClick(view.m_rcNumberBar.left + 1, At(view, 0, 0).y);
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(view.m_nSelMode, 0);
}

struct ColumnDragCase {
    const char* name;
    bool wrap;
    bool alt;
    bool armed;
    // Each case drives one drag from column 1 of row 0 to column 3 of row 2. The flags say whether
    // Alt is held, whether column dragging was armed beforehand, and whether wrapping is on.
    bool column;  // the drag ends in a column selection
};

class ColumnDrag : public ::testing::TestWithParam<ColumnDragCase> {};

TEST_P(ColumnDrag, SelectsABoxOnlyWithoutWrapping) {
    const ColumnDragCase& c = GetParam();
    auto editor = EditorWith("abcdef\r\nabcdef\r\nabcdef");
    CPfxEditView& view = editor->View();
    if (c.wrap) view.SetWrapMode(2, 40);
    // Arming is set directly on the view before the press.
    view.m_bColumnDragging = c.armed ? 1 : 0;
    const platform::Point from = At(view, 0, 1 * 8);
    const platform::Point to = At(view, 2, 3 * 8);
    editor->LeftDown(from.x, from.y, false, false, c.alt);
    // Alt stays reported down through the move and the release, as a held key would be, then is
    // let go.
    editor->Window().SetKeyDown(platform::VK_MENU, c.alt);
    editor->MouseMove(to.x, to.y);
    EXPECT_EQ(editor->Window().Cursor(),
              c.column ? platform::CursorKind::Cross : platform::CursorKind::IBeam);
    editor->LeftUp(to.x, to.y);
    editor->Window().SetKeyDown(platform::VK_MENU, false);
    EXPECT_EQ(view.m_nSelMode == 2, c.column);
    EXPECT_EQ(view.m_bColumnDragging, 0);  // arming lasts for one drag
    // The column box spans x 8..24, which is "bc" on each of the three rows with a CRLF after
    // each. The stream selection runs from (1, 0) to (3, 2).
    EXPECT_EQ(SelectedBytes(view), c.column ? "bc\r\nbc\r\nbc\r\n" : "bcdef\r\nabcdef\r\nabc");
}

// Wrapping turns both Alt and arming into a plain stream drag.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnDrag,
    ::testing::Values(ColumnDragCase{"alt_without_wrap", false, true, false, true},
                      ColumnDragCase{"alt_with_wrap", true, true, false, false},
                      ColumnDragCase{"armed_without_alt", false, false, true, true},
                      ColumnDragCase{"armed_with_wrap", true, false, true, false},
                      ColumnDragCase{"plain_drag", false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mouse, ColumnDragRepaintsTheBoxWhileDragging) {
    auto editor = EditorWith("abcdef\r\nabcdef\r\nabcdef\r\nabcdef");
    CPfxEditView& view = editor->View();
    const platform::Point from = At(view, 0, 8);
    editor->LeftDown(from.x, from.y, false, false, true);
    // The invalidations from the press are dropped, so only those from the move are measured.
    editor->Window().Clear();
    const platform::Point to = At(view, 2, 24);
    editor->MouseMove(to.x, to.y);
    // Rows 0..2 change their inversion; row 3 does not.
    const platform::Rect dirty = editor->Window().InvalidUnion();
    // The dirty area must start at or above row 0 and end exactly at the top of row 3. That is, it
    // covers rows 0..2 and stops before row 3.
    EXPECT_LE(dirty.top, view.TextToClientY(view.RowTop(0)));
    EXPECT_GE(dirty.bottom, view.TextToClientY(view.RowTop(3)));
    EXPECT_LE(dirty.bottom, view.TextToClientY(view.RowTop(3)));
    // The drag rectangle keeps its current point in its right and bottom edges, so the right edge
    // follows the mouse's text x.
    EXPECT_EQ(view.m_rcColumnDrag.right, view.ClientToTextX(to.x));
    editor->LeftUp(to.x, to.y);
}

struct CursorCase {
    const char* name;
    bool overNumberBar;
    bool alt;
    bool armed;
    bool wrap;
    platform::CursorKind cursor;
};

class CursorShape : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorShape, FollowsTheAreaAndTheColumnMode) {
    const CursorCase& c = GetParam();
    auto editor = EditorWith("text");
    CPfxEditView& view = editor->View();
    if (c.wrap) view.SetWrapMode(2, 40);
    view.m_bColumnDragging = c.armed ? 1 : 0;
    editor->Window().SetKeyDown(platform::VK_MENU, c.alt);
    // Over the number bar the point is at client y 20, inside row 1.
    const platform::Point p =
        c.overNumberBar ? platform::Point{view.m_rcNumberBar.left + 1, 20} : At(view, 0, 8);
    editor->MouseMove(p.x, p.y);
    EXPECT_EQ(editor->Window().Cursor(), c.cursor);
}

// Over the number bar the arrow shows even with Alt held. Wrapping turns the Alt cross back into
// the I-beam.
INSTANTIATE_TEST_SUITE_P(
    Cases, CursorShape,
    ::testing::Values(
        CursorCase{"text", false, false, false, false, platform::CursorKind::IBeam},
        CursorCase{"number_bar", true, false, false, false, platform::CursorKind::Arrow},
        CursorCase{"number_bar_with_alt", true, true, false, false, platform::CursorKind::Arrow},
        CursorCase{"alt", false, true, false, false, platform::CursorKind::Cross},
        CursorCase{"armed", false, false, true, false, platform::CursorKind::Cross},
        CursorCase{"alt_while_wrapping", false, true, false, true, platform::CursorKind::IBeam}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mouse, DraggingBelowTheTextScrollsOnlyWhileTheMouseMoves) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line\r\n";
    // The window is 160 px high, so only a few of the 100 rows fit.
    auto editor = EditorWith(text, 640, 160);  // a few rows visible
    CPfxEditView& view = editor->View();
    const platform::Point start = At(view, 0, 8);
    editor->LeftDown(start.x, start.y);
    // 10 px below the text area, outside any visible row.
    const int below = view.m_rcText.bottom + 10;
    editor->MouseMove(start.x, below);
    const int topAfterOne = view.m_nTopRow;
    EXPECT_GT(topAfterOne, 0);
    // No timer is started, so scrolling happens only inside mouse-move handling.
    EXPECT_TRUE(editor->Window().Timers().empty());  // nothing scrolls by itself
    editor->MouseMove(start.x, below + 1);
    EXPECT_GT(view.m_nTopRow, topAfterOne);
    // After scrolling, the caret is on the last row that is fully visible, and the anchor stays at
    // the click.
    EXPECT_EQ(view.CaretPos().line, view.m_nTopRow + view.m_nVisibleRows - 1);
    EXPECT_EQ(view.SelectionAnchor(), (TextPos{1, 0}));
    editor->LeftUp(start.x, below + 1);
}

TEST(Mouse, RightButtonMovesTheCaretOutsideTheSelectionAndKeepsItInside) {
    auto editor = EditorWith("abcdefgh\r\nijkl");
    CPfxEditView& view = editor->View();
    view.SelectRange(0, 2, 0, 6);
    const platform::Point inside = At(view, 0, 4 * 8);
    // A right press and release inside the selection keep the selection.
    editor->RightDown(inside.x, inside.y);
    editor->RightUp(inside.x, inside.y);
    EXPECT_EQ(SelectedBytes(view), "cdef");
    const platform::Point outside = At(view, 1, 2 * 8);
    // Column mode is armed first, so the right press outside the selection can be shown to disarm
    // it.
    view.m_bColumnDragging = 1;
    editor->RightDown(outside.x, outside.y);
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(view.CaretPos(), (TextPos{2, 1}));
    EXPECT_EQ(view.m_bColumnDragging, 0);  // the right button disarms column mode
}

}  // namespace
