// Line annotations painted by the view: the bytes margin beside each line, error and warning
// marks with their hover tips, and the execution line; checked by pixel on the headless surface.
#include <climits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "editor/view/line_annotations.h"
#include "platform/headless/headless_surface.h"
#include "tests/view/view_test_support.h"

namespace platform {
static std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << '{' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << '}';
}
}  // namespace platform

namespace {

using platform::HeadlessSurface;
using platform::Rect;
using Call = HeadlessSurface::Call;
using Kind = Call::Kind;
using namespace annotation_colours;

constexpr int kRow = 16;  // headless row height
constexpr int kAve = 8;   // headless average character width

// Lines of different lengths; at 640 px less the margin, line 1 and line 3 wrap.
std::string WrappedSource() {
    std::string text;
    text += "push ebp\n";
    text += "db " + std::string(150, '1') + "\n";
    text += "mov ebp, esp\n";
    text += "times 2 " + std::string(200, 'x') + "\n";
    text += "ret 8";
    return text;
}

std::map<int, std::string> BytesTexts() {
    return {{0, "0000  55"},
            {1, "0001  31 31 31 ...(+147)"},
            {2, "0097  8B EC"},
            {4, "0099  C2 08 00"}};
}

struct Annotated {
    explicit Annotated(const std::string& text, int width = 640, int height = 480)
        : editor(EditorWith(text, width, height)) {}
    CPfxEditView& View() { return editor->View(); }
    CPfxEditDoc& Doc() { return editor->Doc(); }
    HeadlessSurface Paint() {
        HeadlessSurface surface(editor->Window().ClientRect());
        View().OnPaint(surface);
        return surface;
    }
    int HeadRow(int line) { return Doc().LogicalToRow(TextPos{0, line}).line; }
    int RowY(int row) { return View().m_rcText.top + kRow * (row - View().m_nTopRow); }
    std::unique_ptr<HeadlessEditor> editor;
};

// The margin's texts as drawn: bytes -> y of the TextOut, for runs inside the margin.
std::map<std::string, std::vector<int>> MarginRuns(const HeadlessSurface& s, const Rect& margin) {
    std::map<std::string, std::vector<int>> runs;
    for (const Call& c : s.TextRuns()) {
        if (c.x >= margin.left && c.x < margin.right && c.textColour == kMarginText)
            runs[c.bytes].push_back(c.y);
    }
    return runs;
}

// Every row's fill in a colour, by its top.
std::vector<int> FillTops(const HeadlessSurface& s, platform::COLORREF colour) {
    std::vector<int> tops;
    for (const Call& c : s.CallsOf(Kind::FillRect)) {
        if (c.fillColour == colour) tops.push_back(c.rect.top);
    }
    return tops;
}

// The y at which each annotated line's text must appear: its first row, wherever scrolling
// and wrapping put it, and nowhere else.
void ExpectMarginOnFirstRows(Annotated& a, const std::map<int, std::string>& texts) {
    const HeadlessSurface s = a.Paint();
    const auto runs = MarginRuns(s, a.View().m_rcBytesMargin);
    std::map<std::string, std::vector<int>> expected;
    const int lastVisible = a.View().m_nTopRow + a.View().m_nVisibleRows;
    for (const auto& [line, text] : texts) {
        const int head = a.HeadRow(line);
        if (head < a.View().m_nTopRow || head > lastVisible || head >= a.Doc().rowCount) continue;
        expected[FitMarginText(text, a.View().MarginTextLimit(), [](const char*, int n) {
            return n * kAve;
        })].push_back(a.RowY(head));
    }
    EXPECT_EQ(runs, expected);
}

// ---- The margin's geometry ------------------------------------------------------------------

TEST(BytesMargin, HiddenChangesNeitherGeometryNorPainting) {
    Annotated plain(WrappedSource());
    Annotated hidden(WrappedSource());
    for (Annotated* a : {&plain, &hidden}) ASSERT_EQ(a->View().SetWrapMode(1, 0), 1);
    hidden.View().SetMarginTexts(BytesTexts());
    // Shown and hidden again: everything as it was.
    hidden.View().SetBytesMarginVisible(true);
    ASSERT_NE(hidden.View().m_rcText.left, plain.View().m_rcText.left);
    hidden.View().SetBytesMarginVisible(false);
    EXPECT_EQ(hidden.View().m_rcText, plain.View().m_rcText);
    EXPECT_EQ(hidden.View().m_rcNumberBar, plain.View().m_rcNumberBar);
    EXPECT_TRUE(hidden.View().m_rcBytesMargin.IsEmpty());
    EXPECT_TRUE(SameRows(hidden.Doc(), plain.Doc()));
    const HeadlessSurface a = plain.Paint();
    const HeadlessSurface b = hidden.Paint();
    ASSERT_EQ(a.Calls().size(), b.Calls().size());
    for (size_t i = 0; i < a.Calls().size(); ++i) {
        EXPECT_EQ(a.Calls()[i].kind, b.Calls()[i].kind) << i;
        EXPECT_EQ(a.Calls()[i].rect, b.Calls()[i].rect) << i;
        EXPECT_EQ(a.Calls()[i].bytes, b.Calls()[i].bytes) << i;
    }
}

struct WidthCase {
    const char* name;
    std::map<int, std::string> texts;
    int width;  // the margin's width in pixels
    friend void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }
};

class MarginWidth : public ::testing::TestWithParam<WidthCase> {};

// Widest text up to 28 characters, at least 4, plus half a character either side.
TEST_P(MarginWidth, FollowsTheWidestTextUpToTheLimit) {
    const WidthCase& c = GetParam();
    Annotated a("a\nb\nc\nd");
    const int plainLeft = a.View().m_rcText.left;
    a.View().SetMarginTexts(c.texts);
    a.View().SetBytesMarginVisible(true);
    EXPECT_EQ(a.View().BytesMarginWidth(), c.width);
    EXPECT_EQ(a.View().m_rcBytesMargin.Width(), c.width);
    EXPECT_EQ(a.View().m_rcText.left, plainLeft + c.width);
    // The numbers keep their place; the margin starts where they end.
    EXPECT_EQ(a.View().m_rcBytesMargin.left, 20);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MarginWidth,
    ::testing::Values(WidthCase{"none", {}, 4 * kAve + kAve},
                      WidthCase{"short", {{0, "00 C3"}}, 5 * kAve + kAve},
                      WidthCase{"widest wins",
                                {{0, "0000  55"}, {3, "0001  8B EC 90"}, {2, "x"}},
                                14 * kAve + kAve},
                      WidthCase{"cut at the limit", {{1, std::string(40, 'A')}}, 28 * kAve + kAve},
                      WidthCase{"double-byte", {{0, "\xD6\xD0\xCE\xC4"}}, 4 * kAve + kAve}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ' || ch == '-') ch = '_';
        }
        return name;
    });

TEST(BytesMargin, NewTextsOfAnotherWidthRewrapAtTheNarrowerTextArea) {
    Annotated a(WrappedSource());
    ASSERT_EQ(a.View().SetWrapMode(1, 0), 1);
    a.View().SetBytesMarginVisible(true);
    a.View().SetMarginTexts(BytesTexts());
    const int margin = a.View().BytesMarginWidth();
    ASSERT_EQ(margin, 24 * kAve + kAve);
    // The same rows as a window narrower by the margin gives without one.
    Annotated narrower(WrappedSource(), 640 - margin);
    ASSERT_EQ(narrower.View().SetWrapMode(1, 0), 1);
    EXPECT_EQ(a.View().m_rcText.Width(), narrower.View().m_rcText.Width());
    EXPECT_TRUE(SameRows(a.Doc(), narrower.Doc()));
    // Texts of the same width only repaint the margin.
    a.editor->Window().Clear();
    std::map<int, std::string> same = BytesTexts();
    same[0] = "0000  56";
    a.View().SetMarginTexts(same);
    EXPECT_FALSE(a.editor->Window().WholeInvalidated());
    ASSERT_EQ(a.editor->Window().InvalidRects().size(), 1u);
    EXPECT_EQ(a.editor->Window().InvalidRects()[0], a.View().m_rcBytesMargin);
}

// ---- Rows line up with the text -------------------------------------------------------------

TEST(BytesMargin, TextsSitOnTheFirstRowOfTheirWrappedLines) {
    Annotated a(WrappedSource());
    ASSERT_EQ(a.View().SetWrapMode(1, 0), 1);
    a.View().SetBytesMarginVisible(true);
    a.View().SetMarginTexts(BytesTexts());
    ASSERT_GT(a.Doc().rowCount, a.Doc().lineCount + 2);  // lines 1 and 3 wrapped
    EXPECT_EQ(a.HeadRow(2), 1 + a.Doc().RowsOfLine(a.HeadRow(1)));
    ExpectMarginOnFirstRows(a, BytesTexts());
    // The texts start half a character into the margin, on the text's own baseline cell.
    const HeadlessSurface s = a.Paint();
    for (const Call& c : s.TextRuns()) {
        if (c.bytes == "0097  8B EC") {
            EXPECT_EQ(c.x, a.View().m_rcBytesMargin.left + kAve / 2);
            EXPECT_EQ(c.y, a.RowY(a.HeadRow(2)));
        }
    }
    // Continuation rows and lines without text show the margin's background only.
    const Rect& m = a.View().m_rcBytesMargin;
    for (int row = 0; row < a.Doc().rowCount; ++row) {
        const Rect cell{m.left, a.RowY(row), m.right, a.RowY(row) + kRow};
        bool filled = false;
        for (const Call& c : s.CallsOf(Kind::FillRect))
            filled |= c.rect == cell && c.fillColour == kMarginBackground;
        EXPECT_TRUE(filled) << "row " << row;
    }
}

TEST(BytesMargin, RowsStayAlignedAfterScrollingAndEditing) {
    std::string text;
    std::map<int, std::string> texts;
    for (int line = 0; line < 120; ++line) {
        text += line % 7 == 3 ? "db " + std::string(120, '7') : "nop";
        text += '\n';
        if (line % 2 == 0) texts[line] = std::to_string(line) + "  90";
    }
    Annotated a(text);
    ASSERT_EQ(a.View().SetWrapMode(1, 0), 1);
    a.View().SetBytesMarginVisible(true);
    a.View().SetMarginTexts(texts);
    for (int step = 0; step < 3; ++step) {
        for (int i = 0; i < 17; ++i) a.View().OnVScroll(platform::SB_LINEDOWN, 0);
        ASSERT_GT(a.View().m_nTopRow, 0);
        SCOPED_TRACE("top row " + std::to_string(a.View().m_nTopRow));
        ExpectMarginOnFirstRows(a, texts);
    }
    // Between runs the texts stay on their line numbers while the rows move under them.
    PutCaret(*a.editor, 0, a.View().m_nTopRow);
    a.editor->PressKey(platform::VK_RETURN);
    ExpectMarginOnFirstRows(a, texts);
}

// Puts the shared font metrics back however a test ends.
struct MetricsGuard {
    FontMetrics saved = EditorFontMetrics();
    ~MetricsGuard() { EditorFontMetrics() = saved; }
};

// A font of other metrics: taller rows and wider characters move and widen everything.
TEST(BytesMargin, FontChangeMeasuresAgainAndKeepsRowsAligned) {
    const MetricsGuard guard;
    Annotated a(WrappedSource());
    ASSERT_EQ(a.View().SetWrapMode(1, 0), 1);
    a.View().SetBytesMarginVisible(true);
    a.View().SetMarginTexts(BytesTexts());
    const int before = a.View().BytesMarginWidth();
    FontMetrics& m = EditorFontMetrics();
    platform::LogFont bigger = m.CurrentFont.value_or(platform::SystemFontDescription());
    bigger.lfHeight -= 4;
    m.CurrentFont = bigger;
    m.AveCharWidth = 10;
    m.LineHeight = 20;
    a.View().RefreshAfterFontChange();
    // Text widths still come from the surface (8 px a byte); the padding follows the font.
    EXPECT_EQ(a.View().BytesMarginWidth(), before - kAve + 10);
    EXPECT_EQ(a.View().MarginTextLimit(), 280);
    EXPECT_EQ(a.Doc().wrapColumn, a.View().m_rcText.Width());
    const HeadlessSurface s = a.Paint();
    const auto runs = MarginRuns(s, a.View().m_rcBytesMargin);
    for (const auto& [line, text] : BytesTexts()) {
        const int head = a.HeadRow(line);
        ASSERT_EQ(runs.count(text), 1u) << text;
        EXPECT_EQ(runs.at(text), std::vector<int>{a.View().m_rcText.top + 20 * head}) << text;
    }
}

// ---- Cutting at the limit -------------------------------------------------------------------

struct FitCase {
    std::string text;
    int limit;
    std::string shown;
};

TEST(BytesMargin, LongTextsAreCutAtACharacterBoundaryWithAMark) {
    const auto measure = [](const char* bytes, int length) {
        return HeadlessSurface::ExtentOf(std::string(bytes, static_cast<size_t>(length)));
    };
    const std::vector<FitCase> cases = {
        {"0000  55", 64, "0000  55"},                             // exactly fits
        {"0000  55 8B", 64, "0000 ..."},                          // five characters and the mark
        {"\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0", 48, "\xD6\xD0..."},  // 16 + 24; never half a character
        {"\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0", 56, "\xD6\xD0\xD6\xD0..."},
        {"abcdef", 20, "..."},  // not even one character beside the mark
        {"", 0, ""},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(FitMarginText(c.text, c.limit, measure), c.shown) << c.text << " in " << c.limit;
    }
    // Painted: a 40-character text ends in the mark within 28 characters.
    Annotated a("mov eax, 1");
    a.View().SetBytesMarginVisible(true);
    a.View().SetMarginTexts({{0, std::string(40, 'A')}});
    const HeadlessSurface s = a.Paint();
    const auto runs = MarginRuns(s, a.View().m_rcBytesMargin);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs.begin()->first, std::string(25, 'A') + "...");
}

// ---- Marks ----------------------------------------------------------------------------------

TEST(LineMarks, TintTheNumberCellOfTheLinesFirstRowOnly) {
    Annotated a(WrappedSource());
    ASSERT_EQ(a.View().SetWrapMode(1, 0), 1);
    a.View().SetBytesMarginVisible(true);
    a.View().SetLineMarks({{1, {LineMarkNote::kError, "bad operand"}},
                           {3, {LineMarkNote::kWarning, "byte value exceeds bounds"}}});
    const HeadlessSurface s = a.Paint();
    const int right = a.View().m_rcBytesMargin.left;
    EXPECT_EQ(FillTops(s, kErrorTint), std::vector<int>{a.RowY(a.HeadRow(1))});
    EXPECT_EQ(FillTops(s, kWarningTint), std::vector<int>{a.RowY(a.HeadRow(3))});
    for (const Call& c : s.CallsOf(Kind::FillRect)) {
        if (c.fillColour == kErrorTint || c.fillColour == kWarningTint) {
            EXPECT_EQ(c.rect.left, 0);
            EXPECT_EQ(c.rect.right, right);  // the numbers' cell, not the bytes margin
        }
        if (c.fillColour == kErrorMark) {
            EXPECT_EQ(c.rect, (Rect{0, a.RowY(a.HeadRow(1)), 3, a.RowY(a.HeadRow(1)) + kRow}));
        }
    }
    // The number is still drawn over the tint.
    bool numberTwo = false;
    for (const Call& c : s.TextRuns()) numberTwo |= c.bytes == "2" && c.y == a.RowY(a.HeadRow(1));
    EXPECT_TRUE(numberTwo);
    // Cleared: no tint anywhere.
    a.View().SetLineMarks({});
    const HeadlessSurface cleared = a.Paint();
    EXPECT_TRUE(FillTops(cleared, kErrorTint).empty());
    EXPECT_TRUE(FillTops(cleared, kWarningTint).empty());
}

TEST(LineMarks, WithoutTheNumberBarTheLineIsUnderlined) {
    Annotated a("mov eax, 1\nmov ebx, [\nret");
    a.View().SetShowLineNumbers(false);
    a.View().SetLineMarks({{1, {LineMarkNote::kError, "expression syntax error"}}});
    const HeadlessSurface s = a.Paint();
    const int y = a.RowY(1);
    int minX = INT_MAX;
    int maxX = INT_MIN;
    for (const Call& c : s.CallsOf(Kind::LineTo)) {
        if (c.penColour != kErrorMark) continue;
        EXPECT_GE(c.y, y + kRow - 3);
        EXPECT_LT(c.y, y + kRow);
        minX = std::min({minX, c.from.x, c.x});
        maxX = std::max({maxX, c.from.x, c.x});
    }
    EXPECT_EQ(minX, a.View().m_rcText.left);
    EXPECT_EQ(maxX, a.View().m_rcText.left + 10 * kAve);  // "mov ebx, [" is 10 characters
}

TEST(LineMarks, HoveringAMarkShowsItsMessageAndLeavingHidesIt) {
    Annotated a(WrappedSource());
    ASSERT_EQ(a.View().SetWrapMode(1, 0), 1);
    a.View().SetLineMarks({{1, {LineMarkNote::kError, "\xB4\xED\xCE\xF3: bad operand"}},
                           {4, {LineMarkNote::kWarning, "ret with no frame"}}});
    auto& window = a.editor->Window();
    const int inNumbers = 10;
    const int midRow = kRow / 2;
    a.editor->MouseMove(inNumbers, a.RowY(a.HeadRow(1)) + midRow);
    ASSERT_TRUE(window.Tip().shown);
    EXPECT_EQ(window.Tip().text, "\xB4\xED\xCE\xF3: bad operand");
    EXPECT_EQ(window.Tip().at.y, a.RowY(a.HeadRow(1)) + midRow + kRow);
    // Moving within the same mark does not show it again.
    a.editor->MouseMove(inNumbers + 2, a.RowY(a.HeadRow(1)) + 2);
    EXPECT_EQ(window.ToolTipShows(), 1);
    // The continuation row, an unmarked line and the text area show nothing.
    a.editor->MouseMove(inNumbers, a.RowY(a.HeadRow(1) + 1) + midRow);
    EXPECT_FALSE(window.Tip().shown);
    a.editor->MouseMove(inNumbers, a.RowY(a.HeadRow(4)) + midRow);
    EXPECT_TRUE(window.Tip().shown);
    EXPECT_EQ(window.Tip().text, "ret with no frame");
    a.editor->MouseMove(a.View().m_rcText.left + 4, a.RowY(a.HeadRow(4)) + midRow);
    EXPECT_FALSE(window.Tip().shown);
    a.editor->MouseMove(inNumbers, a.RowY(a.HeadRow(1)) + midRow);
    EXPECT_TRUE(window.Tip().shown);
    a.editor->MouseLeave();
    EXPECT_FALSE(window.Tip().shown);
    // New marks take the old tip away.
    a.editor->MouseMove(inNumbers, a.RowY(a.HeadRow(1)) + midRow);
    EXPECT_TRUE(window.Tip().shown);
    a.View().SetLineMarks({});
    EXPECT_FALSE(window.Tip().shown);
}

TEST(LineMarks, WithoutNumbersTheUnderlineIsWhereTheTipShows) {
    Annotated a("mov eax, 1\nmov ebx, [\nret");
    a.View().SetShowLineNumbers(false);
    a.View().SetLineMarks({{1, {LineMarkNote::kError, "expression syntax error"}}});
    auto& window = a.editor->Window();
    const int y = a.RowY(1) + 4;
    a.editor->MouseMove(a.View().m_rcText.left + 9 * kAve, y);
    EXPECT_TRUE(window.Tip().shown);
    a.editor->MouseMove(a.View().m_rcText.left + 11 * kAve, y);  // past the text
    EXPECT_FALSE(window.Tip().shown);
}

// ---- The execution line ---------------------------------------------------------------------

TEST(ExecutionLine, PaintedOnEveryRowOfItsLineAndScrolledIntoView) {
    std::string text;
    for (int line = 0; line < 100; ++line)
        text += line == 60 ? "db " + std::string(150, '9') + "\n" : "nop\n";
    Annotated a(text);
    ASSERT_EQ(a.View().SetWrapMode(1, 0), 1);
    ASSERT_EQ(a.View().m_nTopRow, 0);
    a.View().SetExecutionLine(60);
    const int head = a.HeadRow(60);
    const int rows = a.Doc().RowsOfLine(head);
    ASSERT_GT(rows, 1);
    EXPECT_LE(a.View().m_nTopRow, head);
    EXPECT_GE(a.View().m_nTopRow + a.View().m_nVisibleRows, head + rows);
    EXPECT_EQ(a.editor->Window().GetScrollInfo(platform::SB_VERT).pos, a.View().m_nTopRow);
    const HeadlessSurface s = a.Paint();
    std::vector<int> expected;
    for (int r = head; r < head + rows; ++r) expected.push_back(a.RowY(r));
    EXPECT_EQ(FillTops(s, kExecutionBackground), expected);
    for (const Call& c : s.CallsOf(Kind::FillRect)) {
        if (c.fillColour == kExecutionBackground) {
            EXPECT_EQ(c.rect.left, a.View().m_rcText.left);
            EXPECT_EQ(c.rect.right, a.View().m_rcText.right);
        }
    }
    // The arrow: vertical strokes in the number cell of the first row only.
    int arrowStrokes = 0;
    for (const Call& c : s.CallsOf(Kind::LineTo)) {
        if (c.penColour != kExecutionArrow) continue;
        ++arrowStrokes;
        EXPECT_LT(c.x, a.View().m_rcBytesMargin.left);
        EXPECT_GE(c.from.y, a.RowY(head));
        EXPECT_LE(c.y, a.RowY(head) + kRow);
    }
    EXPECT_GT(arrowStrokes, 3);
    // Removed: neither background nor arrow.
    a.View().SetExecutionLine(-1);
    const HeadlessSurface cleared = a.Paint();
    EXPECT_TRUE(FillTops(cleared, kExecutionBackground).empty());
    for (const Call& c : cleared.CallsOf(Kind::LineTo)) EXPECT_NE(c.penColour, kExecutionArrow);
}

TEST(ExecutionLine, ALineOutsideTheTextRemovesTheMark) {
    Annotated a("nop\nnop\nret");
    a.View().SetExecutionLine(1);
    EXPECT_EQ(a.View().Annotations().executionLine, 1);
    a.View().SetExecutionLine(3);
    EXPECT_EQ(a.View().Annotations().executionLine, -1);
}

}  // namespace
