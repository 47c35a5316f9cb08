// The selection: stream and column ranges stored per row, the anchor, and their repainting.
#include <algorithm>

#include "editor/document/edit_info.h"
#include "editor/document/text_scan.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/keys.h"

namespace {
// Orders by line, then offset; equal positions are not less. TextPos is built as {offset, line}
// throughout.
bool PosLess(TextPos a, TextPos b) {
    return a.line < b.line || (a.line == b.line && a.offset < b.offset);
}
}  // namespace

// Needs at least one row; the end is the last row at its rowLength.
TextPos CPfxEditView::DocumentEnd() const {
    const int last = m_pDoc->rowCount - 1;
    return TextPos{m_pDoc->rows[last].rowLength, last};
}

// The anchor is the selection end away from the caret. For example, with rows 1 to 3 selected from
// offset 2 and the caret at (5, row 3), the start (2, row 1) differs from the caret and is
// returned. selEnd is clamped because it can be rowLength + 1.
TextPos CPfxEditView::SelectionAnchor() const {
    if (!HasSelection()) return CaretPos();
    const LineRecord& first = m_pDoc->rows[m_nSelFirstRow];
    const LineRecord& last = m_pDoc->rows[m_nSelLastRow];
    const TextPos start{std::min(first.selStart, first.rowLength), m_nSelFirstRow};
    if (!(start == CaretPos())) return start;
    return TextPos{std::min(last.selEnd, last.rowLength), m_nSelLastRow};
}

// Writes the per-row ranges of a stream selection between two clamped positions.
void CPfxEditView::StoreStreamSelection(TextPos anchor, TextPos caret) {
    TextPos from = anchor;
    TextPos to = caret;
    if (PosLess(to, from)) std::swap(from, to);
    int64_t length = 0;
    for (int r = from.line; r <= to.line; ++r) {
        LineRecord& row = m_pDoc->rows[r];
        const int start = r == from.line ? from.offset : 0;
        int end = r == to.line ? to.offset : row.rowLength;
        // A selected line break is stored as selEnd = rowLength + 1 and counts lineEndWidth bytes:
        // one through end - start, the rest here. For example, a 10-byte row selected from 4 with
        // a 2-byte break gives selEnd 11 and adds 1 + 7 = 8. Rows without kRowLineBreak stop at
        // rowLength and add nothing.
        if (r < to.line && (row.flags & kRowLineBreak) != 0) {
            end = row.rowLength + 1;
            length += m_pDoc->lineEndWidth - 1;
        }
        row.selStart = start;
        row.selEnd = end;
        length += end - start;
    }
    m_nSelFirstRow = from.line;
    m_nSelLastRow = to.line;
    m_nSelLength = static_cast<int32_t>(length);
}

// Uses clamped copies of the anchor and the caret; the caret fields themselves are not moved.
// Callers set the caret before calling.
void CPfxEditView::SetSelection(TextPos anchor) {
    const int oldFirst = m_nSelFirstRow;
    const int oldLast = m_nSelLastRow;
    const bool wasColumn = m_nSelMode == 2 && HasSelection();
    anchor.line = m_pDoc->ClampRow(anchor.line);
    anchor.offset = m_pDoc->ClampRowOffset(anchor.line, anchor.offset);
    TextPos caret{m_pDoc->ClampRowOffset(m_nCaretRow, m_nCaretOffset),
                  m_pDoc->ClampRow(m_nCaretRow)};
    // An anchor equal to the caret leaves no selection, marked by -1 rows.
    if (anchor == caret) {
        m_nSelFirstRow = m_nSelLastRow = -1;
        m_nSelLength = 0;
    } else {
        StoreStreamSelection(anchor, caret);
    }
    // Any call ends column mode.
    if (m_nSelMode == 2) m_nSelMode = 0;
    // A column selection may span rows that differ from the new ones, so the whole view is
    // repainted.
    if (wasColumn) {
        InvalidateAll();
    } else {
        InvalidateSelectionChange(oldFirst, oldLast);
    }
}

void CPfxEditView::ClearSelection() {
    if (!HasSelection()) return;
    const int first = m_nSelFirstRow;
    const int last = m_nSelLastRow;
    m_nSelFirstRow = m_nSelLastRow = -1;
    m_nSelLength = 0;
    m_nSelMode = 0;
    InvalidateRows(first, last);
}

// The rectangle is normalised, and each row between the rows at its top and bottom gets the
// offsets at its left and right x.
void CPfxEditView::ColumnSelect(platform::Rect rect) {
    ClearSelection();
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
    const int first = RowAtY(rect.top);
    const int last = RowAtY(rect.bottom);
    int widest = rect.right;
    int64_t length = 0;
    for (int r = first; r <= last; ++r) {
        LineRecord& row = m_pDoc->rows[r];
        int rightX = 0;
        row.selStart = OffsetAtX(r, rect.left);
        row.selEnd = OffsetAtX(r, rect.right, &rightX);
        // The stored right edge grows to the furthest x that OffsetAtX reports. IsPointInSelection
        // uses these drag edges where a row ends inside the rectangle.
        widest = std::max(widest, rightX);
        // Only bytes are counted here; column mode adds no line ends to the length.
        length += row.selEnd - row.selStart;
    }
    rect.right = widest;
    m_rcColumnDrag = rect;
    m_nSelFirstRow = first;
    m_nSelLastRow = last;
    m_nSelLength = static_cast<int32_t>(length);
    m_nSelMode = 2;
    InvalidateRows(first, last);
}

// Works on the whole logical line, so a word split by wrapping is still taken as one.
void CPfxEditView::SelectWord(int offset, int row) {
    const TextPos head = m_pDoc->RowToHead(TextPos{offset, row});
    const LineRecord& line = m_pDoc->rows[head.line];
    const char* text = line.text;
    const int length = line.lineLengthOrBack;
    // For an empty line, the caret goes to offset 0 of the given row and nothing is selected.
    if (text == nullptr || length == 0) {
        ClearSelection();
        MoveCaret(0, row);
        return;
    }
    const int p = std::min(head.offset, length);
    int start = p;
    int end = p;
    const bool onDelimiter =
        p < length && ClassAt(*m_pEditInfo, text, length, p) == CharClass::Delimiter;
    // The left scan runs even when the character at p isn't a word character, so a word ending
    // exactly at p can still be taken.
    if (!onDelimiter) {
        while (start > 0) {
            const int prev = PrevCharOffset(text, start);
            if (ClassAt(*m_pEditInfo, text, length, prev) != CharClass::Word) break;
            start = prev;
        }
        while (end < length && ClassAt(*m_pEditInfo, text, length, end) == CharClass::Word) {
            end = NextCharOffset(text, length, end);
        }
    } else {
        // A delimiter is selected alone, as one character.
        end = NextCharOffset(text, length, p);
    }
    // The edges go back to rows, and the caret is set before SetSelection, which reads it.
    const TextPos anchor = m_pDoc->HeadToRow(TextPos{start, head.line});
    const TextPos caret = m_pDoc->HeadToRow(TextPos{end, head.line});
    m_nCaretRow = caret.line;
    m_nCaretOffset = caret.offset;
    SetSelection(anchor);
    TextPos at = CaretPos();
    UpdateCaret(XOfPosition(at), true, true);
}

void CPfxEditView::SelectLine(int row) {
    row = m_pDoc->ClampRow(row);
    // The anchor at the start of the next row takes in this row's line break. On the last row, the
    // anchor is the row end, and an empty last row ends up with no selection.
    const TextPos anchor = row + 1 < m_pDoc->rowCount ? TextPos{0, row + 1}
                                                      : TextPos{m_pDoc->rows[row].rowLength, row};
    m_nCaretRow = row;
    m_nCaretOffset = 0;
    SetSelection(anchor);
    UpdateCaret(0, true, true);
}

void CPfxEditView::CollapseSelection(int key) {
    if (HasSelection()) {
        TextPos anchor = SelectionAnchor();
        TextPos caret = CaretPos();
        TextPos start = PosLess(caret, anchor) ? caret : anchor;
        TextPos end = PosLess(caret, anchor) ? anchor : caret;
        // Page Up, Home, Left and Up put the caret at the start of the selection; any other key
        // puts it at the end.
        const bool toStart = key == platform::VK_PRIOR || key == platform::VK_HOME ||
                             key == platform::VK_LEFT || key == platform::VK_UP;
        const TextPos target = toStart ? start : end;
        m_nCaretRow = target.line;
        m_nCaretOffset = target.offset;
    }
    TextPos caret = CaretPos();
    UpdateCaret(XOfPosition(caret), true, true);
    ClearSelection();
}

int CPfxEditView::SelectRange(int startLine, int startColumn, int endLine, int endColumn) {
    // -1 for both lines clears the selection.
    if (startLine == -1 && endLine == -1) {
        ClearSelection();
        return 1;
    }
    const TextRange range = HostRange(startLine, startColumn, endLine, endColumn);
    // The caret goes to range.end, so the selection's direction follows the host's arguments.
    const TextPos anchor = range.start;
    const TextPos caret = range.end;
    InvalidateRows(m_nCaretRow, m_nCaretRow);
    m_nCaretRow = caret.line;
    m_nCaretOffset = caret.offset;
    SetSelection(anchor);
    ScrollCaretIntoView();
    return 1;
}

// For a column selection, only the first row's start and the last row's end come back. A selected
// break (selEnd = rowLength + 1) is reported as the row end.
int CPfxEditView::GetSelectionRange(TextPos& start, TextPos& end) const {
    if (!HasSelection()) {
        start = end = TextPos{-1, -1};
        return 0;
    }
    const LineRecord& first = m_pDoc->rows[m_nSelFirstRow];
    const LineRecord& last = m_pDoc->rows[m_nSelLastRow];
    start =
        m_pDoc->RowToLogical(TextPos{std::min(first.selStart, first.rowLength), m_nSelFirstRow});
    end = m_pDoc->RowToLogical(TextPos{std::min(last.selEnd, last.rowLength), m_nSelLastRow});
    return 1;
}

bool CPfxEditView::IsPointInSelection(platform::Point point) const {
    if (!HasSelection()) return false;
    const int row = RowAtY(ClientToTextY(point.y));
    if (row < m_nSelFirstRow || row > m_nSelLastRow) return false;
    const LineRecord& record = m_pDoc->rows[row];
    const int x = ClientToTextX(point.x);
    // The drag rectangle's edges stand in for the edges that lie beyond the row end.
    if (m_nSelMode == 2) {
        TextPos s{record.selStart, row};
        TextPos e{record.selEnd, row};
        const int left = record.selStart >= record.rowLength ? m_rcColumnDrag.left : XOfPosition(s);
        const int right = record.selEnd >= record.rowLength ? m_rcColumnDrag.right : XOfPosition(e);
        return x >= left && x <= right;
    }
    const int offset = OffsetAtX(row, x);
    // A one-row selection includes both ends; on a multi-row one, the last row excludes selEnd and
    // the middle rows match any x.
    if (m_nSelFirstRow == m_nSelLastRow)
        return offset >= record.selStart && offset <= record.selEnd;
    if (row == m_nSelFirstRow) return offset >= record.selStart;
    if (row == m_nSelLastRow) return offset < record.selEnd;
    return true;
}

void CPfxEditView::InvalidateSelectionChange(int oldFirst, int oldLast) {
    const int newFirst = m_nSelFirstRow;
    const int newLast = m_nSelLastRow;
    const bool oldEmpty = oldFirst < 0;
    const bool newEmpty = newFirst < 0;
    if (oldEmpty && newEmpty) return;
    if (oldEmpty) return InvalidateRows(newFirst, newLast);
    if (newEmpty) return InvalidateRows(oldFirst, oldLast);
    int a;
    int b;
    // When only one end moved and the caret sits on it, just the rows between the old and new
    // positions of that end are repainted.
    if (oldFirst == newFirst && m_nCaretRow == newLast) {
        a = std::min(oldLast, newLast);
        b = std::max(oldLast, newLast);
    } else if (oldLast == newLast && m_nCaretRow == newFirst) {
        a = std::min(oldFirst, newFirst);
        b = std::max(oldFirst, newFirst);
    } else {
        a = std::min(oldFirst, newFirst);
        b = std::max(oldLast, newLast);
    }
    // Grow by a row where the neighbour is an end of the new selection.
    if (a - 1 == newFirst || a - 1 == newLast) --a;
    if (b + 1 == newFirst || b + 1 == newLast) ++b;
    InvalidateRows(a, b);
}
