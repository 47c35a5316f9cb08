// Caret placement, scrolling and the scroll bars.
#include <algorithm>

#include "editor/view/pfx_edit_view.h"
#include "platform/window.h"

using platform::SB_HORZ;
using platform::SB_VERT;

void CPfxEditView::UpdateCaret(int x, bool recomputeColumn, bool resetGoal) {
    // The caret's y is the top of its row; x is a text coordinate, not a client one.
    m_ptCaret = platform::Point{x, RowTop(m_nCaretRow)};
    if (resetGoal) m_nGoalX = x;
    // The column is found differently for each kind of row: a row without text sits at its wrap
    // indent, long rows ask PointAtOffset, and other rows are scanned from their start.
    if (recomputeColumn && m_pDoc != nullptr && m_nCaretRow < m_pDoc->rowCount) {
        const LineRecord& row = m_pDoc->rows[m_nCaretRow];
        const char* text = row.text;
        if (text == nullptr) {
            m_nCaretColumn = row.wrapIndent;
        } else if (row.rowLength >= RowCheckpoints::kLongRow) {
            m_nCaretColumn = PointAtOffset(m_nCaretRow, m_nCaretOffset).column;
        } else {
            m_nCaretColumn = VisualColumn(text, text + m_nCaretOffset, row.wrapIndent);
        }
        // The column is stored relative to the wrap indent: indent 4 and visual column 10 give 6.
        m_nCaretColumn -= row.wrapIndent;
    }
    // Without focus only the stored point changes; OnSetFocus places the platform caret later.
    if (m_pWindow != nullptr && m_pWindow->HasFocus()) PlaceCaret(m_ptCaret.x, m_ptCaret.y);
}

void CPfxEditView::PlaceCaret(int x, int y) {
    const FontMetrics& m = EditorFontMetrics();
    // Half the line spacing lowers the caret to sit on the text inside its line.
    platform::Point client{TextToClientX(x), TextToClientY(y) + m.LineSpacing / 2};
    // A point outside the text area moves the caret to negative coordinates, off the client area,
    // instead of drawing it over the ruler or number bar.
    if (!m_rcText.Contains(client)) client = platform::Point{-m.CaretWidth, -m.CharHeight};
    m_pWindow->SetCaretPos(client);
    m_pWindow->SetImeCursorRect(
        platform::Rect{client.x, client.y, client.x + m.CaretWidth, client.y + m.CharHeight});
    FireEvent(EditorEvent{kEventCaretMoved, {}, 0});
}

void CPfxEditView::CreateViewCaret() {
    if (m_pWindow == nullptr) return;
    const FontMetrics& m = EditorFontMetrics();
    m_pWindow->CreateCaret(m.CaretWidth, m.CharHeight);
    m_pWindow->ShowCaret();
}

void CPfxEditView::DestroyViewCaret() {
    if (m_pWindow == nullptr) return;
    m_pWindow->HideCaret();
    m_pWindow->DestroyCaret();
}

void CPfxEditView::ClampCaret() {
    // With no rows, last is 0, so the clamps still have a valid range.
    const int last = std::max(m_pDoc->rowCount - 1, 0);
    m_nCaretRow = std::clamp(m_nCaretRow, 0, last);
    m_nCaretOffset = m_pDoc->ClampRowOffset(m_nCaretRow, m_nCaretOffset);
    m_nTopRow = std::clamp(m_nTopRow, 0, last);
}

void CPfxEditView::MoveCaret(int offset, int row) {
    const int oldRow = m_nCaretRow;
    m_nCaretRow = row;
    m_nCaretOffset = offset;
    // The stored offset is the one the position holds after CaretPos and XOfPosition have seen it.
    TextPos caret = CaretPos();
    const int x = XOfPosition(caret);
    m_nCaretOffset = caret.offset;
    // The old row is repainted only when the caret leaves it; the new row is always repainted.
    if (oldRow != row) InvalidateRows(oldRow, oldRow);
    EnsureVisible(row, x);
    InvalidateRows(row, row);
    UpdateCaret(x, true, true);
}

TextPos CPfxEditView::GetCaretPosition(bool visual) const {
    if (!visual) return m_pDoc->RowToLogical(CaretPos());
    // A visual position gives the column counted from the wrap indent; without wrapping the row
    // index is also the line index.
    if (m_pDoc->wrapMode == 0) return TextPos{m_nCaretColumn, m_nCaretRow};
    return TextPos{m_nCaretColumn, m_pDoc->RowToLogical(CaretPos()).line};
}

namespace {
// The position a scroll-bar request asks for. `bottom` < 0: the bar has no bottom request.
int ScrollTarget(int code, int current, int page, int track, int bottom) {
    switch (code) {
        case platform::SB_LINEUP:
            return current - 1;
        case platform::SB_LINEDOWN:
            return current + 1;
        case platform::SB_PAGEUP:
            return current - page;
        case platform::SB_PAGEDOWN:
            return current + page;
        case platform::SB_THUMBPOSITION:
        case platform::SB_THUMBTRACK:
            return track;
        case platform::SB_TOP:
            return 0;
        case platform::SB_BOTTOM:
            // Only the vertical bar passes a bottom; a horizontal SB_BOTTOM leaves the position
            // unchanged.
            return bottom >= 0 ? bottom : current;
        default:
            return current;
    }
}
}  // namespace

int CPfxEditView::ScrollRows(int code) {
    const int last = std::max(m_pDoc->rowCount - 1, 0);
    int top = m_nTopRow;
    if (m_pWindow != nullptr) {
        const platform::ScrollInfo bar = m_pWindow->GetScrollInfo(SB_VERT);
        // Page and thumb position come from the bar; without a window, the page is the visible row
        // count and thumb requests keep the current top.
        top = ScrollTarget(code, m_nTopRow, bar.page, bar.pos, last);
    } else {
        top = ScrollTarget(code, m_nTopRow, m_nVisibleRows, m_nTopRow, last);
    }
    top = std::clamp(top, 0, last);
    if (top != m_nTopRow && m_pWindow != nullptr) {
        const platform::Rect area{m_rcClient.left, m_rcRuler.bottom, m_rcClient.right,
                                  m_rcText.bottom};
        // The band between the ruler's bottom and the text's bottom shifts by the row difference
        // in pixels. For example, top 10 to 7 moves it down by 3 × LineHeight.
        m_pWindow->ScrollWindow(0, (m_nTopRow - top) * EditorFontMetrics().LineHeight, area);
        SetScrollPosition(SB_VERT, top);
    }
    return top;
}

int CPfxEditView::ScrollColumns(int code) {
    int first = m_nFirstColumn;
    if (m_pWindow != nullptr) {
        const platform::ScrollInfo bar = m_pWindow->GetScrollInfo(SB_HORZ);
        // Columns have only a lower bound. Without a window, the page is 0, so page requests leave
        // the column unchanged.
        first = ScrollTarget(code, m_nFirstColumn, bar.page, bar.pos, -1);
    } else {
        first = ScrollTarget(code, m_nFirstColumn, 0, m_nFirstColumn, -1);
    }
    first = std::max(first, 0);
    if (first != m_nFirstColumn && m_pWindow != nullptr) {
        // The band starts at the ruler's top, so the ruler scrolls sideways with the text.
        const platform::Rect area{m_rcText.left, m_rcRuler.top, m_rcText.right, m_rcText.bottom};
        m_pWindow->ScrollWindow((m_nFirstColumn - first) * EditorFontMetrics().AveCharWidth, 0,
                                area);
        SetScrollPosition(SB_HORZ, first);
    }
    return first;
}

void CPfxEditView::UpdateScrollBar(int bar) {
    if (m_pWindow == nullptr || m_pDoc == nullptr) return;
    platform::ScrollInfo info = m_pWindow->GetScrollInfo(bar);
    if (bar == SB_VERT) {
        // Vertical range: 0 to rowCount, with a page one row less than the visible rows.
        info.min = 0;
        info.max = m_pDoc->rowCount;
        info.page = std::max(0, m_nVisibleRows - 1);
        info.pos = m_nTopRow;
    } else {
        info.min = 0;
        // Horizontal range: a fixed 8192 columns, with a page of the text width in average
        // characters. The bar is hidden in wrap mode 1.
        info.max = 8192;
        info.page = m_rcText.Width() / std::max(1, EditorFontMetrics().AveCharWidth);
        info.pos = m_nFirstColumn;
        m_pWindow->ShowScrollBar(SB_HORZ, m_pDoc->wrapMode != 1);
    }
    // The page may not exceed the range size plus one.
    info.page = std::clamp(info.page, 0, info.max - info.min + 1);
    m_pWindow->SetScrollInfo(bar, info);
}

void CPfxEditView::SetScrollPosition(int bar, int position) {
    if (m_pWindow == nullptr) return;
    platform::ScrollInfo info = m_pWindow->GetScrollInfo(bar);
    info.pos = position;
    m_pWindow->SetScrollInfo(bar, info);
}

void CPfxEditView::FillLastPage() {
    // With 100 rows, 30 visible and top 80, the top moves back to 70 so the last page is full.
    const int lastPageTop = std::max(m_pDoc->rowCount - m_nVisibleRows, 0);
    if (m_nTopRow <= lastPageTop) return;
    m_nTopRow = lastPageTop;
    SetScrollPosition(SB_VERT, m_nTopRow);
    InvalidateAll();
}

bool CPfxEditView::EnsureVisible(int row, int x) {
    const FontMetrics& m = EditorFontMetrics();
    const int visible = m_nVisibleRows;
    const int last = std::max(m_pDoc->rowCount - 1, 0);
    int top = m_nTopRow;
    // The caret on the partly shown row below the last whole row: scroll it into full view.
    if (m_nCaretRow == top + visible) top += 1;
    if (row < top) {
        top = row;
    } else if (row >= m_nTopRow + visible) {
        top = row - visible + 1;
    }
    top = std::clamp(top, 0, last);
    int first = m_nFirstColumn;
    const int w = m_rcText.Width();
    const int s = m_nFirstColumn * m.AveCharWidth;
    // When x leaves the shown span, the new first column puts x a quarter of the width inside the
    // span. For example, with w = 400, AveCharWidth 8, x = 1000 and s = 0, first = (1000 + 100 −
    // 400) / 8 = 87.
    if (x < s) {
        first = std::max(0, (x - w / 4) / m.AveCharWidth);
    } else if (w > 0 && x >= s + w) {
        first = std::max(0, (x + w / 4 - w) / m.AveCharWidth);
    }
    const bool scrolled = top != m_nTopRow || first != m_nFirstColumn;
    if (top != m_nTopRow) {
        m_nTopRow = top;
        SetScrollPosition(SB_VERT, top);
    }
    if (first != m_nFirstColumn) {
        m_nFirstColumn = first;
        SetScrollPosition(SB_HORZ, first);
    }
    // Any scroll repaints the whole window; the return value tells callers whether that happened.
    if (scrolled) InvalidateAll();
    return scrolled;
}

void CPfxEditView::EnsureCaretVisible() {
    EnsureVisible(m_nCaretRow, m_ptCaret.x);
    UpdateCaret(m_ptCaret.x, false, false);
}

void CPfxEditView::EnsureVisibleOrRepaint(int row, int x, int a, int b) {
    // A scroll already repaints everything, so rows a to b are repainted only when nothing
    // scrolled.
    if (!EnsureVisible(row, x)) InvalidateRows(a, b);
}

void CPfxEditView::InvalidateAll() {
    if (m_pWindow != nullptr) m_pWindow->Invalidate(nullptr);
}

void CPfxEditView::InvalidateRows(int a, int b) {
    if (m_pWindow == nullptr || m_pDoc == nullptr || m_pDoc->rowCount == 0) return;
    const int last = m_pDoc->rowCount - 1;
    // a and b may come in either order. They are clamped to the document's rows, then to the
    // visible range, which includes the partly shown row at top + visible.
    int first = std::clamp(std::min(a, b), 0, last);
    int end = std::clamp(std::max(a, b), 0, last);
    first = std::max(first, m_nTopRow);
    end = std::min(end, m_nTopRow + m_nVisibleRows);
    if (first > end) return;
    const int h = EditorFontMetrics().LineHeight;
    const int top = m_rcText.top + (first - m_nTopRow) * h;
    // The band spans the full client width, so the number bar is repainted too.
    const platform::Rect band{m_rcClient.left, top, m_rcClient.right, top + (end - first + 1) * h};
    m_pWindow->Invalidate(&band);
}

void CPfxEditView::InvalidateFrom(int a) {
    if (m_pWindow == nullptr) return;
    // Rows above the top count as the top row.
    const int top =
        m_rcText.top + (std::max(a, m_nTopRow) - m_nTopRow) * EditorFontMetrics().LineHeight;
    const platform::Rect rest{m_rcClient.left, top, m_rcClient.right, m_rcClient.bottom};
    if (!rest.IsEmpty()) m_pWindow->Invalidate(&rest);
}

// Below the caret's row, so the menu leaves the caret's line readable; a caret scrolled out of
// sight gives the nearest point inside the text area.
platform::Point CPfxEditView::ContextMenuPointAtCaret() const {
    const FontMetrics& m = EditorFontMetrics();
    platform::Point client{TextToClientX(m_ptCaret.x), TextToClientY(m_ptCaret.y) + m.LineHeight};
    // The std::max keeps each clamp's upper bound at or above its lower bound when the text area
    // is empty, as std::clamp requires.
    client.x = std::clamp(client.x, m_rcText.left, std::max(m_rcText.left, m_rcText.right - 1));
    client.y = std::clamp(client.y, m_rcText.top, std::max(m_rcText.top, m_rcText.bottom - 1));
    return client;
}
