// How rows follow an edit: wrapping edited lines again (whole, or around the edit in a long
// wrapped line), settling unwrapped rows, and layout batches.
#include <algorithm>
#include <cstring>
#include <new>

#include "editor/document/edit_info.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/document/pfx_edit_view_base.h"
#include "platform/exceptions.h"

namespace {

// Answers whether a line holds a tab at or after an offset, for offsets that only grow, with
// one pass over the line at most. A tab byte is never the second byte of a character.
class TabFinder {
public:
    TabFinder(const char* text, int length) : m_text(text), m_length(length) {}
    bool AnyFrom(int offset) {
        if (offset > m_next) m_next = FirstTabFrom(offset);
        return m_next < m_length;
    }

private:
    const char* m_text;
    int m_length;
    int m_next = -1;  // the first tab at or after the last offset looked from; m_length: none

    int FirstTabFrom(int offset) const {
        if (offset >= m_length) return m_length;
        const void* tab =
            std::memchr(m_text + offset, '\t', static_cast<size_t>(m_length - offset));
        return tab != nullptr ? static_cast<int>(static_cast<const char*>(tab) - m_text) : m_length;
    }
};

}  // namespace

LineRecord CPfxEditDoc::HeadForLayout(int headRow) const {
    LineRecord head = rows[headRow];
    head.lineNumber = LineNumberOf(headRow);
    // Every line but the table's last ends with a break; ReplaceRows clears the last one.
    head.flags = (head.flags & ~kRowContinuation) | kRowLineBreak;
    head.rowLength = head.lineLengthOrBack;
    head.wrapIndent = 0;
    return head;
}

void CPfxEditDoc::WrapLines(int first, int count, std::vector<LineRecord>& out) {
    int row = first;
    for (int i = 0; i < count && row < rowCount; ++i) {
        const int n = RowsOfLine(row);
        const LineRecord head = HeadForLayout(row);
        if (wrapMode != 0 && firstView != nullptr) {
            firstView->WrapLine(head, out);
        } else {
            out.push_back(head);
        }
        row += n;
    }
}

// Replaces `oldRows` rows from headRow with the layout of the `lines` logical lines that now
// start there; pos enters as (offset, index of a line among them) and leaves in rows.
// Returns the number of rows the lines took.
int CPfxEditDoc::ReplaceLineRows(int headRow, int oldRows, int lines, TextPos& pos) {
    if (wrapMode == 0) return SettleUnwrappedRows(headRow, oldRows, lines, pos);
    const TextPos kept = pos;
    try {
        return ReplaceWithWrappedRows(headRow, oldRows, lines, pos);
    } catch (const std::bad_alloc&) {
    } catch (const platform::CMemoryException&) {
    }
    // The text has changed already and the wrapped rows could not be made: the lines stay one
    // row each, which the next re-wrap mends, instead of a table that disagrees with the text.
    pos = kept;
    return SettleUnwrappedRows(headRow, oldRows, lines, pos);
}

CPfxEditDoc::OldLineRows CPfxEditDoc::RowsBeforeEdit(int headRow, int oldRows) const {
    // A short line is laid out again whole: it costs less than finding where layouts meet.
    constexpr int kPartialFrom = 8;
    OldLineRows old;
    if (wrapMode != 1 || firstView == nullptr || oldRows < kPartialFrom) return old;
    old.doc = this;
    old.head = headRow;
    old.count = oldRows;
    old.base = reinterpret_cast<uintptr_t>(rows[headRow].text);
    return old;
}

int CPfxEditDoc::OldLineRows::Start(int i) const {
    if (i == 0) return 0;
    // Integers, not pointers: the edit may have moved the line and freed its old block.
    return static_cast<int>(reinterpret_cast<uintptr_t>(doc->rows[head + i].text) - base);
}

int CPfxEditDoc::OldLineRows::Column(int i) const {
    return i == 0 ? 0 : doc->rows[head + i].wrapIndent;
}

int CPfxEditDoc::OldLineRows::RowAfter(int offset) const {
    int lo = 0;
    int hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (Start(mid) > offset) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

int CPfxEditDoc::OldLineRows::RowAt(int offset) const {
    const int after = RowAfter(offset);
    return after > 0 && Start(after - 1) == offset ? after - 1 : -1;
}

void CPfxEditDoc::BeginLayoutBatch() {
    ++layoutBatchDepth;
}

void CPfxEditDoc::EndLayoutBatch() {
    if (layoutBatchDepth <= 0 || --layoutBatchDepth > 0) return;
    std::sort(batchedLines.begin(), batchedLines.end());
    batchedLines.erase(std::unique(batchedLines.begin(), batchedLines.end()), batchedLines.end());
    for (const int line : batchedLines) {
        if (!IsValidLine(line) || wrapMode == 0) continue;
        const int head = LogicalToRow(TextPos{0, line}).line;
        TextPos pos{0, 0};
        try {
            ReplaceLineRows(head, RowsOfLine(head), 1, pos);
        } catch (const std::bad_alloc&) {
            // Out of memory even for one row: the line stays as it is, which the next wrap mends.
        } catch (const platform::CMemoryException&) {
        }
    }
    batchedLines.clear();
}

bool CPfxEditDoc::LeaveLineForBatch(int headRow) {
    const int line = LineNumberOf(headRow);
    if (!batchedLines.empty() && batchedLines.back() == line) return true;
    try {
        batchedLines.push_back(line);
    } catch (const std::bad_alloc&) {
        return false;  // laid out now instead
    }
    return true;
}

int CPfxEditDoc::LayOutEditedLine(int headRow, int oldRows, const OldLineRows& old, int editAt,
                                  int delta, TextPos& pos) {
    if (layoutBatchDepth > 0 && wrapMode != 0 && LeaveLineForBatch(headRow)) {
        return SettleUnwrappedRows(headRow, oldRows, 1, pos);
    }
    if (old.count > 0) {
        try {
            const int rowsNow = RewrapAroundEdit(headRow, old, editAt, delta, pos);
            if (rowsNow >= 0) return rowsNow;
        } catch (const std::bad_alloc&) {
        } catch (const platform::CMemoryException&) {
        }
    }
    return ReplaceLineRows(headRow, oldRows, 1, pos);
}

int CPfxEditDoc::RewrapAroundEdit(int headRow, const OldLineRows& old, int editAt, int delta,
                                  TextPos& pos) {
    const int oldRows = old.count;
    // The row holding the edit, and the two before it: a row's end can move when words at
    // the start of the next row change.
    const int firstChanged = std::max(0, old.RowAfter(editAt) - 3);
    const int newEditEnd = editAt + std::max(delta, 0);
    int resumeRow = oldRows;
    int columnShift = 0;
    // The old rows can take over at a new break that lies behind the edit and meets an old
    // break, moved by the edit: the rest is the same text from there. Its columns may differ
    // by whole tab stops, which only moves every later row's column by as much, since a row
    // depends on its column only through where the tab stops fall.
    // Without a tab in the rest of the line, any difference will do.
    const LineRecord head = HeadForLayout(headRow);
    const int tabSize = std::max(1, firstView->GetEditInfo()->TabSize);
    TabFinder tabs{head.text, head.lineLengthOrBack};
    const auto canResume = [&](int offset, int column) {
        if (offset <= newEditEnd) return false;
        const int at = old.RowAt(offset - delta);
        if (at < 0) return false;
        if ((column - old.Column(at)) % tabSize != 0 && tabs.AnyFrom(offset)) return false;
        resumeRow = at;
        columnShift = column - old.Column(at);
        return true;
    };
    std::vector<LineRecord> laidOut;
    const int from = old.Start(firstChanged);
    const int column = old.Column(firstChanged);
    if (firstView->WrapLineFrom(head, from, column, canResume, laidOut) < 0) return -1;
    if (firstChanged > 0) rows[headRow].rowLength = old.Start(1);  // the edit resized the head
    const bool lineStayed = reinterpret_cast<uintptr_t>(rows[headRow].text) == old.base;
    const int laid = static_cast<int>(laidOut.size());
    TextPos unused{0, 0};
    ReplaceRows(laidOut.data(), headRow + firstChanged, resumeRow - firstChanged, laid, unused);
    const int lineRows = firstChanged + laid + (oldRows - resumeRow);
    // The rows before the edit still point right unless the line's bytes moved.
    ReattachRowsOfLine(headRow, lineRows, lineStayed ? std::max(1, firstChanged) : 1);
    if (columnShift != 0) {
        for (int i = firstChanged + laid; i < lineRows; ++i)
            rows[headRow + i].wrapIndent += columnShift;
    }
    // pos: from the line's offset to the row showing it, as a full layout maps it.
    int row = firstChanged;
    int offset = pos.offset - from;
    while (row + 1 < lineRows && offset > rows[headRow + row].rowLength) {
        offset -= rows[headRow + row].rowLength;
        ++row;
    }
    pos = TextPos{offset, headRow + row};
    return lineRows;
}

void CPfxEditDoc::ReattachRowsOfLine(int headRow, int lineRows, int from) {
    from = std::max(1, from);
    const LineRecord& before = rows[headRow + from - 1];
    char* next = before.text + before.rowLength;
    for (int i = from; i < lineRows; ++i) {
        LineRecord& row = rows[headRow + i];
        row.text = next;
        row.lineLengthOrBack = i;
        next += row.rowLength;
    }
}

int CPfxEditDoc::ReplaceWithWrappedRows(int headRow, int oldRows, int lines, TextPos& pos) {
    std::vector<LineRecord> laidOut;
    int wantedLineStart = 0;
    int row = headRow;
    for (int i = 0; i < lines; ++i) {
        if (i == pos.line) wantedLineStart = static_cast<int>(laidOut.size());
        WrapLines(row, 1, laidOut);
        row += RowsOfLine(row);
    }
    TextPos local{pos.offset, wantedLineStart};
    const int newCount = static_cast<int>(laidOut.size());
    ReplaceRows(laidOut.data(), headRow, oldRows, newCount, local);
    pos = local;
    return newCount;
}

// Unwrapped, each of the lines is already its own head row at headRow + i: the rows are settled
// in place and the rest removed, which costs nothing per row of the document.
int CPfxEditDoc::SettleUnwrappedRows(int headRow, int oldRows, int lines, TextPos& pos) {
    for (int i = 0; i < lines; ++i) {
        LineRecord& row = rows[headRow + i];
        row.flags = (row.flags & ~kRowContinuation) | kRowLineBreak;
        row.rowLength = row.lineLengthOrBack;
        row.wrapIndent = 0;
    }
    RemoveRows(headRow + lines, oldRows - lines);
    if (headRow + lines == rowCount) rows[rowCount - 1].flags &= ~kRowLineBreak;
    pos = TextPos{pos.offset, headRow + pos.line};
    return lines;
}
