// Tests of the headless surface and window that editor tests measure and paint through.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/headless/headless_surface.h"
#include "platform/headless/headless_window.h"

namespace platform {

// Readable failure messages; internal linkage so that other test files may print their own way.
static void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
// The printers sit in the types' namespace so gtest finds them through argument-dependent lookup
// when an expectation on a Rect or Point fails.
static void PrintTo(const Point& p, std::ostream* out) {
    *out << "(" << p.x << "," << p.y << ")";
}

namespace {

using Kind = HeadlessSurface::Call::Kind;

// ---- Surface metrics -----------------------------------------------------------------------

TEST(HeadlessSurfaceExtent, FixedWidthsFollowTheCodePage) {
    // Each case names the code page the bytes are measured under and the extent expected: 8 for a
    // single-byte cell, 16 for a double-byte character.
    struct Case {
        const char* name;
        int codePage;
        std::string bytes;
        int extent;
    };
    // Traced: "mixed" is 8 + 16 + 8 = 32; "a\xD6" is 8 + 8 = 16, so a lead byte with nothing after
    // it counts as one cell; "\xFF\xD6\xD0" is 8 + 16 = 24; under 1252 the same two bytes are two
    // cells, 16.
    const Case cases[] = {
        {"empty", 936, "", 0},
        {"ascii", 936, "abc", 24},
        {"tab is one cell", 936, "\t", 8},
        {"gbk double-byte", 936, "\xD6\xD0", 16},
        {"mixed", 936,
         "a\xD6\xD0"
         "b",
         32},
        {"lone lead byte at the end", 936, "a\xD6", 16},
        {"lead byte takes the next byte whatever it is", 936,
         "\xD6"
         "a",
         16},
        {"0xFF is never a lead byte", 936, "\xFF\xD6\xD0", 24},
        {"single-byte page has no lead bytes", 1252, "\xD6\xD0", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page and surface each iteration, so no case measures under the page of the one
        // before.
        ScopedAnsiCodePage page(c.codePage);
        HeadlessSurface surface;
        EXPECT_EQ(surface.TextExtent(c.bytes.data(), static_cast<int>(c.bytes.size())), c.extent);
        // The static measure must agree with the instance one for every case.
        EXPECT_EQ(HeadlessSurface::ExtentOf(c.bytes), c.extent);
    }
}

TEST(HeadlessSurfaceExtent, LengthCutsTheRunBeforeATrailByte) {
    ScopedAnsiCodePage page(936);
    HeadlessSurface surface;
    const char text[] = "\xD6\xD0\xCE\xC4";      // two Han characters
    // With length 3 the pair 0xD6 0xD0 gives 16, and 0xCE is a lead byte whose trail lies past the
    // length, so it counts as a single cell: 16 + 8 = 24.
    EXPECT_EQ(surface.TextExtent(text, 3), 24);  // the second lead byte ends the run
    EXPECT_EQ(surface.TextExtent(text, 4), 32);
    // A null text or a negative length measures as zero, not as an error.
    EXPECT_EQ(surface.TextExtent(nullptr, 4), 0);
    EXPECT_EQ(surface.TextExtent(text, -1), 0);
}

// The metrics are fixed: height 16 is ascent 13 plus descent 3, the average width matches a
// single-byte cell and the maximum a double-byte one.
TEST(HeadlessSurfaceMetrics, SameWhateverFontIsSelected) {
    HeadlessSurface surface;
    LogFont big;
    big.lfHeight = -40;
    big.lfWeight = 700;
    // The second font is forty high and bold, yet every number below stays the same.
    for (const LogFont& font : {SystemFontDescription(), big}) {
        surface.SelectFont(font);
        const TextMetrics m = surface.GetTextMetrics();
        EXPECT_EQ(m.height, 16);
        EXPECT_EQ(m.ascent, 13);
        EXPECT_EQ(m.descent, 3);
        EXPECT_EQ(m.internalLeading, 0);
        EXPECT_EQ(m.aveCharWidth, 8);
        EXPECT_EQ(m.maxCharWidth, 16);
        EXPECT_EQ(surface.TextExtent("ab", 2), 16);
    }
}

TEST(SystemFont, IsAFixedPitchMonospaceFace) {
    const LogFont font = SystemFontDescription();
    EXPECT_EQ(font.lfHeight, -16);
    // Only the two low bits of lfPitchAndFamily hold the pitch, so the family bits are masked off
    // first.
    EXPECT_EQ(font.lfPitchAndFamily & 3, 1);  // FIXED_PITCH
    EXPECT_STREQ(font.lfFaceName, "Monospace");
}

// ---- Surface recording ---------------------------------------------------------------------

TEST(HeadlessSurfaceRecording, TextRunsCarryTheStateTheyWereDrawnWith) {
    // Page 936 makes "\xD6\xD0" one double-byte character, so the second run below is 8 + 16 = 24
    // wide.
    ScopedAnsiCodePage page(936);
    HeadlessSurface surface(Rect{0, 0, 100, 50});
    LogFont bold = SystemFontDescription();
    bold.lfWeight = 700;

    // Drawn before any setter, so this run shows the defaults: black on white, opaque, the system
    // font.
    surface.TextOut(0, 0, "x", 1);
    surface.SelectFont(bold);
    surface.SetTextColour(Rgb(255, 0, 0));
    surface.SetBackColour(Rgb(0, 0, 255));
    surface.SetOpaque(false);
    surface.TextOut(10, 20, "a\xD6\xD0", 3);

    const std::vector<HeadlessSurface::Call> runs = surface.TextRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].bytes, "x");
    EXPECT_EQ(runs[0].textColour, Rgb(0, 0, 0));
    EXPECT_EQ(runs[0].backColour, Rgb(255, 255, 255));
    EXPECT_TRUE(runs[0].opaque);
    EXPECT_EQ(runs[0].font, SystemFontDescription());

    EXPECT_EQ(runs[1].bytes, "a\xD6\xD0");
    EXPECT_EQ(runs[1].x, 10);
    EXPECT_EQ(runs[1].y, 20);
    // The run's rectangle is its origin plus its extent and the line height: 10 + 24 = 34 across,
    // 20 + 16 = 36 down.
    EXPECT_EQ(runs[1].rect, (Rect{10, 20, 34, 36}));
    EXPECT_EQ(runs[1].textColour, Rgb(255, 0, 0));
    EXPECT_EQ(runs[1].backColour, Rgb(0, 0, 255));
    EXPECT_FALSE(runs[1].opaque);
    EXPECT_EQ(runs[1].font, bold);
    // DrawnText joins the bytes of every run in drawing order.
    EXPECT_EQ(surface.DrawnText(), "xa\xD6\xD0");
    // The paint rectangle is the one the surface was built with.
    EXPECT_EQ(surface.PaintRect(), (Rect{0, 0, 100, 50}));
}

TEST(HeadlessSurfaceRecording, ShapesAndLinesInCallOrder) {
    HeadlessSurface surface;
    surface.FillRect(Rect{1, 2, 3, 4}, Rgb(1, 2, 3));
    surface.SetPen(Rgb(9, 9, 9), 2);
    surface.MoveTo(5, 6);
    surface.LineTo(15, 6);
    surface.LineTo(15, 16);
    surface.InvertRect(Rect{0, 0, 8, 16});
    surface.SetClip(Rect{2, 2, 50, 50});

    // State changes such as SetPen, MoveTo and SetClip are recorded as calls too, so indexes into
    // this list count them.
    const std::vector<HeadlessSurface::Call>& calls = surface.Calls();
    std::vector<Kind> kinds;
    for (const auto& call : calls) kinds.push_back(call.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::FillRect, Kind::SetPen, Kind::MoveTo, Kind::LineTo,
                                        Kind::LineTo, Kind::InvertRect, Kind::SetClip}));
    EXPECT_EQ(calls[0].rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(calls[0].fillColour, Rgb(1, 2, 3));

    // CallsOf keeps only the calls of one kind, in their original order.
    const auto lines = surface.CallsOf(Kind::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    // The first line starts at the MoveTo point.
    EXPECT_EQ(lines[0].from, (Point{5, 6}));
    EXPECT_EQ((Point{lines[0].x, lines[0].y}), (Point{15, 6}));
    EXPECT_EQ(lines[1].from, (Point{15, 6}));  // a line starts where the previous one ended
    EXPECT_EQ(lines[1].penColour, Rgb(9, 9, 9));
    EXPECT_EQ(lines[1].penWidth, 2);
    // The current position is the end point of the last LineTo.
    EXPECT_EQ(surface.CurrentPosition(), (Point{15, 16}));
    EXPECT_EQ(calls[5].rect, (Rect{0, 0, 8, 16}));
    EXPECT_EQ(calls[6].rect, (Rect{2, 2, 50, 50}));
}

TEST(HeadlessSurfaceRecording, ClearForgetsCallsButKeepsState) {
    HeadlessSurface surface;
    surface.SetTextColour(Rgb(0, 128, 0));
    surface.TextOut(0, 0, "a", 1);
    // Clear drops the recorded calls only; the text colour set above still applies to the next
    // run.
    surface.Clear();
    EXPECT_TRUE(surface.Calls().empty());
    surface.TextOut(8, 0, "b", 1);
    ASSERT_EQ(surface.TextRuns().size(), 1u);
    EXPECT_EQ(surface.TextRuns()[0].textColour, Rgb(0, 128, 0));
}

// ---- Window: caret -------------------------------------------------------------------------

// Operations: C create, D destroy, S show, H hide.
void RunCaretOps(HeadlessWindow& window, const std::string& ops) {
    // Letters other than the four operations are skipped; every created caret is 2 wide and 16
    // high.
    for (char op : ops) {
        switch (op) {
            case 'C':
                window.CreateCaret(2, 16);
                break;
            case 'D':
                window.DestroyCaret();
                break;
            case 'S':
                window.ShowCaret();
                break;
            case 'H':
                window.HideCaret();
                break;
            default:
                break;
        }
    }
}

TEST(HeadlessWindowCaret, ShowAndHideCountLikeTheSystemCaret) {
    struct Case {
        const char* ops;
        bool visible;
    };
    // Read off the cases: a caret starts hidden after creation; a show on a visible caret adds
    // nothing ("CSSH" is hidden), but each hide needs its own show ("CHSS" is visible); shows and
    // hides before creation do nothing ("SC" and "HCS"); destroying hides it and later shows do
    // nothing ("CSDS"); creating again starts over ("CSHCS").
    const Case cases[] = {
        {"", false},     {"C", false},    {"CS", true},    {"CSS", true}, {"CSH", false},
        {"CHS", false},  {"CHSS", true},  {"CSSH", false}, {"SC", false}, {"CSD", false},
        {"CSDS", false}, {"CSHCS", true}, {"HCS", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ops \"") + c.ops + "\"");
        HeadlessWindow window;
        RunCaretOps(window, c.ops);
        EXPECT_EQ(window.CaretVisible(), c.visible);
    }
}

TEST(HeadlessWindowCaret, KeepsSizeAndPosition) {
    HeadlessWindow window;
    window.CreateCaret(3, 17);
    window.SetCaretPos(Point{40, 32});
    // The IME rectangle is kept apart from the caret and here covers the caret's own 3 by 17 cell.
    window.SetImeCursorRect(Rect{40, 32, 43, 49});
    EXPECT_TRUE(window.CaretState().created);
    EXPECT_EQ(window.CaretState().width, 3);
    EXPECT_EQ(window.CaretState().height, 17);
    EXPECT_EQ(window.CaretState().pos, (Point{40, 32}));
    EXPECT_EQ(window.ImeRect(), (Rect{40, 32, 43, 49}));
}

// ---- Window: invalidation, scrolling, painting ---------------------------------------------

TEST(HeadlessWindowInvalidation, RecordsRectanglesAndTheWholeWindow) {
    // The client area is 200 by 100.
    HeadlessWindow window(200, 100);
    const Rect a{10, 10, 20, 26};
    const Rect b{0, 90, 300, 120};  // reaches past the client area
    window.Invalidate(&a);
    window.Invalidate(&b);
    // Rectangles are kept as given, even the part beyond the client area.
    EXPECT_EQ(window.InvalidRects(), (std::vector<Rect>{a, b}));
    EXPECT_FALSE(window.WholeInvalidated());
    // The union is clipped to the client: a and b join to {0,10,300,120}, cut to {0,10,200,100}.
    EXPECT_EQ(window.InvalidUnion(), (Rect{0, 10, 200, 100}));

    // A null rectangle invalidates the whole window, and the union becomes the client rectangle.
    window.Invalidate(nullptr);
    EXPECT_TRUE(window.WholeInvalidated());
    EXPECT_EQ(window.InvalidUnion(), (Rect{0, 0, 200, 100}));

    // Clear resets both the list and the whole-window flag.
    window.Clear();
    EXPECT_TRUE(window.InvalidRects().empty());
    EXPECT_FALSE(window.WholeInvalidated());
    EXPECT_TRUE(window.InvalidUnion().IsEmpty());
}

TEST(HeadlessWindowInvalidation, ScrollWindowInvalidatesWhatItUncovers) {
    struct Case {
        const char* name;
        int dx;
        int dy;
        Rect uncovered;
    };
    // The clip spans rows 16 to 80, four rows of 16.
    const Rect clip{0, 16, 100, 80};
    // Traced for "up one row": moving the clip's contents up 16 leaves its last 16 rows, 64 to 80,
    // uncovered; a move at least as large as the clip uncovers all of it.
    const Case cases[] = {
        {"up one row", 0, -16, Rect{0, 64, 100, 80}},
        {"down one row", 0, 16, Rect{0, 16, 100, 32}},
        {"right one column", 8, 0, Rect{0, 16, 8, 80}},
        {"left one column", -8, 0, Rect{92, 16, 100, 80}},
        {"further than the clip", 0, -200, clip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessWindow window(100, 80);
        window.ScrollWindow(c.dx, c.dy, clip);
        // The scroll is recorded with its offsets and clip, and exactly one rectangle is
        // invalidated for what it uncovered.
        ASSERT_EQ(window.Scrolls().size(), 1u);
        EXPECT_EQ(window.Scrolls()[0].dx, c.dx);
        EXPECT_EQ(window.Scrolls()[0].dy, c.dy);
        EXPECT_EQ(window.Scrolls()[0].clip, clip);
        EXPECT_EQ(window.InvalidRects(), (std::vector<Rect>{c.uncovered}));
    }
}

// Counts paints, keeps the last paint rectangle, and draws "p" so the surface the window keeps
// from the paint can be checked.
struct PaintRecorder {
    int paints = 0;
    Rect paintRect;
    void operator()(DrawSurface& surface) {
        ++paints;
        paintRect = surface.PaintRect();
        surface.TextOut(0, 0, "p", 1);
    }
};

TEST(HeadlessWindowPaint, UpdateWindowPaintsTheInvalidUnionOnce) {
    HeadlessWindow window(200, 100);
    PaintRecorder recorder;
    // The callback captures the recorder by reference so the test reads what the paint left in it.
    window.SetPaintCallback([&recorder](DrawSurface& surface) { recorder(surface); });
    const Rect a{10, 10, 20, 26};
    const Rect b{40, 50, 48, 66};
    window.Invalidate(&a);
    window.Invalidate(&b);

    window.UpdateWindow();
    EXPECT_EQ(recorder.paints, 1);
    // Two invalid rectangles give one paint over their union: {10,10} from a and {48,66} from b.
    EXPECT_EQ(recorder.paintRect, (Rect{10, 10, 48, 66}));
    ASSERT_NE(window.LastPaint(), nullptr);
    EXPECT_EQ(window.LastPaint()->DrawnText(), "p");
    // A paint empties the invalid state.
    EXPECT_TRUE(window.InvalidRects().empty());

    window.UpdateWindow();  // nothing invalid: no paint
    EXPECT_EQ(recorder.paints, 1);

    window.Invalidate(nullptr);
    window.UpdateWindow();
    EXPECT_EQ(recorder.paints, 2);
    EXPECT_EQ(recorder.paintRect, (Rect{0, 0, 200, 100}));
}

// With no callback nothing paints, so the invalid state stays and no last paint exists.
TEST(HeadlessWindowPaint, WithoutCallbackUpdateWindowKeepsTheInvalidState) {
    HeadlessWindow window;
    const Rect a{1, 2, 3, 4};
    window.Invalidate(&a);
    window.UpdateWindow();
    EXPECT_EQ(window.InvalidRects(), (std::vector<Rect>{a}));
    EXPECT_EQ(window.LastPaint(), nullptr);
}

TEST(HeadlessWindowPaint, WhatThePaintInvalidatesStaysInvalid) {
    HeadlessWindow window(100, 100);
    const Rect later{0, 0, 10, 10};
    // The callback invalidates while the window paints.
    window.SetPaintCallback([&](DrawSurface&) { window.Invalidate(&later); });
    window.Invalidate(nullptr);
    window.UpdateWindow();
    // The whole-window invalidation the paint answered is gone, while the rectangle invalidated
    // during the paint stays for the next one.
    EXPECT_EQ(window.InvalidRects(), (std::vector<Rect>{later}));
    EXPECT_FALSE(window.WholeInvalidated());
}

// ---- Window: scroll bars and system state --------------------------------------------------

TEST(HeadlessWindowScrollBars, InfoIsNormalisedAsTheSystemDoes) {
    struct Case {
        const char* name;
        ScrollInfo in;
        ScrollInfo out;
    };
    // Traced with min 0, max 99, page 10: the last page starts at 99 - 10 + 1 = 90, so pos 95
    // becomes 90; a page of 20 over the ten values 0 to 9 shrinks to 10; with no page, pos may
    // reach max; a max below min is raised to min and pos follows it.
    const Case cases[] = {
        {"within range", {0, 99, 10, 20}, {0, 99, 10, 20}},
        {"pos past the last page", {0, 99, 10, 95}, {0, 99, 10, 90}},
        {"pos before min", {5, 50, 6, 0}, {5, 50, 6, 5}},
        {"page larger than the range", {0, 9, 20, 5}, {0, 9, 10, 0}},
        {"no page: pos may reach max", {0, 99, 0, 99}, {0, 99, 0, 99}},
        {"max below min", {10, 4, 1, 7}, {10, 10, 1, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessWindow window;
        window.SetScrollInfo(SB_VERT, c.in);
        const ScrollInfo got = window.GetScrollInfo(SB_VERT);
        EXPECT_EQ(got.min, c.out.min);
        EXPECT_EQ(got.max, c.out.max);
        EXPECT_EQ(got.page, c.out.page);
        EXPECT_EQ(got.pos, c.out.pos);
        // The vertical bar's settings leave the horizontal one at its starting max of 0.
        EXPECT_EQ(window.GetScrollInfo(SB_HORZ).max, 0);  // the other bar is untouched
    }
}

TEST(HeadlessWindowScrollBars, VisibilityPerBar) {
    // Both bars start visible, and hiding one leaves the other shown.
    HeadlessWindow window;
    window.ShowScrollBar(SB_HORZ, false);
    EXPECT_FALSE(window.ScrollBarVisible(SB_HORZ));
    EXPECT_TRUE(window.ScrollBarVisible(SB_VERT));
    window.ShowScrollBar(SB_HORZ, true);
    EXPECT_TRUE(window.ScrollBarVisible(SB_HORZ));
}

TEST(HeadlessWindowState, WhatTestsDecideAndTheEditorAsks) {
    HeadlessWindow window(300, 200);
    EXPECT_EQ(window.ClientRect(), (Rect{0, 0, 300, 200}));
    // The client rectangle always starts at the origin and takes the size the test sets.
    window.SetClientSize(120, 64);
    EXPECT_EQ(window.ClientRect(), (Rect{0, 0, 120, 64}));

    EXPECT_FALSE(window.HasFocus());
    // SetFocus is what the editor calls and SetFocused what a test sets; HasFocus follows both.
    window.SetFocus();
    EXPECT_TRUE(window.HasFocus());
    window.SetFocused(false);
    EXPECT_FALSE(window.HasFocus());
    window.SetActive(false);
    EXPECT_FALSE(window.IsActive());

    EXPECT_FALSE(window.IsKeyDown(VK_SHIFT));
    window.SetKeyDown(VK_SHIFT, true);
    EXPECT_TRUE(window.IsKeyDown(VK_SHIFT));
    EXPECT_FALSE(window.IsKeyDown(VK_CONTROL));
    window.SetKeyDown(VK_SHIFT, false);
    EXPECT_FALSE(window.IsKeyDown(VK_SHIFT));

    window.SetCursor(CursorKind::IBeam);
    EXPECT_EQ(window.Cursor(), CursorKind::IBeam);

    // Timers map an id to its interval; killing 7 leaves only 9.
    window.SetTimer(7, 50);
    window.SetTimer(9, 10);
    window.KillTimer(7);
    EXPECT_EQ(window.Timers(), (std::map<int, int>{{9, 10}}));

    EXPECT_EQ(window.WheelScrollLines(), 3);
    EXPECT_EQ(window.SystemBorderWidth(), 1);
    // The measuring surface measures like any headless surface: three single-byte cells are 24.
    EXPECT_EQ(window.MeasuringSurface()->TextExtent("abc", 3), 24);
}

TEST(HeadlessWindowState, ReleasingCaptureReportsTheChangeOnce) {
    HeadlessWindow window;
    int changes = 0;
    window.SetCaptureChangedCallback([&changes] { ++changes; });
    // Releasing a capture the window never had reports nothing.
    window.ReleaseCapture();
    EXPECT_EQ(changes, 0);
    window.SetCapture();
    EXPECT_TRUE(window.HasCapture());
    window.ReleaseCapture();
    EXPECT_FALSE(window.HasCapture());
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace platform
