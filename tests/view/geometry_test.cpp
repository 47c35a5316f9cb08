// View geometry with the fixed headless font: areas, conversions, measuring and hit testing.
#include <climits>
#include <string>
#include <utility>

#include "editor/document/edit_info.h"
#include "editor/view/cell_walk.h"
#include "platform/headless/headless_surface.h"
#include "tests/view/view_test_support.h"

namespace {

struct LayoutCase {
    const char* name;
    bool ruler;
    bool numbers;
    int lines;
    platform::Rect text;  // for a 640 x 480 client
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

// Headless metrics: digits 8 px, average width 8 px, ruler band 16 px, rows 16 px.
TEST_P(Layout, AreasFollowTheRulerAndTheNumberColumn) {
    const LayoutCase& c = GetParam();
    std::string text;
    for (int i = 1; i < c.lines; ++i) text += "\r\n";
    auto editor = EditorWith(text);
    CPfxEditView& view = editor->View();
    view.SetShowRuler(c.ruler);
    view.SetShowLineNumbers(c.numbers);
    EXPECT_EQ(view.m_rcText, c.text);
    EXPECT_EQ(view.m_rcRuler, (platform::Rect{0, 0, 640, c.text.top}));
    EXPECT_EQ(view.m_rcNumberBar, (platform::Rect{0, c.text.top, c.text.left, 480}));
    EXPECT_EQ(view.m_nVisibleRows, (480 - c.text.top) / 16);
    EXPECT_EQ(editor->Doc().rulerHeight, c.text.top);
}

INSTANTIATE_TEST_SUITE_P(Cases, Layout,
                         ::testing::Values(
                             // Numbers: max(20, 8 x digits + 5) plus a gap of 5.
                             LayoutCase{"no_ruler_no_numbers", false, false, 1, {5, 3, 640, 480}},
                             LayoutCase{"ruler_no_numbers", true, false, 1, {5, 16, 640, 480}},
                             LayoutCase{"nine_lines_one_digit", false, true, 9, {25, 3, 640, 480}},
                             LayoutCase{"ten_lines_two_digits", false, true, 10, {26, 3, 640, 480}},
                             LayoutCase{"thousand_lines", true, true, 1000, {42, 16, 640, 480}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HitCase {
    const char* name;
    std::string row;
    int x;
    int offset;
    int offsetX;
};

class OffsetAtX : public ::testing::TestWithParam<HitCase> {};

TEST_P(OffsetAtX, LandsOnTheNearerEdgeOfACharacter) {
    const HitCase& c = GetParam();
    auto editor = EditorWith(c.row);
    int x = -1;
    EXPECT_EQ(editor->View().OffsetAtX(0, c.x, &x), c.offset);
    EXPECT_EQ(x, c.offsetX);
}

// Single bytes 8 px, the GBK character 中 (D6 D0) 16 px, a tab to the next multiple of 8
// columns of the 8 px space.
INSTANTIATE_TEST_SUITE_P(
    Cases, OffsetAtX,
    ::testing::Values(HitCase{"left_half_of_a_byte", "abc", 11, 1, 8},
                      HitCase{"right_half_of_a_byte", "abc", 13, 2, 16},
                      HitCase{"left_half_of_a_double_byte", "a\xD6\xD0z", 15, 1, 8},
                      HitCase{"right_half_of_a_double_byte", "a\xD6\xD0z", 17, 3, 24},
                      HitCase{"left_half_of_a_tab", "ab\tc", 30, 2, 16},
                      HitCase{"right_half_of_a_tab", "ab\tc", 50, 3, 64},
                      HitCase{"beyond_the_row", "abc", 500, 3, 24},
                      HitCase{"at_or_before_zero", "abc", 0, 0, 0},
                      HitCase{"empty_row", "", 40, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Geometry, TabsAreAsWideAsTheSpacesToTheNextStop) {
    auto editor = EditorWith("abcdef\tx\r\nabcdefgh\tx");
    CPfxEditView& view = editor->View();
    TextPos afterFirstTab{7, 0};
    TextPos afterSecondTab{9, 1};
    EXPECT_EQ(view.XOfPosition(afterFirstTab), 6 * 8 + 2 * 8);   // column 6: two spaces wide
    EXPECT_EQ(view.XOfPosition(afterSecondTab), 8 * 8 + 8 * 8);  // column 8: eight spaces
    EXPECT_EQ(view.VisualColumn("ab\t\xD6\xD0", "ab\t\xD6\xD0" + 5, 0), 10);
}

TEST(Geometry, XOfPositionMovesAnOffsetOnATrailByteBehindTheCharacter) {
    auto editor = EditorWith("a\xD6\xD0z");
    TextPos pos{2, 0};
    EXPECT_EQ(editor->View().XOfPosition(pos), 24);
    EXPECT_EQ(pos.offset, 3);
}

TEST(Geometry, ConversionsBetweenClientAndTextCoordinates) {
    auto editor = EditorWith(std::string(300, 'x') + "\r\n" + std::string(40, '\n'));
    CPfxEditView& view = editor->View();
    view.SetShowRuler(false);
    view.m_nFirstColumn = 10;
    view.m_nTopRow = 5;
    const int left = view.m_rcText.left;
    EXPECT_EQ(view.ClientToTextX(left), 80);
    EXPECT_EQ(view.ClientToTextX(0), std::max(0, 80 - left));
    EXPECT_EQ(view.TextToClientX(80), left);
    EXPECT_EQ(view.ClientToTextY(3), 5 * 16);
    EXPECT_EQ(view.TextToClientY(5 * 16), 3);
    EXPECT_EQ(view.RowAtY(16 * 7 + 15), 7);
    EXPECT_EQ(view.RowAtY(16 * 1000), editor->Doc().rowCount - 1);
    EXPECT_EQ(view.HitTestArea(platform::Point{left, 3}), 3);
    EXPECT_EQ(view.HitTestArea(platform::Point{left - 1, 3}), 2);
    EXPECT_EQ(view.HitTestArea(platform::Point{left, 2}), 1);
    EXPECT_EQ(view.HitTestArea(platform::Point{640, 100}), 0);  // right edge excluded
}

TEST(Geometry, MeasuringTheSameFontAgainChangesNothing) {
    platform::HeadlessSurface surface;
    EditorFontMetrics().CurrentFont.reset();
    EXPECT_TRUE(MeasureFont(nullptr, surface, 1));
    const FontMetrics& m = EditorFontMetrics();
    EXPECT_EQ(m.AveCharWidth, 8);
    EXPECT_EQ(m.WideCharWidth, 16);
    EXPECT_EQ(m.CharHeight, 16);
    EXPECT_EQ(m.LineHeight, 16);
    EXPECT_EQ(m.MarkWidth, 10);  // two thirds of 16
    EXPECT_EQ(m.RulerHeight, 16);
    EXPECT_EQ(m.CaretWidth, 2);
    EXPECT_FALSE(MeasureFont(nullptr, surface, 1));
    platform::LogFont bigger = platform::SystemFontDescription();
    bigger.lfHeight = -20;
    EXPECT_TRUE(MeasureFont(&bigger, surface, 1));
    EXPECT_EQ(*m.CurrentFont, bigger);
}

// A row longer than the points' spacing many times over, with tabs and double-byte characters
// so that columns and widths do not follow from the offset alone.
std::string LongMixedRow() {
    std::string row;
    const std::string piece = "mov eax, 1\t; \xB0\xA1\xB0\xA1 x";
    while (row.size() < 60000) row += piece;
    return row;
}

// What a walk from the row's start gives for an offset: its x and visual column.
std::pair<int, int> WalkedFromStart(CPfxEditView& view, int offset) {
    const LineRecord& row = view.GetDoc()->rows[0];
    const FontMetrics& m = EditorFontMetrics();
    const TabMetrics tabs{view.GetEditInfo()->TabSize, m.SpaceWidth, m.TabGlyphWidth};
    const CellWalk walk = WalkCells(row.text, row.rowLength, 0, 0, tabs, INT_MAX, offset);
    return {view.MeasureBytes(row.text, walk.end) + walk.tabExtra, walk.column};
}

TEST(Geometry, ALongRowMeasuresAsAWalkFromItsStartInAnyOrderAndAfterAnEdit) {
    auto editor = EditorWith(LongMixedRow());
    CPfxEditView& view = editor->View();
    auto expectLikeAWalk = [&](const char* when) {
        const int length = editor->Doc().rows[0].rowLength;
        // Far, near, back to the start, around the points' spacing and at the end.
        for (const int offset : {50000, 3, 4095, 4096, 4097, 40001, 12, 8193, 59999, length}) {
            SCOPED_TRACE(std::string(when) + ", offset " + std::to_string(offset));
            TextPos pos{offset, 0};
            const int x = view.XOfPosition(pos);
            EXPECT_EQ(x, WalkedFromStart(view, offset).first);
            int hitX = -1;
            EXPECT_EQ(view.OffsetAtX(0, x, &hitX), pos.offset);
            EXPECT_EQ(hitX, x);
            view.MoveCaret(pos.offset, 0);
            EXPECT_EQ(view.m_nCaretColumn, WalkedFromStart(view, pos.offset).second);
        }
    };
    expectLikeAWalk("first walk");
    // A tab near the start shifts every later column and x: points measured before are stale.
    view.InsertTextAt(0, 2, "\t", 1);
    expectLikeAWalk("after an edit near the start");
    // The same length and place in memory, other widths: only the text's change tells.
    TextPos start{0, 0}, end{0, 0};
    ASSERT_TRUE(view.ReplaceText(start, end, " x", "\t\t", true, false, false, false));
    expectLikeAWalk("after replacing blanks by tabs");
}

}  // namespace
