// Painting the view: ruler band, number bar and text rows; the row renderer shared with printing.
#include <algorithm>
#include <cstdio>

#include "editor/document/edit_info.h"
#include "editor/view/paint_state.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/code_page.h"
#include "platform/system_colours.h"

using platform::COLORREF;
using platform::Rect;

// ---- RowRenderer ---------------------------------------------------------------------------

namespace {
// A stretch is cut after this many bytes so that a very long line stops being drawn soon
// after the right edge instead of being output whole.
constexpr int kMaxStretch = 256;
}  // namespace

void RowRenderer::BeginRow(int destY, int wrapIndent) {
    m_state.destY = destY;
    // The pen starts left of the text cell by the horizontal scroll, and half the line spacing
    // down.
    m_state.pen =
        platform::Point{m_state.textCell.left - m_state.scrollX, destY + m_state.halfSpacing};
    // The column starts at the row's wrap indent, so tab stops on a continuation row line up with
    // its line's columns.
    m_state.column = wrapIndent;
}

bool RowRenderer::PastRight() const {
    // Drawing stops once the pen passes the right edge of the text cell.
    return m_state.pen.x > m_state.textCell.right;
}

void RowRenderer::UseTextColour(COLORREF colour) {
    // The cache holds only while every text colour change goes through here; a direct
    // SetTextColour on the surface would leave it stale.
    if (m_state.currentTextColour == colour) return;
    m_surface.SetTextColour(colour);
    m_state.currentTextColour = colour;
}

void RowRenderer::UsePen(COLORREF colour) {
    // The same cache for the one-pixel pen, with the same rule.
    if (m_state.currentPen == colour) return;
    m_surface.SetPen(colour, 1);
    m_state.currentPen = colour;
}

void RowRenderer::OutputStretch(const char* bytes, int length, bool draw) {
    if (length <= 0) return;
    if (draw) m_surface.TextOut(m_state.pen.x, m_state.pen.y, bytes, length);
    // The pen advances by the measured width even when nothing is drawn, so skipping and drawing
    // reach the same x.
    m_state.pen.x += m_surface.TextExtent(bytes, length);
}

// Plain bytes collect into stretches that are output at once. Tabs always break a stretch, and
// spaces do too while whitespace is shown. Returns false once the pen passes the right edge, so
// the caller stops.
bool RowRenderer::Walk(const char* bytes, int length, bool draw, COLORREF markPen) {
    const platform::CodePage& page = platform::AnsiCodePage();
    const int tabSize = std::max(1, m_state.tabSize);
    const bool marks = draw && m_state.showWhitespace;
    int start = 0;
    int at = 0;
    while (at < length) {
        const char c = bytes[at];
        // A lead byte counts as two columns only with a byte after it; a lead byte at the end
        // counts as one.
        if (page.IsLeadByte(static_cast<uint8_t>(c)) && at + 1 < length) {
            at += 2;
            m_state.column += 2;
        } else if (c == '\t' || (c == ' ' && m_state.showWhitespace)) {
            OutputStretch(bytes + start, at - start, draw);
            // A tab fills to the next tab stop. For example, tab size 4 at column 6 gives 4 - 2 =
            // 2 columns, two space widths wide.
            const int columns = c == '\t' ? tabSize - m_state.column % tabSize : 1;
            const int width = columns * m_state.spaceWidth;
            // Marks are drawn at the pen before it advances.
            if (marks) {
                UsePen(markPen);
                if (c == '\t') {
                    DrawTabMark(m_state.pen.x, width);
                } else {
                    DrawSpaceMark(m_state.pen.x, width);
                }
            }
            m_state.pen.x += width;
            m_state.column += columns;
            start = ++at;
            if (PastRight()) return false;
            continue;
        } else {
            ++at;
            ++m_state.column;
        }
        // A double-byte pair can take a stretch one byte past the limit before it is cut.
        if (at - start >= kMaxStretch) {
            OutputStretch(bytes + start, at - start, draw);
            start = at;
            if (PastRight()) return false;
        }
    }
    OutputStretch(bytes + start, length - start, draw);
    return !PastRight();
}

bool RowRenderer::DrawRun(const char* bytes, int length, COLORREF text, COLORREF markPen) {
    if (PastRight()) return false;
    // An empty run draws nothing and lets the caller go on.
    if (length <= 0) return true;
    UseTextColour(text);
    return Walk(bytes, length, true, markPen);
}

void RowRenderer::SkipRun(const char* bytes, int length) {
    // Skipping measures pen and column without drawing, so the mark pen is never used.
    if (length > 0 && !PastRight()) Walk(bytes, length, false, kNoColour);
}

bool RowRenderer::DrawWord(const char* bytes, int length, COLORREF text) {
    if (PastRight()) return false;
    if (length <= 0) return true;
    UseTextColour(text);
    // A word is output as one stretch, without tab expansion or marks.
    OutputStretch(bytes, length, true);
    // A word holds no tabs: a double-byte character is two bytes and two columns.
    m_state.column += length;
    return !PastRight();
}

// Mark geometry: lines one pixel wide that leave out their end point, in a cell of the text
// height whose top is the pen's y.
void RowRenderer::DrawSpaceMark(int x, int width) {
    const int midY = m_state.pen.y + m_state.charHeight / 2;
    m_surface.MoveTo(x + width / 4, midY);
    // The mark takes the middle half of the cell. For example, width 8 draws from x+2 up to x+6.
    m_surface.LineTo(x + width - width / 4, midY);
}

void RowRenderer::DrawTabMark(int x, int width) {
    const int midY = m_state.pen.y + m_state.charHeight / 2;
    // A horizontal line runs to two pixels before the cell's end, where a five-pixel bar from
    // midY-2 closes it.
    const int barX = x + width - 2;
    m_surface.MoveTo(x, midY);
    m_surface.LineTo(barX, midY);
    m_surface.MoveTo(barX, midY - 2);
    m_surface.LineTo(barX, midY + 3);
}

void RowRenderer::DrawLineBreakMark(COLORREF pen) {
    if (PastRight()) return;
    UsePen(pen);
    const int x = m_state.pen.x;
    const int y = m_state.pen.y;
    // A quarter of the smaller of mark width and character height, rounded up: 10 gives 3. The
    // stem and arrow head stay inside about 4s pixels, and the pen does not advance.
    const int s = (std::min(m_state.markWidth, m_state.charHeight) + 3) / 4;
    m_surface.MoveTo(x + 2 * s - 1, y + s);
    m_surface.LineTo(x + 2 * s - 1, y + 4 * s);
    m_surface.MoveTo(x + s - 1, y + 3 * s);
    m_surface.LineTo(x + 2 * s - 1, y + 4 * s);
    m_surface.LineTo(x + 3 * s, y + 3 * s - 1);
}

void RowRenderer::DrawEndOfTextMark() {
    if (PastRight()) return;
    UsePen(m_state.markPen);
    const int x = m_state.pen.x;
    const int midY = m_state.pen.y + m_state.charHeight / 2;
    // The same unit as the line-break mark; the mark is a left-pointing arrow from x+4s back to
    // x+s, always in the mark pen.
    const int s = (std::min(m_state.markWidth, m_state.charHeight) + 3) / 4;
    m_surface.MoveTo(x + 2 * s, midY - s);
    m_surface.LineTo(x + s, midY);
    m_surface.LineTo(x + 2 * s + 1, midY + s + 1);
    m_surface.MoveTo(x + s, midY);
    m_surface.LineTo(x + 4 * s, midY);
}

// ---- The view's paint ------------------------------------------------------------------------

namespace {

using namespace annotation_colours;

// One paint: the update box, the state and the steps that paint the window's parts.
// Rows are drawn straight onto the surface, each clipped to its band; the toolkit's
// double buffering keeps half-drawn rows off the screen.
class ScreenPainter {
public:
    // m_renderer takes m_state, which is declared before it, and m_annotations is set from m_view,
    // which is declared first; reordering these members would hand them unconstructed objects.
    ScreenPainter(const CPfxEditView& view, platform::DrawSurface& surface)
        : m_view(view),
          m_doc(*view.m_pDoc),
          m_info(*view.m_pEditInfo),
          m_surface(surface),
          m_renderer(surface, m_state, m_info),
          m_box(surface.PaintRect()) {}

    void Paint() {
        FillState();
        // Text is drawn transparently over the backgrounds each part fills first.
        m_surface.SetOpaque(false);
        m_surface.SelectFont(
            EditorFontMetrics().CurrentFont.value_or(platform::SystemFontDescription()));
        if (m_box.top <= m_view.m_rcRuler.bottom) PaintRulerBand();
        // An update box that ends above the text area paints only the ruler band.
        if (m_box.bottom <= m_view.m_rcText.top) return;
        for (int r = m_state.firstRow; r <= m_state.lastRow; ++r) PaintRow(r);
        m_surface.SetClip(m_box);
        // With no row painted, lastRow + 1 equals firstRow, so the area below starts at the first
        // row's y.
        PaintBelowRows(RowY(std::max(m_state.firstRow, m_state.lastRow + 1)));
    }

private:
    int RowY(int row) const {
        // Rows above the top row give negative offsets from the text area's top.
        return m_view.m_rcText.top + (row - m_view.m_nTopRow) * m_state.lineHeight;
    }
    // The left edge of the gap between the number bar and the text.
    int GapLeft() const { return m_view.m_rcText.left - m_state.marginGap; }
    COLORREF Colour(int slot) const { return m_state.colours[slot]; }

    void Fill(const Rect& rect, int slot) {
        // Empty rectangles are skipped, so callers may pass inverted or zero-width ones.
        if (!rect.IsEmpty()) m_surface.FillRect(rect, Colour(slot));
    }

    void HorizontalLine(int slot, int left, int right, int y) {
        // The pen goes through the renderer so its cache stays right.
        m_renderer.UsePen(Colour(slot));
        m_surface.MoveTo(left, y);
        m_surface.LineTo(right, y);
    }

    // ---- The state ----

    void FillState() {
        const FontMetrics& m = EditorFontMetrics();
        const platform::Rect& text = m_view.m_rcText;
        PaintState& s = m_state;
        s.showRuler = m_doc.ShowRuler != 0;
        s.showLineNumbers = m_doc.ShowLineNumbers != 0;
        s.showWhitespace = m_doc.ShowWhitespace != 0;
        s.showLineBreaks = m_doc.ShowLineBreaks != 0;
        s.spaceWidth = m.SpaceWidth;
        s.tabGlyphWidth = m.TabGlyphWidth;
        s.wideCharWidth = m.WideCharWidth;
        s.markWidth = m.MarkWidth;
        // Tab size and line height are held at 1 or more because they are used in modulo and
        // division.
        s.tabSize = std::max(1, m_info.TabSize);
        s.charHeight = m.CharHeight;
        s.lineHeight = std::max(1, m.LineHeight);
        s.halfSpacing = m.LineSpacing / 2;
        s.scrollX = m_view.m_nFirstColumn * m.AveCharWidth;
        // FindRows runs before destY is set, which needs firstRow.
        FindRows();
        s.destX = 0;
        s.destY = RowY(s.firstRow);
        s.boxRight = m_box.right;
        s.boxBottom = m_box.bottom;
        s.rulerRect = Rect{0, 0, m_view.m_rcRuler.right, m_view.m_rcRuler.bottom};
        s.numberCell = Rect{0, 0, text.left, s.lineHeight};
        s.textCell = Rect{text.left, 0, text.right, s.lineHeight};
        FindColumnBox();
        s.marginGap = m_doc.marginWidth;
        s.rowWidth = m_view.m_rcClient.Width();
        s.rowHeight = s.lineHeight;
        LoadColours();
        // The mark pens are read after LoadColours has filled the slots.
        s.markPen = Colour(kSlotMarks);
        s.selectedMarkPen = Colour(kSlotSelectedText);
    }

    // Rows that meet the update box; none when it lies above the text area.
    void FindRows() {
        const int top = m_view.m_rcText.top;
        const int h = m_state.lineHeight;
        const int topRow = m_view.m_nTopRow;
        // For example, text top 20, line height 16, top row 10 and box top 52 give first row 12;
        // box bottom 100 gives 15, held to the last row of the document.
        m_state.firstRow = m_box.top >= top ? topRow + (m_box.top - top) / h : topRow;
        m_state.lastRow = m_box.bottom <= top
                              ? m_state.firstRow - 1
                              : std::min(topRow + (m_box.bottom - top) / h, m_doc.rowCount - 1);
    }

    void LoadColours() {
        for (int i = 0; i < kColourSlotCount; ++i)
            m_state.colours[i] = m_info.KeywordClasses[i].colour;
        // The system background overrides slot colours, and a caret row without highlight then
        // copies that background.
        if (m_info.SystemBackground != 0) {
            m_state.colours[kSlotBackground] =
                platform::SystemColour(platform::SystemColourRole::Window);
        }
        // After the system background, so an unhighlighted caret row matches the other rows.
        if (m_info.NoCurrentRowHighlight != 0)
            m_state.colours[kSlotCaretRow] = Colour(kSlotBackground);
    }

    void FindColumnBox() {
        // A finished column selection needs mode 2 and a non-empty document; a live drag needs
        // both mouse flags.
        m_columnSelection = m_view.m_nSelMode == 2 && m_doc.textLength > 0;
        m_dragging = m_view.m_bMouseSelecting != 0 && m_view.m_bColumnDragging != 0;
        if (!m_columnSelection && !m_dragging) return;
        const Rect& drag = m_view.m_rcColumnDrag;
        // Left and right become client x. Rows are filled in only while dragging, so a finished
        // selection keeps -1 and only its x range is used by ExtendColumnSelection.
        Rect box{m_view.TextToClientX(drag.left), -1, m_view.TextToClientX(drag.right), -1};
        if (m_dragging) {
            box.top = m_view.RowAtY(drag.top);
            box.bottom = m_view.RowAtY(drag.bottom);
        }
        // Ordered and clipped horizontally to the text area, since the drag may run in any
        // direction.
        if (box.left > box.right) std::swap(box.left, box.right);
        if (box.top > box.bottom) std::swap(box.top, box.bottom);
        box.left = std::max(box.left, m_view.m_rcText.left);
        box.right = std::min(box.right, m_view.m_rcText.right);
        m_state.columnBox = box;
    }

    // ---- Ruler band ----

    void PaintRulerBand() {
        const Rect& band = m_view.m_rcRuler;
        const int textLeft = m_view.m_rcText.left;
        // A hidden ruler leaves the band in number-bar colour left of the gap and background
        // colour from there on.
        if (!m_state.showRuler) {
            Fill(Rect{band.left, band.top, GapLeft(), band.bottom}, kSlotNumberBar);
            Fill(Rect{std::max(band.left, GapLeft()), band.top, band.right, band.bottom},
                 kSlotBackground);
            return;
        }
        const int h = band.Height();
        const int step = std::max(1, EditorFontMetrics().AveCharWidth);
        Fill(band, kSlotRulerBackground);
        m_renderer.UseTextColour(Colour(kSlotRuler));
        m_renderer.UsePen(Colour(kSlotRuler));
        // Ticks start at the multiple of ten at or below the first visible column. For example,
        // first column 23 starts at column 20, labelled 3.
        const int firstColumn = m_view.m_nFirstColumn / 10 * 10;
        int x = textLeft + firstColumn * step - m_state.scrollX;
        for (int column = firstColumn; x <= band.right; ++column, x += step) {
            const bool major = column % 10 == 0;
            // A tick is a third of the band high, and every tenth one is two pixels taller and
            // numbered.
            m_surface.MoveTo(x, band.top + h - h / 3 - (major ? 2 : 0));
            m_surface.LineTo(x, band.top + h);
            if (major) {
                char number[16];
                const int n = std::snprintf(number, sizeof number, "%d", column / 10 + 1);
                m_surface.TextOut(x, band.top, number, n);
            }
        }
        // Ticks and numbers scrolled over the number bar are covered again.
        Fill(Rect{band.left, band.top, textLeft, band.bottom}, kSlotRulerBackground);
        HorizontalLine(kSlotRuler, band.left, band.right, band.top + h - 1);
    }

    // ---- Rows ----

    void PaintRow(int r) {
        const LineRecord& row = m_doc.rows[r];
        const int y = RowY(r);
        const int h = m_state.lineHeight;
        m_rowLine = m_view.LogicalLineOfRow(r);
        // Each row is clipped to its own band, so its parts cannot draw onto neighbouring rows.
        m_surface.SetClip(Rect{0, y, m_state.rowWidth, y + h});
        m_renderer.BeginRow(y, row.wrapIndent);
        PaintRowBackground(r, m_view.m_rcText.left);

        // A row without text is drawn as empty.
        const int length = row.text != nullptr ? row.rowLength : 0;
        const bool selected =
            m_view.HasSelection() && r >= m_view.m_nSelFirstRow && r <= m_view.m_nSelLastRow;
        Selection sel{};
        if (selected) {
            // Start is held inside the row and end not below start; end may be length + 1 when the
            // line break is selected.
            sel.start = std::clamp(row.selStart, 0, length);
            sel.end = std::max(row.selEnd, sel.start);
        }
        if (m_info.ColouringEnabled != 0) {
            PaintColouredText(r, row, length, selected, sel);
        } else {
            PaintPlainText(r, row, length, selected, sel);
        }
        if (m_state.showLineBreaks) PaintLineEndMark(r, row, selected && sel.end > length);
        if (!m_state.showLineNumbers) PaintMarkUnderline(r, y);
        PaintNumberCell(r, y);
        PaintMarginCell(r, y);
        // During a drag the box's top and bottom are row numbers, and the inversion is drawn last,
        // over everything else.
        if (m_dragging && r >= m_state.columnBox.top && r <= m_state.columnBox.bottom) {
            const Rect span{m_state.columnBox.left, y, m_state.columnBox.right, y + h};
            if (!span.IsEmpty()) m_surface.InvertRect(span);
        }
    }

    // Selected bytes of a row: [start, end); end may pass the row length by one when the line
    // break after the row is selected.
    struct Selection {
        int start = 0;
        int end = 0;
    };

    // The caret row, a bookmarked row or a plain row, from fromX to the text area's right edge.
    void PaintRowBackground(int r, int fromX) {
        // destY is the row's y, set by BeginRow.
        const int y = m_state.destY;
        const int right = m_view.m_rcText.right;
        const Rect rect{fromX, y, right, y + m_state.lineHeight};
        const bool bookmarked = (m_doc.rows[r].flags & kRowBookmark) != 0;
        // The execution line wins over the caret row and bookmarks.
        if (m_rowLine == m_annotations.executionLine) {
            if (!rect.IsEmpty()) m_surface.FillRect(rect, kExecutionBackground);
        } else if (r == m_view.m_nCaretRow) {
            Fill(rect, kSlotCaretRow);
            if (bookmarked && fromX <= right) {
                // A bookmarked caret row keeps the caret-row colour with bookmark lines at top and
                // bottom; right + 1 because LineTo leaves out the end point.
                HorizontalLine(kSlotBookmark, fromX, right + 1, y);
                HorizontalLine(kSlotBookmark, fromX, right + 1, y + m_state.lineHeight - 1);
            }
        } else {
            Fill(rect, bookmarked ? kSlotBookmark : kSlotBackground);
        }
    }

    void PaintPlainText(int r, const LineRecord& row, int length, bool selected, Selection sel) {
        const COLORREF text = Colour(kSlotText);
        if (!selected) {
            m_renderer.DrawRun(row.text, length, text, m_state.markPen);
            return;
        }
        const int selectedEnd = std::min(sel.end, length);
        m_renderer.DrawRun(row.text, sel.start, text, m_state.markPen);
        const int y = m_state.destY;
        // The selection colour fills to the right edge first; the background repaint after the
        // selected text cuts it back to the selection's end.
        Fill(Rect{m_state.pen.x, y, m_view.m_rcText.right, y + m_state.lineHeight}, kSlotSelection);
        m_renderer.DrawRun(row.text + sel.start, selectedEnd - sel.start, Colour(kSlotSelectedText),
                           m_state.selectedMarkPen);
        // A selected line break adds one mark width of selection past the text.
        const int endX = m_state.pen.x + (sel.end > length ? m_state.markWidth : 0);
        PaintRowBackground(r, endX);
        // A column selection box is extended only on rows whose selection reaches the row's end.
        if (sel.end >= length) ExtendColumnSelection(endX);
        m_renderer.DrawRun(row.text + selectedEnd, length - selectedEnd, text, m_state.markPen);
    }

    void PaintColouredText(int r, const LineRecord& row, int length, bool selected, Selection sel) {
        // The coloured row is drawn unless the whole row is selected, because then the selection
        // covers all of it.
        if (!selected || sel.start > 0 || sel.end < length) {
            m_view.DrawColouredRow(r, m_surface, m_state);
            if (!selected) return;
        }
        // The selected part is drawn over the coloured row, from the row start again.
        const platform::Point rowEnd = m_state.pen;
        const int rowEndColumn = m_state.column;
        const int selectedEnd = std::min(sel.end, length);
        // The row is walked again from its start without drawing, to find the x where the
        // selection begins.
        m_renderer.BeginRow(m_state.destY, row.wrapIndent);
        m_renderer.SkipRun(row.text, sel.start);
        int right = m_view.m_rcText.right;
        // When the selection ends inside the row, a second skip measures its end so the fill stops
        // there, and pen and column are then restored to the selection's start.
        if (sel.end < length) {
            const platform::Point start = m_state.pen;
            const int startColumn = m_state.column;
            m_renderer.SkipRun(row.text + sel.start, selectedEnd - sel.start);
            right = std::min(right, m_state.pen.x);
            m_state.pen = start;
            m_state.column = startColumn;
        }
        const int y = m_state.destY;
        Fill(Rect{m_state.pen.x, y, right, y + m_state.lineHeight}, kSlotSelection);
        m_renderer.DrawRun(row.text + sel.start, selectedEnd - sel.start, Colour(kSlotSelectedText),
                           m_state.selectedMarkPen);
        if (sel.end >= length) {
            const int endX = m_state.pen.x + (sel.end > length ? m_state.markWidth : 0);
            PaintRowBackground(r, endX);
            ExtendColumnSelection(endX);
        } else {
            // The line-end mark belongs after the whole row, not after the selected part.
            m_state.pen = rowEnd;
            m_state.column = rowEndColumn;
        }
    }

    // A finished column selection stays a box even where a row is shorter than it.
    void ExtendColumnSelection(int endX) {
        if (!m_columnSelection) return;
        const int y = m_state.destY;
        // Fills from the text's end, or the box's left when further right, to the box's right;
        // nothing is filled when that is empty.
        Fill(Rect{std::max(endX, m_state.columnBox.left), y, m_state.columnBox.right,
                  y + m_state.lineHeight},
             kSlotSelection);
    }

    void PaintLineEndMark(int r, const LineRecord& row, bool breakSelected) {
        // A row ending in a line break gets the break mark; only a last row without one gets the
        // end-of-text mark, both at the pen where the text ended.
        if ((row.flags & kRowLineBreak) != 0) {
            m_renderer.DrawLineBreakMark(breakSelected ? m_state.selectedMarkPen : m_state.markPen);
        } else if (r == m_doc.rowCount - 1) {
            m_renderer.DrawEndOfTextMark();
        }
    }

    // The row's logical line number, or -1 on a continuation row of a wrapped line.
    int LogicalLineOf(int r) const {
        const LineRecord& row = m_doc.rows[r];
        if ((row.flags & kRowContinuation) != 0) return -1;
        // Without wrapping each row is its own line.
        return m_doc.wrapMode != 0 ? m_doc.LineNumberOf(r) : r;
    }

    void PaintNumberCell(int r, int y) {
        const int h = m_state.lineHeight;
        const int gapLeft = GapLeft();
        // The gap before the text is filled even when line numbers are hidden.
        Fill(Rect{gapLeft, y, m_view.m_rcText.left, y + h}, kSlotBackground);
        if (!m_state.showLineNumbers) return;
        const int numbersRight = m_view.m_rcBytesMargin.left;
        const Rect cell{0, y, numbersRight, y + h};
        Fill(cell, kSlotNumberBar);
        const int line = LogicalLineOf(r);
        if (line < 0 || cell.IsEmpty()) return;
        // The cell is clipped while drawing, so a long number cannot spill into the margin, and
        // the row band clip is restored afterwards.
        m_surface.SetClip(cell);
        // The tint goes first so the number is drawn over it, and the arrow last, over the number.
        PaintLineMark(line, cell);
        char number[16];
        const int n = std::snprintf(number, sizeof number, "%d", line + 1);
        m_renderer.UseTextColour(Colour(kSlotLineNumber));
        m_surface.TextOut(numbersRight - m_surface.TextExtent(number, n), y + m_state.halfSpacing,
                          number, n);
        if (line == m_annotations.executionLine) PaintExecutionArrow(cell);
        m_surface.SetClip(Rect{0, y, m_state.rowWidth, y + h});
    }

    // An error or warning: the number cell tinted, with a strip of the mark's colour on its left.
    void PaintLineMark(int line, const Rect& cell) {
        const LineMarkNote* mark = m_annotations.MarkOf(line);
        if (mark == nullptr) return;
        const bool warning = mark->kind == LineMarkNote::kWarning;
        m_surface.FillRect(cell, warning ? kWarningTint : kErrorTint);
        // At least two pixels wide, else a fifth of the line height: 16 gives 3.
        const int strip = std::max(2, m_state.lineHeight / 5);
        m_surface.FillRect(Rect{cell.left, cell.top, cell.left + strip, cell.bottom},
                           warning ? kWarningMark : kErrorMark);
    }

    // A right-pointing triangle at the cell's left, one vertical line per pixel column.
    void PaintExecutionArrow(const Rect& cell) {
        // Half height at least 2: line height 16 gives 6, seven columns that shrink from 13 pixels
        // to 1.
        const int half = std::max(2, (m_state.lineHeight - 4) / 2);
        const int midY = cell.top + m_state.lineHeight / 2;
        m_renderer.UsePen(kExecutionArrow);
        for (int i = 0; i <= half; ++i) {
            const int x = cell.left + 1 + i;
            const int reach = half - i;
            m_surface.MoveTo(x, midY - reach);
            m_surface.LineTo(x, midY + reach + 1);
        }
    }

    // Without the number bar a marked line is underlined with a wavy line on its first row.
    void PaintMarkUnderline(int r, int y) {
        const int line = LogicalLineOf(r);
        const LineMarkNote* mark = line >= 0 ? m_annotations.MarkOf(line) : nullptr;
        if (mark == nullptr) return;
        const int left = std::max(m_view.TextToClientX(0), m_view.m_rcText.left);
        // The underline starts at text x 0, kept inside the text area, and ends where
        // MarkUnderlineRight says.
        const int right = std::min(m_view.MarkUnderlineRight(r), m_view.m_rcText.right);
        if (right <= left) return;
        m_renderer.UsePen(mark->kind == LineMarkNote::kWarning ? kWarningMark : kErrorMark);
        const int bottom = y + m_state.lineHeight - 1;
        m_surface.MoveTo(left, bottom);
        // Steps of two pixels alternate between the bottom line and two pixels above it: x - left
        // of 2 gives bottom - 2, of 4 gives bottom.
        for (int x = left + 2; x <= right; x += 2)
            m_surface.LineTo(x, bottom - ((x - left) / 2) % 2 * 2);
    }

    // The bytes margin's cell of a row: its line's text on the line's first row.
    void PaintMarginCell(int r, int y) {
        const Rect& margin = m_view.m_rcBytesMargin;
        // The margin cell is filled on every row while the margin exists, but text shows only on a
        // line's first row.
        if (margin.IsEmpty()) return;
        const Rect cell{margin.left, y, margin.right, y + m_state.lineHeight};
        m_surface.FillRect(cell, kMarginBackground);
        const int line = LogicalLineOf(r);
        const std::string* text = line >= 0 ? m_annotations.MarginTextOf(line) : nullptr;
        if (text == nullptr) return;
        // The text is fitted to the margin's limit with the surface's own measure.
        const std::string shown = FitMarginText(
            *text, m_view.MarginTextLimit(),
            [this](const char* bytes, int length) { return m_surface.TextExtent(bytes, length); });
        m_surface.SetClip(cell);
        m_renderer.UseTextColour(kMarginText);
        // The text is inset by half an average character width, at least 1 / 2 = 0 pixels.
        const int pad = std::max(1, EditorFontMetrics().AveCharWidth) / 2;
        m_surface.TextOut(margin.left + pad, y + m_state.halfSpacing, shown.data(),
                          static_cast<int>(shown.size()));
        m_surface.SetClip(Rect{0, y, m_state.rowWidth, y + m_state.lineHeight});
    }

    void PaintBelowRows(int top) {
        if (top >= m_box.bottom) return;
        const int gapLeft = GapLeft();
        const Rect& margin = m_view.m_rcBytesMargin;
        // Number-bar colour runs up to the bytes margin or, without one, to the gap.
        Fill(Rect{0, top, margin.IsEmpty() ? gapLeft : margin.left, m_box.bottom}, kSlotNumberBar);
        if (!margin.IsEmpty())
            m_surface.FillRect(Rect{margin.left, top, margin.right, m_box.bottom},
                               kMarginBackground);
        // The background starts no further left than the client's left edge.
        Fill(Rect{std::max(gapLeft, 0), top, m_view.m_rcText.right, m_box.bottom}, kSlotBackground);
    }

    const CPfxEditView& m_view;
    const CPfxEditDoc& m_doc;
    const EditInfo& m_info;
    platform::DrawSurface& m_surface;
    PaintState m_state;
    RowRenderer m_renderer;
    Rect m_box;
    const LineAnnotations& m_annotations = m_view.Annotations();
    int m_rowLine = -1;  // the logical line of the row being painted
    bool m_columnSelection = false;
    bool m_dragging = false;
};

}  // namespace

void CPfxEditView::OnPaint(platform::DrawSurface& surface) {
    // No document, no rows or an empty update box paints nothing.
    if (m_pDoc == nullptr || m_pDoc->rowCount == 0 || surface.PaintRect().IsEmpty()) return;
    // A row painted earlier that now starts in another comment or string state shows stale
    // colours: repaint everything after this paint.
    if (m_pEditInfo->ColouringEnabled != 0 && UpdateLexicalStates()) InvalidateAll();
    // A new painter is built for each paint, so its state and colours are read fresh every time.
    ScreenPainter(*this, surface).Paint();
}
