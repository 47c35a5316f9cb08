// View geometry: the areas of the window, coordinate conversions, measuring and hit testing.
#include <algorithm>

#include "editor/document/edit_info.h"
#include "editor/document/text_scan.h"
#include "editor/view/cell_walk.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/code_page.h"
#include "platform/window.h"

namespace {
// Counts the decimal digits of a line count: 0 to 9 give 1, 1234 gives 4, and negative values give
// 1.
int DecimalDigits(int value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}
// Whether the byte starts a double-byte character in the ANSI code page.
bool IsLead(char byte) {
    return platform::AnsiCodePage().IsLeadByte(static_cast<uint8_t>(byte));
}
}  // namespace

// The surface is taken from the window on first use and kept. The font is selected again only when
// the shared metrics name a different font from the one last selected.
platform::DrawSurface& CPfxEditView::MeasuringSurface() const {
    const FontMetrics& metrics = EditorFontMetrics();
    if (!m_measuring && m_pWindow != nullptr) m_measuring = m_pWindow->MeasuringSurface();
    const platform::LogFont font = metrics.CurrentFont.value_or(platform::SystemFontDescription());
    if (!(font == m_measuringFont)) {
        m_measuring->SelectFont(font);
        m_measuringFont = font;
    }
    return *m_measuring;
}

int CPfxEditView::MeasureBytes(const char* bytes, int length) const {
    if (length <= 0) return 0;
    // Without a window, the width is estimated as bytes times the average character width; 10
    // bytes at 8 pixels give 80.
    if (m_pWindow == nullptr) return length * EditorFontMetrics().AveCharWidth;
    return MeasuringSurface().TextExtent(bytes, length);
}

void CPfxEditView::Layout() {
    if (m_pDoc == nullptr) return;
    const FontMetrics& m = EditorFontMetrics();
    const platform::Rect& c = m_rcClient;
    int bandHeight;
    int gap;
    if (m_pDoc->ShowRuler != 0) {
        bandHeight = m.RulerHeight;
        gap = std::max(5, m.AveCharWidth / 2);
    } else {
        // Without a ruler, a 3-pixel band and a 5-pixel gap remain above and beside the text.
        bandHeight = 3;
        gap = 5;
    }
    m_rcRuler = platform::Rect{c.left, c.top, c.right, bandHeight};
    int numberWidth = 0;
    if (m_pDoc->ShowLineNumbers != 0) {
        // Wide enough for the largest line number, and at least 20. For example, DigitWidth 8 and
        // 1234 lines give 8*4+5 = 37.
        numberWidth = std::max(20, m.DigitWidth * DecimalDigits(m_pDoc->lineCount) + 5);
        gap = std::max(gap, m.MinMarginGap);
    }
    // The bytes margin sits between the numbers and the gap before the text.
    const int marginWidth = BytesMarginWidth();
    m_rcBytesMargin = platform::Rect{c.left + numberWidth, m_rcRuler.bottom,
                                     c.left + numberWidth + marginWidth, c.bottom};
    m_rcNumberBar =
        platform::Rect{c.left, m_rcRuler.bottom, numberWidth + marginWidth + gap, c.bottom};
    m_rcText = platform::Rect{m_rcNumberBar.right, m_rcNumberBar.top, c.right, c.bottom};
    // Counts whole rows only: a 100-pixel text area with 16-pixel rows holds 6.
    m_nVisibleRows = std::max(0, m_rcText.Height()) / m.LineHeight;
    m_pDoc->marginWidth = gap;
    m_pDoc->rulerHeight = bandHeight;
}

// Client x to a text x that includes the horizontal scroll, never below 0. For example, first
// column 3, AveCharWidth 8, text left 40 and x 50 give 24-40+50 = 34.
int CPfxEditView::ClientToTextX(int x) const {
    return std::max(0, m_nFirstColumn * EditorFontMetrics().AveCharWidth - m_rcText.left + x);
}

int CPfxEditView::ClientToTextY(int y) const {
    return std::max(0, m_nTopRow * EditorFontMetrics().LineHeight - m_rcText.top + y);
}

// The inverse conversion, without clamping, so the result can lie outside the text area.
int CPfxEditView::TextToClientX(int x) const {
    return m_rcText.left - m_nFirstColumn * EditorFontMetrics().AveCharWidth + x;
}

int CPfxEditView::TextToClientY(int y) const {
    return m_rcText.top - m_nTopRow * EditorFontMetrics().LineHeight + y;
}

int CPfxEditView::RowTop(int row) const {
    return EditorFontMetrics().LineHeight * row;
}

// Clamped to the last row, and to row 0 when there are no rows.
int CPfxEditView::RowAtY(int y) const {
    return std::min(y / EditorFontMetrics().LineHeight, std::max(m_pDoc->rowCount - 1, 0));
}

int CPfxEditView::HitTestArea(platform::Point point) const {
    // Returns 3 for the text area, 2 for the number bar (the bytes margin lies within it), 1 for
    // the ruler and 0 elsewhere, testing the text area first.
    if (m_rcText.Contains(point)) return 3;
    if (m_rcNumberBar.Contains(point)) return 2;
    if (m_rcRuler.Contains(point)) return 1;
    return 0;
}

// A lead byte and its trail byte count as two columns; a tab jumps to the next stop. For example,
// with TabSize 4, "a\tb" from column 0 ends at column 5.
int CPfxEditView::VisualColumn(const char* start, const char* end, int startColumn) const {
    const int tabSize = std::max(1, m_pEditInfo->TabSize);
    int column = startColumn;
    for (const char* p = start; p < end;) {
        if (IsLead(*p)) {
            column += 2;
            p += 2;
        } else {
            column += *p == '\t' ? tabSize - column % tabSize : 1;
            ++p;
        }
    }
    return column;
}

TabMetrics CPfxEditView::Tabs() const {
    const FontMetrics& m = EditorFontMetrics();
    return TabMetrics{m_pEditInfo->TabSize, m.SpaceWidth, m.TabGlyphWidth};
}

RowCheckpoints& CPfxEditView::CheckpointsFor(int rowIndex) const {
    const LineRecord& row = m_pDoc->rows[rowIndex];
    const FontMetrics& m = EditorFontMetrics();
    // One cache serves the view. It is keyed on everything the cached x positions depend on, from
    // the row and its text to the edit count, tab size and font.
    m_checkpoints.Validate(RowCheckpointKey{
        rowIndex, row.text, row.rowLength, row.wrapIndent, m_pDoc->completedEdits,
        m_pEditInfo->TabSize, m.CurrentFont.value_or(platform::SystemFontDescription())});
    return m_checkpoints;
}

// Walks from a known point up to `stop`, then measures the bytes walked and adds the extra tab
// width to the starting x.
CellPoint CPfxEditView::WalkFrom(const LineRecord& row, CellPoint from, int stop) const {
    const CellWalk walk =
        WalkCells(row.text, row.rowLength, from.offset, from.column, Tabs(), INT_MAX, stop);
    const int width = MeasureBytes(row.text + from.offset, walk.end - from.offset);
    return CellPoint{walk.end, from.x + width + walk.tabExtra, walk.column};
}

void CPfxEditView::ExtendCheckpoints(int rowIndex, int offset, int x) const {
    RowCheckpoints& points = CheckpointsFor(rowIndex);
    const LineRecord& row = m_pDoc->rows[rowIndex];
    const int reach = std::min(offset, row.rowLength);
    CellPoint last = points.Last();
    // Appends checkpoints every kSpacing bytes while the next one fits in the row and still lies
    // before `offset`, or the last one lies left of `x`. Callers pass INT_MIN or offset 0 to
    // extend by only one of the two.
    while (last.offset + RowCheckpoints::kSpacing <= row.rowLength &&
           (last.offset + RowCheckpoints::kSpacing <= reach || last.x < x)) {
        last = WalkFrom(row, last, last.offset + RowCheckpoints::kSpacing);
        points.Append(last);
    }
}

CellPoint CPfxEditView::PointAtOffset(int rowIndex, int offset) const {
    const LineRecord& row = m_pDoc->rows[rowIndex];
    offset = std::min(offset, row.rowLength);
    CellPoint start{0, 0, row.wrapIndent};
    // Rows shorter than kLongRow are walked from their start; longer ones start from the nearest
    // checkpoint at or before the offset.
    if (row.rowLength >= RowCheckpoints::kLongRow) {
        ExtendCheckpoints(rowIndex, offset, INT_MIN);
        start = m_checkpoints.AtOrBeforeOffset(offset);
    }
    return WalkFrom(row, start, offset);
}

int CPfxEditView::XOfPosition(TextPos& pos) const {
    const LineRecord& row = m_pDoc->rows[pos.line];
    // Offset 0, or a row with no text, lies at x 0 and leaves pos unchanged.
    if (pos.offset <= 0 || row.text == nullptr || row.rowLength == 0) return 0;
    // An offset on a trail byte ends up behind its character.
    const CellPoint point = PointAtOffset(pos.line, pos.offset);
    pos.offset = point.offset;
    return point.x;
}

int CPfxEditView::OffsetAtX(int rowIndex, int x, int* xOut) const {
    const LineRecord& row = m_pDoc->rows[rowIndex];
    if (x <= 0 || row.text == nullptr || row.rowLength == 0) {
        if (xOut != nullptr) *xOut = 0;
        return 0;
    }
    const FontMetrics& m = EditorFontMetrics();
    const char* text = row.text;
    const int length = row.rowLength;
    CellPoint start{0, 0, row.wrapIndent};
    if (length >= RowCheckpoints::kLongRow) {
        ExtendCheckpoints(rowIndex, 0, x);
        start = m_checkpoints.BeforeX(x);
    }
    // A first guess of how many wide characters fit before the target, clamped to 1..163. For
    // example, target 400 from x 0 with WideCharWidth 16 gives 25.
    int chunk = std::clamp((x - start.x) / std::max(1, m.WideCharWidth), 1, 163);
    int at = start.offset;
    int pixel = start.x;
    int column = start.column;
    // Walks segments of up to `chunk` characters until the target is reached; a segment that
    // overshoots with several characters is searched again with smaller segments.
    for (;;) {
        const int segStart = at;
        const int segPixel = pixel;
        const int segColumn = column;
        const CellWalk walk = WalkCells(text, length, at, column, Tabs(), chunk);
        at = walk.end;
        column = walk.column;
        const int tabExtra = walk.tabExtra;
        pixel = segPixel + MeasureBytes(text + segStart, at - segStart) + tabExtra;
        if (pixel < x && at < length) continue;
        if (pixel < x) break;  // the row ends before the target
        const int charsInSegment = CountChars(text + segStart, at - segStart);
        // Returns to the segment's start and retries with a tenth of the chunk, down to single
        // characters, for example 25, then 2, then 1.
        if (charsInSegment > 1) {
            at = segStart;
            pixel = segPixel;
            column = segColumn;
            chunk = std::max(1, chunk / 10);
            continue;
        }
        // One character overshoots: the nearer of its two edges wins.
        const int width = pixel - segPixel;
        // For a character from 100 to 116, target 110 stays behind it (6 is not more than 8),
        // while target 103 goes back to 100.
        if (pixel - x > width / 2) {
            at = segStart;
            pixel = segPixel;
        }
        break;
    }
    at = std::min(at, length);
    if (xOut != nullptr) *xOut = pixel;
    return at;
}
