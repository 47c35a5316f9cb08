// Bookmarks: a flag on a logical line's head row, set, cleared and visited in row order.
#include "editor/view/pfx_edit_view.h"

// Mode 0 clears the flag, mode 3 toggles it, and any other mode sets it. Line -1 means the caret's
// line. The flag lives on the head row of the logical line, and bookmarkCount changes only when
// the flag actually flips, so setting a line twice counts it once.
void CPfxEditView::SetBookmark(int mode, int line, bool repaint) {
    int head;
    if (line == -1) {
        head = m_pDoc->HeadRowOf(m_nCaretRow);
    } else if (m_pDoc->IsValidLine(line)) {
        head = HeadRowOfLine(line);
    } else {
        return;
    }
    LineRecord& record = m_pDoc->rows[head];
    const bool present = (record.flags & kRowBookmark) != 0;
    const bool wanted = mode == 3 ? !present : mode != 0;
    if (wanted == present) return;
    if (wanted) {
        record.flags |= kRowBookmark;
        ++m_pDoc->bookmarkCount;
    } else {
        record.flags &= ~kRowBookmark;
        --m_pDoc->bookmarkCount;
    }
    if (!repaint) return;
    // For the caret's line, b = -1 makes the repaint run from row 0 to the last row; a given line
    // repaints just its own rows.
    if (line == -1) {
        UpdateViews(kHintRepaintRows, 0, -1);
    } else {
        UpdateViews(kHintRepaintRows, head, head + m_pDoc->RowsOfLine(head) - 1);
    }
}

// Scans the rows after the head row of `line` (line -1 starts at row 0) and returns the logical
// line of the first flagged row, or -1 when there is none.
int CPfxEditView::NextBookmark(int line, bool wrap) {
    if (m_pDoc->bookmarkCount == 0) return -1;
    if (line != -1 && !m_pDoc->IsValidLine(line)) return -1;
    const int head = line == -1 ? -1 : HeadRowOfLine(line);
    for (int r = head + 1; r < m_pDoc->rowCount; ++r) {
        if ((m_pDoc->rows[r].flags & kRowBookmark) != 0) return m_pDoc->RowToLogical({0, r}).line;
    }
    if (!wrap) return -1;
    m_pDoc->ReportNotice(kNoticeWrapped, -1);
    // The wrapped pass runs up to and including the start head, so a single bookmark on the
    // starting line is still found.
    for (int r = 0; r <= head; ++r) {
        if ((m_pDoc->rows[r].flags & kRowBookmark) != 0) return m_pDoc->RowToLogical({0, r}).line;
    }
    return -1;
}

int CPfxEditView::PreviousBookmark(int line, bool wrap) {
    if (m_pDoc->bookmarkCount == 0) return -1;
    // line == lineCount stands for past the end: the search starts from the last row.
    if (line != m_pDoc->lineCount && !m_pDoc->IsValidLine(line)) return -1;
    const int head = line == m_pDoc->lineCount ? m_pDoc->rowCount : HeadRowOfLine(line);
    for (int r = head - 1; r >= 0; --r) {
        if ((m_pDoc->rows[r].flags & kRowBookmark) != 0) return m_pDoc->RowToLogical({0, r}).line;
    }
    if (!wrap) return -1;
    m_pDoc->ReportNotice(kNoticeWrapped, 0);
    // When the search starts past the end, head is rowCount, the first pass already covered every
    // row, and this pass runs zero times.
    for (int r = m_pDoc->rowCount - 1; r >= head && r >= 0; --r) {
        if ((m_pDoc->rows[r].flags & kRowBookmark) != 0) return m_pDoc->RowToLogical({0, r}).line;
    }
    return -1;
}

void CPfxEditView::ClearBookmarks() {
    if (m_pDoc->bookmarkCount == 0) return;
    for (int r = 0; r < m_pDoc->rowCount; ++r) m_pDoc->rows[r].flags &= ~kRowBookmark;
    m_pDoc->bookmarkCount = 0;
    UpdateViews(kHintRepaintRows, 0, -1);
}
