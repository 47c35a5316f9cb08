// Caret movement by the navigation keys, with selection extension, and wheel and scroll bars.
#include <algorithm>

#include "editor/document/edit_info.h"
#include "editor/document/text_scan.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/window.h"

using platform::VK_DOWN;
using platform::VK_END;
using platform::VK_HOME;
using platform::VK_LEFT;
using platform::VK_NEXT;
using platform::VK_PRIOR;
using platform::VK_RIGHT;
using platform::VK_UP;

void CPfxEditView::MoveByKey(int key, bool shift, bool ctrl) {
    const bool vertical = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
    // With Shift, a vertical key drops Ctrl, so Shift+Ctrl+Up extends the selection instead of
    // scrolling.
    if (shift && vertical) ctrl = false;
    // Ctrl+Up and Ctrl+Down scroll the view and leave the selection alone.
    const bool scrollOnly = ctrl && (key == VK_UP || key == VK_DOWN);
    // Without Shift the selection collapses first; every key but Left and Right then moves on from
    // the collapsed caret.
    if (!shift && HasSelection() && !scrollOnly) {
        CollapseSelection(key);
        // Left and Right only collapse the selection.
        if (key == VK_LEFT || key == VK_RIGHT) {
            EnsureCaretVisible();
            return;
        }
    }
    // The anchor is read before the move so Shift can extend from it afterwards.
    const TextPos anchor = SelectionAnchor();
    const int oldRow = m_nCaretRow;
    switch (key) {
        case VK_LEFT:
            FinishHorizontalMove(CharOrWordLeft(ctrl), oldRow);
            break;
        case VK_RIGHT:
            FinishHorizontalMove(CharOrWordRight(ctrl), oldRow);
            break;
        case VK_UP:
        case VK_DOWN:
            if (scrollOnly) {
                ScrollByOneRow(key == VK_UP);
            } else {
                MoveUpDown(key == VK_UP);
            }
            break;
        case VK_PRIOR:
        case VK_NEXT:
            MovePage(key == VK_PRIOR);
            break;
        case VK_HOME:
            MoveHome(ctrl);
            break;
        case VK_END:
            MoveEnd(ctrl);
            break;
        default:
            return;
    }
    if (shift) SetSelection(anchor);
}

TextPos CPfxEditView::CharOrWordLeft(bool byWord) const {
    const TextPos caret = CaretPos();
    const TextPos head = m_pDoc->RowToHead(caret);
    // At the line's start the caret goes to the end of the previous row, or stays put on row 0.
    if (head.offset == 0) {
        if (caret.line == 0) return caret;
        return TextPos{m_pDoc->rows[caret.line - 1].rowLength, caret.line - 1};
    }
    const LineRecord& line = m_pDoc->rows[head.line];
    // Word and character steps work on the head record's bytes and are mapped back to row
    // coordinates.
    const int offset = byWord
                           ? WordLeft(*m_pEditInfo, line.text, line.lineLengthOrBack, head.offset)
                           : PrevCharOffset(line.text, head.offset);
    return m_pDoc->HeadToRow(TextPos{offset, head.line});
}

TextPos CPfxEditView::CharOrWordRight(bool byWord) const {
    const TextPos caret = CaretPos();
    const TextPos head = m_pDoc->RowToHead(caret);
    const LineRecord& line = m_pDoc->rows[head.line];
    // At or past the line's end the caret goes to offset 0 of the next row, or stays put on the
    // last row.
    if (head.offset >= line.lineLengthOrBack) {
        if (caret.line + 1 >= m_pDoc->rowCount) return caret;
        return TextPos{0, caret.line + 1};
    }
    const int offset = byWord
                           ? WordRight(*m_pEditInfo, line.text, line.lineLengthOrBack, head.offset)
                           : NextCharOffset(line.text, line.lineLengthOrBack, head.offset);
    return m_pDoc->HeadToRow(TextPos{offset, head.line});
}

void CPfxEditView::FinishHorizontalMove(TextPos target, int oldRow) {
    m_nCaretRow = target.line;
    m_nCaretOffset = target.offset;
    // x comes from the new caret. Horizontal moves pass true as the third UpdateCaret argument;
    // vertical moves read m_nGoalX and pass false.
    TextPos caret = CaretPos();
    const int x = XOfPosition(caret);
    EnsureVisibleOrRepaint(m_nCaretRow, x, oldRow, m_nCaretRow);
    UpdateCaret(x, true, true);
}

void CPfxEditView::FinishVerticalMove(int row, int oldRow) {
    int x = 0;
    // Callers derive the row from the scroll position; keep the caret on a row that exists.
    m_nCaretRow = m_pDoc->ClampRow(row);
    // The offset is the one nearest the goal x on the new row, and x receives the x actually
    // reached.
    m_nCaretOffset = OffsetAtX(m_nCaretRow, m_nGoalX, &x);
    EnsureVisibleOrRepaint(m_nCaretRow, x, oldRow, m_nCaretRow);
    UpdateCaret(x, true, false);
}

void CPfxEditView::MoveUpDown(bool up) {
    const int last = m_pDoc->rowCount - 1;
    const int row = m_nCaretRow;
    // At the first or last row the key only brings the caret into view.
    if ((up && row == 0) || (!up && row >= last)) {
        EnsureCaretVisible();
        return;
    }
    // On the top visible row, Up scrolls one row first; on the bottom visible row, Down does the
    // same.
    if (up && row == m_nTopRow) {
        m_nTopRow = ScrollRows(platform::SB_LINEUP);
    } else if (!up && row == m_nTopRow + m_nVisibleRows - 1) {
        m_nTopRow = ScrollRows(platform::SB_LINEDOWN);
    }
    FinishVerticalMove(up ? row - 1 : row + 1, row);
}

void CPfxEditView::ScrollByOneRow(bool up) {
    const int last = m_pDoc->rowCount - 1;
    // Down is blocked once the last row is shown. For example, last 99 with 20 visible rows blocks
    // at top row 80 (100 > 99) and scrolls at top row 79.
    const bool blocked = up ? m_nTopRow == 0 : m_nTopRow + m_nVisibleRows > last;
    if (blocked) {
        if (!HasSelection()) EnsureCaretVisible();
        return;
    }
    m_nTopRow = ScrollRows(up ? platform::SB_LINEUP : platform::SB_LINEDOWN);
    const int firstVisible = m_nTopRow;
    const int lastVisible = std::min(m_nTopRow + m_nVisibleRows - 1, last);
    // Only without a selection is the caret pulled into view: after scrolling up it goes to the
    // last visible row, after scrolling down to the first.
    if (!HasSelection() && (m_nCaretRow < firstVisible || m_nCaretRow > lastVisible)) {
        FinishVerticalMove(up ? lastVisible : firstVisible, m_nCaretRow);
        return;
    }
    UpdateCaret(m_ptCaret.x, false, false);
}

void CPfxEditView::MovePage(bool up) {
    const int last = m_pDoc->rowCount - 1;
    const int row = m_nCaretRow;
    if ((up && row == 0) || (!up && row >= last)) {
        EnsureCaretVisible();
        return;
    }
    // The caret keeps its distance from the top row. For example, top 40, caret 45 and a page up
    // that ScrollRows ends at 20 give target 25.
    const int distance = row - m_nTopRow;
    int target;
    if (up) {
        // Page up with row 0 already on top goes to row 0, and page down with the last row already
        // shown goes to the last row.
        if (m_nTopRow == 0) {
            target = 0;
        } else {
            m_nTopRow = ScrollRows(platform::SB_PAGEUP);
            target = m_nTopRow + distance;
        }
    } else if (m_nTopRow + m_nVisibleRows - 1 < last) {
        m_nTopRow = ScrollRows(platform::SB_PAGEDOWN);
        target = m_nTopRow + distance;
    } else {
        target = last;
    }
    FinishVerticalMove(std::clamp(target, 0, last), row);
}

void CPfxEditView::MoveHome(bool ctrl) {
    TextPos target{0, ctrl ? 0 : m_nCaretRow};
    // Smart Home goes to the first character that is not a space or tab, and to offset 0 when
    // already there. For "    x", a caret at 2 goes to 4, and a caret at 4 goes to 0.
    if (!ctrl && m_pEditInfo->SmartHome != 0) {
        const LineRecord& row = m_pDoc->rows[m_nCaretRow];
        int firstNonBlank = 0;
        while (firstNonBlank < row.rowLength &&
               (row.text[firstNonBlank] == ' ' || row.text[firstNonBlank] == '\t')) {
            ++firstNonBlank;
        }
        if (m_nCaretOffset != firstNonBlank) target.offset = firstNonBlank;
    }
    // A key that would not move the caret only brings it into view.
    if (target == CaretPos()) {
        EnsureCaretVisible();
        return;
    }
    FinishHorizontalMove(target, m_nCaretRow);
}

void CPfxEditView::MoveEnd(bool ctrl) {
    // Ctrl+End goes to the end of the last row; End goes to the end of the caret row.
    const int row = ctrl ? m_pDoc->rowCount - 1 : m_nCaretRow;
    const TextPos target{m_pDoc->rows[row].rowLength, row};
    if (target == CaretPos()) {
        EnsureCaretVisible();
        return;
    }
    FinishHorizontalMove(target, m_nCaretRow);
}

bool CPfxEditView::OnMouseWheel(unsigned keyFlags, int delta, platform::Point point) {
    const int lines = m_pWindow != nullptr ? m_pWindow->WheelScrollLines() : 3;
    // A setting of zero or less, or no window, falls back to 3. Only the sign of delta is used:
    // one call scrolls that many rows whatever the delta's size.
    const int repeat = lines > 0 ? lines : 3;
    for (int i = 0; i < repeat; ++i) {
        m_nTopRow = ScrollRows(delta > 0 ? platform::SB_LINEUP : platform::SB_LINEDOWN);
    }
    // The caret is not moved, only repositioned after the scroll.
    UpdateCaret(m_ptCaret.x, false, false);
    return true;
}

void CPfxEditView::OnVScroll(int code, int pos) {
    // For thumb codes the dragged position is stored before ScrollRows handles the code; other
    // codes go straight through.
    if (m_pWindow != nullptr &&
        (code == platform::SB_THUMBTRACK || code == platform::SB_THUMBPOSITION)) {
        SetScrollPosition(platform::SB_VERT, pos);
    }
    m_nTopRow = ScrollRows(code);
    UpdateCaret(m_ptCaret.x, false, false);
}

void CPfxEditView::OnHScroll(int code, int pos) {
    if (m_pWindow != nullptr &&
        (code == platform::SB_THUMBTRACK || code == platform::SB_THUMBPOSITION)) {
        SetScrollPosition(platform::SB_HORZ, pos);
    }
    // Same order as vertical scrolling, for the first visible column.
    m_nFirstColumn = ScrollColumns(code);
    UpdateCaret(m_ptCaret.x, false, false);
}
