// Painting through the headless surface: text runs, marks, selection, row backgrounds, number
// bar, ruler and the area below the rows, checked against hand-computed positions.
#include <algorithm>
#include <optional>
#include <ostream>
#include <tuple>

#include "editor/document/edit_info.h"
#include "platform/headless/headless_surface.h"
#include "platform/system_colours.h"
#include "tests/view/view_test_support.h"

// Readable rectangles in failure messages (found by argument-dependent lookup).
namespace platform {
// Defined in the platform namespace so googletest finds it by argument-dependent lookup when it
// prints a Rect. Being static, it stays local to this file.
static std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << '{' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << '}';
}
}  // namespace platform

namespace {

using platform::COLORREF;
using platform::HeadlessSurface;
using platform::Point;
using platform::Rect;
using Call = HeadlessSurface::Call;
using Kind = Call::Kind;

// Every colour slot its own colour, so a drawing call tells which slot it used.
COLORREF Slot(int i) {
    // The components rise with i, so each slot index gets its own colour. Slot(2), for example, is
    // Rgb(12, 24, 36).
    return platform::Rgb(10 + i, 20 + 2 * i, 30 + 3 * i);
}

// Headless metrics: 8 px per byte, rows 16 px high, MarkWidth max(4, 2 * 16 / 3) = 10.
constexpr int kRow = 16;
constexpr int kMarkWidth = 10;

// One text-output call: its bytes, its x and the text colour in force.
struct Drawn {
    std::string bytes;
    int x = 0;
    COLORREF colour = 0;
    friend bool operator==(const Drawn&, const Drawn&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Drawn& r) {
        return os << '"' << r.bytes << "\"@" << r.x << " colour " << std::hex << r.colour
                  << std::dec;
    }
};

// One LineTo, from the pen's previous position to its end point, with the pen colour in use.
struct Segment {
    Point from;
    Point to;
    COLORREF pen = 0;
    friend bool operator==(const Segment&, const Segment&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Segment& s) {
        return os << '(' << s.from.x << ',' << s.from.y << ")->(" << s.to.x << ',' << s.to.y
                  << ") pen " << std::hex << s.pen << std::dec;
    }
};

// Text drawn at the row whose text cell starts at y, from x = minX on (numbers excluded).
std::vector<Drawn> RunsAt(const HeadlessSurface& s, int y, int minX) {
    // Runs keep the surface's call order, so an expected vector also fixes the order of drawing.
    std::vector<Drawn> runs;
    for (const Call& c : s.TextRuns()) {
        if (c.y == y && c.x >= minX) runs.push_back(Drawn{c.bytes, c.x, c.textColour});
    }
    return runs;
}

// Every LineTo call becomes a segment, in drawing order.
std::vector<Segment> Segments(const HeadlessSurface& s) {
    std::vector<Segment> out;
    for (const Call& c : s.CallsOf(Kind::LineTo))
        out.push_back(Segment{c.from, Point{c.x, c.y}, c.penColour});
    return out;
}

// Segments are chosen by the y of their starting point only, in the half-open range top..bottom.
std::vector<Segment> SegmentsBetween(const HeadlessSurface& s, int top, int bottom) {
    std::vector<Segment> out;
    for (const Segment& seg : Segments(s)) {
        if (seg.from.y >= top && seg.from.y < bottom) out.push_back(seg);
    }
    return out;
}

// The arrows at a pen position with the headless metrics (s = (min(10, 16) + 3) / 4 = 3).
std::vector<Segment> DownArrow(int x, int y, COLORREF pen) {
    // A stem at x + 5 from y + 3 down to the tip at (x + 5, y + 12), then two barbs meeting at the
    // tip. For the pen at (41, 3) the stem runs from (46, 6) to (46, 15).
    return {{{x + 5, y + 3}, {x + 5, y + 12}, pen},
            {{x + 2, y + 9}, {x + 5, y + 12}, pen},
            {{x + 5, y + 12}, {x + 9, y + 8}, pen}};
}
std::vector<Segment> LeftArrow(int x, int y, COLORREF pen) {
    // The tip is at (x + 3, y + 8), with barbs up to (x + 6, y + 5) and down to (x + 7, y + 12),
    // and a shaft out to x + 12.
    return {{{x + 6, y + 5}, {x + 3, y + 8}, pen},
            {{x + 3, y + 8}, {x + 7, y + 12}, pen},
            {{x + 3, y + 8}, {x + 12, y + 8}, pen}};
}

// The parts are joined in order, so the result matches an expected drawing order.
std::vector<Segment> Join(std::initializer_list<std::vector<Segment>> parts) {
    std::vector<Segment> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// True if any fill matches both the rectangle and the colour, even when a later fill covers it.
bool HasFill(const HeadlessSurface& s, const Rect& rect, COLORREF colour) {
    for (const Call& c : s.CallsOf(Kind::FillRect)) {
        if (c.rect == rect && c.fillColour == colour) return true;
    }
    return false;
}

// The first fill of exactly this rectangle, or none.
std::optional<COLORREF> FillColourOf(const HeadlessSurface& s, const Rect& rect) {
    for (const Call& c : s.CallsOf(Kind::FillRect)) {
        if (c.rect == rect) return c.fillColour;
    }
    return std::nullopt;
}

// The selection highlight of the row at y as the screen ends up showing it: slot 8 from its
// first fill, cut where the row background is painted again over it.
std::pair<int, int> HighlightSpan(const HeadlessSurface& s, int y) {
    // The result stays at -1, -1 until the first slot 8 fill on the row. Fills before it are
    // ignored. A later background fill whose left edge lies inside the span cuts the span there.
    // For example, a highlight of 33..57 followed by a slot 5 fill starting at 41 yields 33..41.
    int left = -1;
    int right = -1;
    for (const Call& c : s.CallsOf(Kind::FillRect)) {
        if (c.rect.top != y) continue;
        if (left < 0) {
            if (c.fillColour == Slot(8)) {
                left = c.rect.left;
                right = c.rect.right;
            }
            continue;
        }
        const bool background =
            c.fillColour == Slot(5) || c.fillColour == Slot(9) || c.fillColour == Slot(10);
        if (background && c.rect.left >= left && c.rect.left < right) right = c.rect.left;
    }
    return {left, right};
}

// An editor on the 640 x 480 headless window with a palette of distinct slot colours; the
// ruler is hidden, so the text starts 3 px from the top.
class PaintFixture {
public:
    // The palette is set before the view gets the info. Turning the ruler off lays the view out
    // again, which moves the text area up.
    explicit PaintFixture(const std::string& text, bool colouring = false) {
        editor = EditorWith(text);
        for (int i = 0; i < EditInfo::kClassCount; ++i) info.SetClassColour(i, Slot(i));
        // With the system background off, the plain background is painted in slot 5.
        info.SystemBackground = 0;
        info.ColouringEnabled = colouring ? 1 : 0;
        View().SetEditInfo(&info);
        SetRuler(false);
    }
    CPfxEditView& View() { return editor->View(); }
    CPfxEditDoc& Doc() { return editor->Doc(); }
    void SetRuler(bool on) {
        Doc().ShowRuler = on ? 1 : 0;
        View().Layout();
    }
    // The whole client rectangle is the update area.
    HeadlessSurface Paint() { return PaintBox(editor->Window().ClientRect()); }
    HeadlessSurface PaintBox(const Rect& box) {
        // The surface's box serves as the update area, and OnPaint records every drawing call into
        // it.
        HeadlessSurface surface(box);
        View().OnPaint(surface);
        return surface;
    }
    int TextLeft() { return View().m_rcText.left; }
    // Rows are 16 px apart from the text area's top, counted from the top row. With the top at 3
    // and no scrolling, row 2 is at 35.
    int RowY(int row) { return View().m_rcText.top + kRow * (row - View().m_nTopRow); }

    // Members are destroyed in reverse order, so the info, declared first, is destroyed after the
    // editor.
    EditInfo info;  // outlives the editor, which points at it
    std::unique_ptr<HeadlessEditor> editor;
};

// ---- Text runs, tabs and whitespace marks --------------------------------------------------

struct RunCase {
    const char* name;
    std::string text;
    bool whitespaceMarks;
    std::vector<Drawn> runs;     // x from the text area's left edge (25)
    std::vector<Segment> marks;  // absolute; row 0 has its middle at y = 3 + 8 = 11
    // Gives googletest the case name when it prints a parameter.
    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

class PaintRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(PaintRuns, DrawsStretchesInSlotTwoWithTabsExpanded) {
    const RunCase& c = GetParam();
    PaintFixture f(c.text);
    f.Doc().ShowWhitespace = c.whitespaceMarks ? 1 : 0;
    f.Doc().ShowLineBreaks = 0;
    const HeadlessSurface s = f.Paint();
    std::vector<Drawn> expected = c.runs;
    // Cases give x relative to the text area and no colour. Here the text area's left is added and
    // slot 2 is set on each run.
    for (Drawn& r : expected) {
        r.x += f.TextLeft();
        r.colour = Slot(2);
    }
    EXPECT_EQ(RunsAt(s, 3, f.TextLeft()), expected);
    std::vector<Segment> marks = c.marks;
    // Every mark is expected in the slot 4 pen.
    for (Segment& m : marks) m.pen = Slot(4);
    EXPECT_EQ(Segments(s), marks);
}

// GBK: D6 D0 is one double-byte character, 16 px and two columns.
INSTANTIATE_TEST_SUITE_P(
    Paint, PaintRuns,
    ::testing::Values(
        RunCase{"spaces_without_marks_stay_in_the_stretch", "a b", false, {{"a b", 0, 0}}, {}},
        RunCase{"space_mark_in_the_middle_quarter",
                "a b",
                true,
                {{"a", 0, 0}, {"b", 16, 0}},
                {{{35, 11}, {39, 11}, 0}}},
        RunCase{"tab_at_column_6_is_two_spaces_wide",
                "abcdef\tg",
                true,
                {{"abcdef", 0, 0}, {"g", 64, 0}},
                {{{73, 11}, {87, 11}, 0}, {{87, 9}, {87, 14}, 0}}},
        RunCase{"tab_at_column_8_is_eight_spaces_wide",
                "abcdefgh\tx",
                true,
                {{"abcdefgh", 0, 0}, {"x", 128, 0}},
                {{{89, 11}, {151, 11}, 0}, {{151, 9}, {151, 14}, 0}}},
        RunCase{
            "tab_without_marks_is_never_output", "a\tb", false, {{"a", 0, 0}, {"b", 64, 0}}, {}},
        RunCase{"double_byte_character_counts_two_columns",
                "\xD6\xD0\tx",
                false,
                {{"\xD6\xD0", 0, 0}, {"x", 64, 0}},
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each "a" plus tab pair takes 64 px. The tenth run starts at 25 + 576 = 601, and its tab would
// end at 665, past the 640 px edge.
TEST(PaintText, StopsOnceThePenPassesTheRightEdge) {
    // "a" then a tab to column 8: 64 px per pair; the tenth tab ends at 25 + 640 > 640.
    std::string text;
    for (int i = 0; i < 100; ++i) text += "a\t";
    // The same limit must hold with colouring on and off.
    for (const bool colouring : {false, true}) {
        PaintFixture f(text, colouring);
        const HeadlessSurface s = f.Paint();
        const std::vector<Drawn> runs = RunsAt(s, 3, f.TextLeft());
        ASSERT_EQ(runs.size(), 10u) << "colouring " << colouring;
        EXPECT_EQ(runs.back().x, 25 + 9 * 64);
        // Ten tab marks of two lines each; the end-of-text arrow would sit past the edge and
        // is left out.
        EXPECT_EQ(Segments(s).size(), 20u);
    }
}

TEST(PaintText, ContinuationRowCountsTabStopsFromItsWrapIndent) {
    // Wrapped at 5 columns: "abcd " | "\tx" with the second row starting at column 5, so
    // its tab runs to column 8: 3 spaces, 24 px.
    PaintFixture f("abcd \tx");
    ASSERT_EQ(f.View().SetWrapMode(2, 5), 1);
    // The continuation row starts at column 5, so the tab stop after it is column 8.
    ASSERT_EQ(f.Doc().rows[1].wrapIndent, 5);
    f.Doc().ShowWhitespace = 0;
    // Row 1 is at y 19. The tab fills columns 5..7, so "x" is drawn at 25 + 24.
    EXPECT_EQ(RunsAt(f.Paint(), 19, 25), (std::vector<Drawn>{{"x", 25 + 24, Slot(2)}}));
}

TEST(PaintText, ChangesTextColourAndPenOnlyWhenTheyDiffer) {
    PaintFixture f("a b c d");
    const HeadlessSurface s = f.Paint();
    int textColourChanges = 0;
    for (const Call& c : s.CallsOf(Kind::SetTextColour))
        textColourChanges += c.textColour == Slot(2);
    int penChanges = 0;
    for (const Call& c : s.CallsOf(Kind::SetPen)) penChanges += c.penColour == Slot(4);
    EXPECT_EQ(textColourChanges, 1);
    EXPECT_EQ(penChanges, 1);  // three space marks and the end-of-text arrow share one pen
    // The three spaces split the text into four runs, but the colour is set once for all of them.
    EXPECT_EQ(RunsAt(s, 3, f.TextLeft()).size(), 4u);
}

// ---- Line-end marks ------------------------------------------------------------------------

struct LineEndCase {
    const char* name;
    std::string text;
    bool lineBreaks;
    std::vector<Segment> marks;
    int wrapColumns = 0;  // wrap at this many columns; 0: no wrapping
    friend void PrintTo(const LineEndCase& c, std::ostream* os) { *os << c.name; }
};

class PaintLineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(PaintLineEnds, ArrowsOnlyWhereTheRowEnds) {
    const LineEndCase& c = GetParam();
    PaintFixture f(c.text);
    f.Doc().ShowWhitespace = 0;
    f.Doc().ShowLineBreaks = c.lineBreaks ? 1 : 0;
    if (c.wrapColumns > 0) {
        ASSERT_EQ(f.View().SetWrapMode(2, c.wrapColumns), 1);
    }
    // All segments are compared, so no arrow may be drawn beyond the expected ones.
    EXPECT_EQ(Segments(f.Paint()), c.marks);
}

// Rows start at y = 3, 19, 35; "ab" ends at x = 25 + 16 = 41.
INSTANTIATE_TEST_SUITE_P(
    Paint, PaintLineEnds,
    ::testing::Values(
        LineEndCase{"single_row_gets_the_end_of_text_arrow", "ab", true, LeftArrow(41, 3, Slot(4))},
        LineEndCase{"break_then_end_of_text", "ab\r\ncd", true,
                    Join({DownArrow(41, 3, Slot(4)), LeftArrow(41, 19, Slot(4))})},
        LineEndCase{"empty_last_row_after_a_break", "ab\r\n", true,
                    Join({DownArrow(41, 3, Slot(4)), LeftArrow(25, 19, Slot(4))})},
        LineEndCase{"three_rows", "a\r\n\r\nabc", true,
                    Join({DownArrow(33, 3, Slot(4)), DownArrow(25, 19, Slot(4)),
                          LeftArrow(49, 35, Slot(4))})},
        // Wrapped at 3 columns: "ab " | "cd"; the space is drawn as a stretch, marks off.
        LineEndCase{"wrapped_row_gets_neither_arrow", "ab cd", true, LeftArrow(41, 19, Slot(4)), 3},
        LineEndCase{"none_with_line_breaks_off", "ab\r\ncd", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Selection -----------------------------------------------------------------------------

struct SelectionCase {
    const char* name;
    std::string text;
    int startLine, startColumn, endLine, endColumn;
    // The existing field comment already covers this, so nothing is added here.
    std::string selectedBytes;  // drawn in slot 3 on row 0
    int highlightLeft, highlightRight;
    bool breakSelected;  // the row-0 arrow is drawn with the slot 3 pen
    friend void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }
};

// Each selection case runs both with colouring off and with colouring on.
class PaintSelection : public ::testing::TestWithParam<std::tuple<SelectionCase, bool>> {};

TEST_P(PaintSelection, HighlightCoversTheSelectedCharactersAndASelectedBreak) {
    const auto& [c, colouring] = GetParam();
    PaintFixture f(c.text, colouring);
    f.Doc().ShowWhitespace = 0;
    f.View().SelectRange(c.startLine, c.startColumn, c.endLine, c.endColumn);
    const HeadlessSurface s = f.Paint();

    std::string selected;
    // The selected bytes on row 0 are those drawn in slot 3.
    for (const Drawn& r : RunsAt(s, 3, f.TextLeft())) {
        if (r.colour == Slot(3)) selected += r.bytes;
    }
    EXPECT_EQ(selected, c.selectedBytes);
    EXPECT_EQ(HighlightSpan(s, 3), std::make_pair(c.highlightLeft, c.highlightRight));

    // The end of row 0 is 25 plus 8 px per byte before the first CRLF, or per byte of the whole
    // text when there is none. "abc\r\ndef" ends at 49.
    const int textEnd =
        25 + 8 * static_cast<int>(c.text.find("\r\n") == std::string::npos ? c.text.size()
                                                                           : c.text.find("\r\n"));
    const auto row0 = SegmentsBetween(s, 3, 19);
    // Only a row that ends in a break has an arrow to check. Its pen is slot 3 when the break is
    // selected.
    if (c.text.find("\r\n") != std::string::npos) {
        EXPECT_EQ(row0, DownArrow(textEnd, 3, c.breakSelected ? Slot(3) : Slot(4)));
    }
}

// "abc" on row 0 spans x 25..49; a selected break adds MarkWidth (10) after it.
INSTANTIATE_TEST_SUITE_P(
    Paint, PaintSelection,
    ::testing::Combine(::testing::Values(SelectionCase{"inside_the_row", "abcdef", 0, 1, 0, 3, "bc",
                                                       33, 49, false},
                                         SelectionCase{"to_the_row_end", "abc\r\ndef", 0, 1, 0, 3,
                                                       "bc", 33, 49, false},
                                         SelectionCase{"with_the_line_break", "abc\r\ndef", 0, 1, 1,
                                                       0, "bc", 33, 49 + kMarkWidth, true},
                                         SelectionCase{"whole_line", "abc\r\ndef", 0, 0, 1, 0,
                                                       "abc", 25, 49 + kMarkWidth, true},
                                         SelectionCase{"from_the_previous_line", "x\r\nabc", 0, 0,
                                                       1, 2, "x", 25, 33 + kMarkWidth, true}),
                       ::testing::Bool()),
    [](const auto& info) {
        // The test name gets a suffix for the colouring flag.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_coloured" : "_plain");
    });

TEST(PaintSelection, ColouredRowKeepsItsLineEndArrowAfterTheWholeRow) {
    PaintFixture f("abcdef\r\nx", true);
    f.Doc().ShowWhitespace = 0;
    f.View().SelectRange(0, 1, 0, 2);
    // Only "b" is selected. The arrow still follows the whole row at 25 + 48 = 73, in the
    // unselected slot 4 pen.
    EXPECT_EQ(SegmentsBetween(f.Paint(), 3, 19), DownArrow(25 + 48, 3, Slot(4)));
}

struct ColumnCase {
    const char* name;
    bool column;
    bool extended;  // row 1 ("ab") gets slot 8 out to the box's right edge
    friend void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }
};

class PaintColumnSelection : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(PaintColumnSelection, ShortRowsAreHighlightedToTheBoxEdge) {
    const ColumnCase& c = GetParam();
    PaintFixture f("abcdef\r\nab\r\nabcdef");
    if (c.column) {
        // Text coordinates: x 8..32 is columns 1..4 and y 0..40 reaches into row 2 (rows are 16
        // px).
        f.View().ColumnSelect(Rect{8, 0, 32, 40});  // columns 1..4 of rows 0..2
    } else {
        f.View().SelectRange(0, 1, 2, 4);
    }
    const HeadlessSurface s = f.Paint();
    // The box runs from client x 25 + 8 to 25 + 32; "ab" ends at 41.
    EXPECT_EQ(HasFill(s, Rect{41, 19, 57, 35}, Slot(8)), c.extended);
    if (c.column) {
        EXPECT_EQ(HighlightSpan(s, 3), std::make_pair(33, 57));
        EXPECT_EQ(HighlightSpan(s, 35), std::make_pair(33, 57));
    }
    // A finished column selection is painted with fills. Inversion is left for the drag in
    // progress.
    EXPECT_TRUE(s.CallsOf(Kind::InvertRect).empty());
}

INSTANTIATE_TEST_SUITE_P(Paint, PaintColumnSelection,
                         ::testing::Values(ColumnCase{"column_box", true, true},
                                           ColumnCase{"stream_selection", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DragCase {
    const char* name;
    Rect drag;  // text coordinates: start point, current point
    std::vector<Rect> inverted;
    friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
};

class PaintColumnDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(PaintColumnDrag, InvertsTheBoxOnTheRowsItSpans) {
    const DragCase& c = GetParam();
    PaintFixture f("abcdef\r\nabcdef\r\nabcdef");
    // Both drag flags and the rectangle are set directly, with no mouse input.
    f.View().m_bMouseSelecting = 1;
    f.View().m_bColumnDragging = 1;
    f.View().m_rcColumnDrag = c.drag;
    std::vector<Rect> inverted;
    for (const Call& call : f.Paint().CallsOf(Kind::InvertRect)) inverted.push_back(call.rect);
    EXPECT_EQ(inverted, c.inverted);
}

// Text x 8..32 becomes client 33..57. Text y 0..20 touches rows 0 and 1, so both row bands (3..19,
// 19..35) are inverted. A rectangle given right-to-left or bottom-to-top is handled the same way.
// A negative left edge stops at the text area's left, 25.
INSTANTIATE_TEST_SUITE_P(
    Paint, PaintColumnDrag,
    ::testing::Values(
        DragCase{"rows_0_to_1", Rect{8, 0, 32, 20}, {Rect{33, 3, 57, 19}, Rect{33, 19, 57, 35}}},
        DragCase{"dragged_up_and_left_is_normalised",
                 Rect{32, 40, 8, 20},
                 {Rect{33, 19, 57, 35}, Rect{33, 35, 57, 51}}},
        DragCase{"left_edge_clamped_to_the_text_area", Rect{-40, 0, 16, 0}, {Rect{25, 3, 41, 19}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Row backgrounds -----------------------------------------------------------------------

struct BackgroundCase {
    const char* name;
    int caretRow;
    bool bookmarkRow1;
    bool noCurrentRowHighlight;
    int fillSlot;        // of row 1
    bool bookmarkLines;  // slot 10 lines along row 1's top and bottom
    friend void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }
};

class PaintRowBackground : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(PaintRowBackground, CaretRowBookmarksAndPlainRows) {
    const BackgroundCase& c = GetParam();
    PaintFixture f("a\r\nb\r\nc");
    f.info.NoCurrentRowHighlight = c.noCurrentRowHighlight ? 1 : 0;
    // The caret is put at the start of the chosen row.
    PutCaret(*f.editor, 0, c.caretRow);
    if (c.bookmarkRow1) f.Doc().rows[1].flags |= kRowBookmark;
    const HeadlessSurface s = f.Paint();
    // Row 1's band is y 19..35 and runs from the text area's left to the window edge.
    EXPECT_EQ(FillColourOf(s, Rect{25, 19, 640, 35}), Slot(c.fillSlot));
    // The lines run along the band's first and last pixel rows, 19 and 34, and end at 641.
    const std::vector<Segment> lines = {{{25, 19}, {641, 19}, Slot(10)},
                                        {{25, 34}, {641, 34}, Slot(10)}};
    std::vector<Segment> slot10;
    for (const Segment& seg : Segments(s)) {
        if (seg.pen == Slot(10)) slot10.push_back(seg);
    }
    EXPECT_EQ(slot10, c.bookmarkLines ? lines : std::vector<Segment>{});
}

// A bookmarked row is filled in slot 10 unless it is the caret row or the caret row is
// unhighlighted. A bookmarked row that is not filled in slot 10 gets the two slot 10 lines
// instead.
INSTANTIATE_TEST_SUITE_P(
    Paint, PaintRowBackground,
    ::testing::Values(BackgroundCase{"plain_row", 0, false, false, 5, false},
                      BackgroundCase{"caret_row", 1, false, false, 9, false},
                      BackgroundCase{"bookmarked_row", 0, true, false, 10, false},
                      BackgroundCase{"bookmarked_caret_row", 1, true, false, 9, true},
                      BackgroundCase{"caret_row_without_highlight", 1, false, true, 5, false},
                      BackgroundCase{"bookmarked_caret_row_without_highlight", 1, true, true, 5,
                                     true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PaintRowBackground, SystemBackgroundReplacesSlotFiveAndAnUnhighlightedCaretRow) {
    // The system colour is set for the whole process, so it is saved here and put back at the end.
    const COLORREF saved = platform::SystemColour(platform::SystemColourRole::Window);
    const COLORREF system = platform::Rgb(1, 2, 3);
    platform::SetSystemColour(platform::SystemColourRole::Window, system);
    for (const bool noHighlight : {false, true}) {
        PaintFixture f("a\r\nb");
        f.info.SystemBackground = 1;
        f.info.NoCurrentRowHighlight = noHighlight ? 1 : 0;
        const HeadlessSurface s = f.Paint();
        EXPECT_EQ(FillColourOf(s, Rect{25, 19, 640, 35}), system);
        // The caret is on row 0. Without the highlight it takes the system colour too; otherwise
        // it keeps slot 9.
        EXPECT_EQ(FillColourOf(s, Rect{25, 3, 640, 19}), noHighlight ? system : Slot(9));
    }
    platform::SetSystemColour(platform::SystemColourRole::Window, saved);
}

// ---- Number bar ----------------------------------------------------------------------------

struct NumberCase {
    const char* name;
    int row;
    std::string number;
    int x;
    friend void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
};

class PaintLineNumbers : public ::testing::TestWithParam<NumberCase> {};

// Twelve lines: a number column of 2 * 8 + 5 = 21 px, the gap 21..26, text from 26.
TEST_P(PaintLineNumbers, RightAlignedAtTheGapInSlotZeroOnSlotSix) {
    const NumberCase& c = GetParam();
    PaintFixture f("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12");
    // Twelve lines give two-digit numbers, which moves the text area's left to 26.
    ASSERT_EQ(f.TextLeft(), 26);
    const HeadlessSurface s = f.Paint();
    const int y = f.RowY(c.row);
    std::vector<Drawn> numbers;
    for (const Call& call : s.TextRuns()) {
        // Only text left of 21 is a number. The text itself starts at 26.
        if (call.y == y && call.x < 21)
            numbers.push_back(Drawn{call.bytes, call.x, call.textColour});
    }
    EXPECT_EQ(numbers, (std::vector<Drawn>{{c.number, c.x, Slot(0)}}));
    EXPECT_TRUE(HasFill(s, Rect{0, y, 21, y + kRow}, Slot(6)));
    EXPECT_TRUE(HasFill(s, Rect{21, y, 26, y + kRow}, Slot(5)));
}

// Numbers end at 21: "1" is 8 px wide, so it starts at 13, and "12" at 5.
INSTANTIATE_TEST_SUITE_P(Paint, PaintLineNumbers,
                         ::testing::Values(NumberCase{"one_digit", 0, "1", 13},
                                           NumberCase{"two_digits", 11, "12", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaintLineNumbers, ContinuationRowFillsTheColumnWithoutANumber) {
    // Wrapped at 5 columns: "abcd " | "efgh" | "x": the third row shows line 2.
    PaintFixture f("abcd efgh\r\nx");
    ASSERT_EQ(f.View().SetWrapMode(2, 5), 1);
    f.Doc().ShowWhitespace = 0;
    const HeadlessSurface s = f.Paint();
    EXPECT_EQ(RunsAt(s, 19, 0), (std::vector<Drawn>{{"efgh", 25, Slot(2)}}));
    // With these few lines the number column ends at 20. The continuation row's part of it is
    // filled with no number drawn.
    EXPECT_TRUE(HasFill(s, Rect{0, 19, 20, 35}, Slot(6)));
    // On row 2 the text is drawn first and its number "2" after, ending at 20.
    EXPECT_EQ(RunsAt(s, 35, 0), (std::vector<Drawn>{{"x", 25, Slot(2)}, {"2", 12, Slot(0)}}));
}

TEST(PaintLineNumbers, HiddenNumbersLeaveOnlyTheGap) {
    PaintFixture f("a\r\nb");
    f.Doc().ShowLineNumbers = 0;
    f.View().Layout();
    // With numbers hidden, only the 5 px gap remains left of the text.
    ASSERT_EQ(f.TextLeft(), 5);
    const HeadlessSurface s = f.Paint();
    EXPECT_TRUE(HasFill(s, Rect{0, 3, 5, 19}, Slot(5)));
    // No fill may use the number column's slot 6.
    for (const Call& c : s.CallsOf(Kind::FillRect)) EXPECT_NE(c.fillColour, Slot(6)) << c.rect;
    EXPECT_EQ(s.DrawnText(), "ab");
}

struct WideningCase {
    const char* name;
    int linesBefore;
    bool wholeWindow;
    friend void PrintTo(const WideningCase& c, std::ostream* os) { *os << c.name; }
};

class PaintNumberWidth : public ::testing::TestWithParam<WideningCase> {};

TEST_P(PaintNumberWidth, AWiderNumberColumnRepaintsTheWholeWindow) {
    const WideningCase& c = GetParam();
    std::string text = "x";
    for (int i = 1; i < c.linesBefore; ++i) text += "\r\nx";
    PaintFixture f(text);
    TextPos at{0, 5};
    f.Doc().InsertText(at, "y\r\n", 3, nullptr);
    // Earlier invalidations are dropped, so only the update's own are measured.
    f.editor->Window().Clear();
    f.View().UpdateViews(kHintRowsFrom, 5, -1);
    // Going from 99 to 100 lines adds a digit and widens the number column. Every row then shifts,
    // so the whole window must be repainted; 98 to 99 keeps two digits.
    EXPECT_EQ(f.editor->Window().WholeInvalidated(), c.wholeWindow);
    EXPECT_EQ(f.Doc().lineCount, c.linesBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Paint, PaintNumberWidth,
                         ::testing::Values(WideningCase{"lines_98_to_99", 98, false},
                                           WideningCase{"lines_99_to_100", 99, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Ruler band, update box and the area below the rows ------------------------------------

struct RulerCase {
    const char* name;
    int firstColumn;
    std::vector<Drawn> labels;  // at y 0, in slot 1; a major tick runs down from each
    int minorTicks;             // one per column up to the band's right edge, less the majors
    friend void PrintTo(const RulerCase& c, std::ostream* os) { *os << c.name; }
};

class PaintRuler : public ::testing::TestWithParam<RulerCase> {};

// Ruler 16 px high: major ticks from y = 16 - 5 - 2 = 9, minor ones from 11, 8 px apart while
// x <= 640: columns 0..76 unscrolled (x = 25 + 8k), 10..89 scrolled (x = 1 + 8k).
TEST_P(PaintRuler, TicksEveryColumnNumbersEveryTen) {
    const RulerCase& c = GetParam();
    PaintFixture f("a");
    f.SetRuler(true);
    f.View().m_nFirstColumn = c.firstColumn;
    const HeadlessSurface s = f.Paint();
    // A minimum x of -1000 keeps labels drawn over the number bar.
    EXPECT_EQ(RunsAt(s, 0, -1000), c.labels);
    std::vector<Segment> majors;
    int minors = 0;
    for (const Segment& seg : SegmentsBetween(s, 0, 16)) {
        // Ticks are the segments that end at the band's bottom, y 16.
        if (seg.to.y != 16) continue;
        EXPECT_EQ(seg.pen, Slot(1));
        if (seg.from.y == 9) majors.push_back(seg);
        minors += seg.from.y == 11;
    }
    ASSERT_EQ(majors.size(), c.labels.size());
    // Each major tick starts at its label's x.
    for (size_t i = 0; i < majors.size(); ++i) EXPECT_EQ(majors[i].from.x, c.labels[i].x);
    EXPECT_EQ(minors, c.minorTicks);

    // Afterwards the part over the number bar is covered and the bottom line drawn.
    const auto calls = s.Calls();
    // The search finds the last tick drawn, then looks for the slot 7 cover only among the calls
    // after it. So the cover must come later than every tick.
    const auto lastTick = std::find_if(calls.rbegin(), calls.rend(), [](const Call& call) {
        return call.kind == Kind::LineTo && call.y == 16;
    });
    const auto cover = std::find_if(calls.rbegin(), lastTick, [](const Call& call) {
        return call.kind == Kind::FillRect && call.rect == Rect{0, 0, 25, 16} &&
               call.fillColour == Slot(7);
    });
    EXPECT_NE(cover, lastTick);
    // The band's last segment is its bottom line at y 15, across the whole window.
    EXPECT_EQ(SegmentsBetween(s, 0, 16).back(), (Segment{{0, 15}, {640, 15}, Slot(1)}));
}

INSTANTIATE_TEST_SUITE_P(Paint, PaintRuler,
                         ::testing::Values(RulerCase{"unscrolled",
                                                     0,
                                                     {{"1", 25, Slot(1)},
                                                      {"2", 105, Slot(1)},
                                                      {"3", 185, Slot(1)},
                                                      {"4", 265, Slot(1)},
                                                      {"5", 345, Slot(1)},
                                                      {"6", 425, Slot(1)},
                                                      {"7", 505, Slot(1)},
                                                      {"8", 585, Slot(1)}},
                                                     77 - 8},
                                           // 13 columns scrolled: column 10 lands at 25 + 80 - 104
                                           // = 1, over the number bar.
                                           RulerCase{"scrolled_13_columns",
                                                     13,
                                                     {{"2", 1, Slot(1)},
                                                      {"3", 81, Slot(1)},
                                                      {"4", 161, Slot(1)},
                                                      {"5", 241, Slot(1)},
                                                      {"6", 321, Slot(1)},
                                                      {"7", 401, Slot(1)},
                                                      {"8", 481, Slot(1)},
                                                      {"9", 561, Slot(1)}},
                                                     80 - 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaintRuler, HiddenRulerLeavesAThreePixelStrip) {
    PaintFixture f("a");
    const HeadlessSurface s = f.Paint();
    // With the ruler off, the 3 px strip above the rows is filled in both parts with the number
    // column's and the background's colours, and has no lines.
    EXPECT_TRUE(HasFill(s, Rect{0, 0, 20, 3}, Slot(6)));
    EXPECT_TRUE(HasFill(s, Rect{20, 0, 640, 3}, Slot(5)));
    EXPECT_TRUE(SegmentsBetween(s, 0, 3).empty());
}

TEST(PaintArea, BelowTheLastRowNumberColumnAndBackground) {
    PaintFixture f("a\r\nb");
    const HeadlessSurface s = f.Paint();
    // Below the last row, which ends at 35, both columns are filled down to the window's bottom.
    EXPECT_TRUE(HasFill(s, Rect{0, 35, 20, 480}, Slot(6)));
    EXPECT_TRUE(HasFill(s, Rect{20, 35, 640, 480}, Slot(5)));
}

TEST(PaintArea, OnlyRowsInTheUpdateBoxArePainted) {
    PaintFixture f("a\r\nb\r\nc\r\nd");
    // The box 36..50 lies inside row 2 (35..51) only.
    const HeadlessSurface s = f.PaintBox(Rect{0, 36, 640, 50});
    EXPECT_EQ(s.DrawnText(), "c3");  // the text, then its number
    // No fill may start above that row's top.
    for (const Call& c : s.CallsOf(Kind::FillRect)) EXPECT_GE(c.rect.top, 35) << c.rect;
}

TEST(PaintArea, NothingWithoutAnUpdateRegion) {
    PaintFixture f("a");
    // An empty box yields no calls at all, not even fills.
    EXPECT_TRUE(f.PaintBox(Rect{}).Calls().empty());
}

TEST(PaintArea, ScrolledRowsStartAtTheTopOfTheTextArea) {
    PaintFixture f("a\r\nb\r\nc");
    f.View().m_nTopRow = 1;
    f.View().m_nFirstColumn = 1;
    const HeadlessSurface s = f.Paint();
    // Row 1 at the top; text moved left by one average character, then covered by the gap.
    EXPECT_EQ(RunsAt(s, 3, -100), (std::vector<Drawn>{{"b", 17, Slot(2)}, {"2", 12, Slot(0)}}));
    EXPECT_TRUE(HasFill(s, Rect{20, 3, 25, 19}, Slot(5)));
}

}  // namespace
