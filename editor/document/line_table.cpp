// The line table: opening and removing rows with spare-row growth, appending and replacing rows.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/document/pfx_edit_doc.h"

namespace {
// An empty row that ends in a line break, with no text storage.
LineRecord BlankRow() {
    return LineRecord{kRowLineBreak, -1, 0, 0, 0, -1, -1, nullptr, nullptr};
}
}  // namespace

void CPfxEditDoc::SyncRowCounts() {
    rowCount = rows.Count();
    spareRows = rows.Spare();
}

void CPfxEditDoc::OpenRows(int index, int n) {
    rows.Open(index, n);
    SyncRowCounts();
}

void CPfxEditDoc::RemoveRows(int index, int n) {
    rows.Remove(index, n);
    SyncRowCounts();
}

void CPfxEditDoc::InitBlankRows(int first, int n) {
    for (int i = first; i < first + n; ++i) rows[i] = BlankRow();
}

// A zero-length row gets no arena storage. Text is copied into the arena, so the caller may free
// its buffer afterwards, as loading does with its mappings. One row per line makes `rowLength`
// equal `lineLengthOrBack`.
void CPfxEditDoc::AppendRow(int index, const char* text, int length, uint32_t flags) {
    // Loading appends at the end, where the gap stays: nothing moves.
    OpenRows(index, 1);
    Allocation storage{nullptr, nullptr};
    if (length > 0) {
        storage = ArenaAllocate(length);
        std::memcpy(storage.bytes, text, static_cast<size_t>(length));
    }
    rows[index] = LineRecord{flags, -1, 0, length, length, -1, -1, storage.bytes, storage.block};
}

// Changes the byte length of a head row's line and keeps the old bytes as a prefix. Memory that
// grows from empty or moves is not filled beyond the copied bytes.
void CPfxEditDoc::ResizeLine(int headRow, int n) {
    LineRecord& row = rows[headRow];
    const int b = row.lineLengthOrBack;
    if (n == b) return;
    if (b == 0) {
        const Allocation storage = n > 0 ? ArenaAllocate(n) : Allocation{nullptr, nullptr};
        row.text = storage.bytes;
        row.block = storage.block;
        row.rowLength = row.lineLengthOrBack = n;
        return;
    }
    TextBlock* oldBlock = row.block;
    if (n == 0) {
        row.rowLength = row.lineLengthOrBack = 0;
        row.text = nullptr;
        row.block = nullptr;
        ArenaRelease(oldBlock, b);
        return;
    }
    // Only the newest allocation in its block can change size in place. For example, with b = 10,
    // n = 14 and 6 bytes free: 6 + 10 >= 14, so `free` drops to 2 and `nextFree` moves up 4.
    const bool endsBlock = row.text + b == oldBlock->nextFree;
    if (endsBlock && static_cast<int64_t>(oldBlock->free) + b >= n) {
        oldBlock->free += static_cast<uint32_t>(b - n);
        oldBlock->nextFree -= b - n;
        row.rowLength = row.lineLengthOrBack = n;
        return;
    }
    if (n < b) {
        row.rowLength = row.lineLengthOrBack = n;
        // When shrinking elsewhere, only the tail b - n bytes are handed back to the block.
        ArenaRelease(oldBlock, b - n);
        return;
    }
    const Allocation storage = ArenaAllocate(n);
    std::memcpy(storage.bytes, row.text, static_cast<size_t>(b));
    row.text = storage.bytes;
    row.block = storage.block;
    row.rowLength = row.lineLengthOrBack = n;
    ArenaRelease(oldBlock, b);
}

void CPfxEditDoc::ReplaceRows(const LineRecord* newRows, int first, int oldCount, int newCount,
                              TextPos& pos) {
    // Map pos (an offset from the text of new row pos.line) onto the row that shows the byte.
    int row = pos.line;
    int offset = pos.offset;
    // The test is `>`, so an offset equal to a row's length stays at the end of that row. For
    // example, new rows of lengths 5 and 5 with offset 7 give offset 2 on row first + 1. The last
    // new row takes any excess.
    while (row + 1 < newCount && offset > newRows[row].rowLength) {
        offset -= newRows[row].rowLength;
        ++row;
    }
    pos = TextPos{offset, first + row};

    // Each branch leaves the gap right after the new rows, which RenumberLines relies on.
    if (newCount > oldCount) {
        OpenRows(first + oldCount, newCount - oldCount);
    } else if (newCount < oldCount) {
        RemoveRows(first + newCount, oldCount - newCount);
    } else {
        rows.MoveGap(first + newCount);
    }
    for (int i = 0; i < newCount; ++i) rows.Put(first + i, newRows[i]);
    // The last row of the table never carries a line break.
    if (newCount > 0 && first + newCount == rowCount) {
        rows[rowCount - 1].flags &= ~kRowLineBreak;
    }
}

void CPfxEditDoc::RenumberLines(int fromRow, int firstNumber) {
    if (wrapMode == 0) {
        // Without wrapping, each row is one line.
        lineCount = rowCount;
        return;
    }
    fromRow = std::max(fromRow, 0);
    // Edits leave the gap right after the rows they wrote, so only those are numbered here.
    if (rows.GapAt() < fromRow) rows.MoveGap(fromRow);
    int number = firstNumber;
    int r = fromRow;
    for (; r < rows.GapAt(); ++r) {
        if ((rows[r].flags & kRowContinuation) == 0) rows.SetLineNumber(r, number++);
    }
    while (r < rowCount && (rows[r].flags & kRowContinuation) != 0) ++r;
    if (r < rowCount) rows.ShiftNumbersAfterGap(number - rows.LineNumber(r));
    lineCount = rowCount > 0 ? LineNumberOf(HeadRowOf(rowCount - 1)) + 1 : 1;
}

// Each step reads the line at the gap, counts its old continuation rows, and splices them for the
// rows the layout produced.
void CPfxEditDoc::RelayoutAllLines(
    const std::function<void(const LineRecord& head, std::vector<LineRecord>& out)>& layout,
    const std::function<void(int k)>& progress) {
    // New rows collect before the gap, the old ones wait after it.
    rows.MoveGap(0);
    rows.ForgetNumberShift();  // every number is set again below
    std::vector<LineRecord> laidOut;
    int k = 0;
    while (rows.GapAt() < rows.Count()) {
        const int at = rows.GapAt();
        int oldRows = 1;
        while (at + oldRows < rows.Count() && (rows[at + oldRows].flags & kRowContinuation) != 0) {
            ++oldRows;
        }
        progress(k);
        LineRecord head = rows[at];
        head.lineNumber = k++;
        laidOut.clear();
        layout(head, laidOut);
        const int newRows = static_cast<int>(laidOut.size());
        rows.Splice(at, oldRows, newRows);
        for (int i = 0; i < newRows; ++i) rows[at + i] = laidOut[i];
    }
    SyncRowCounts();
    // The last row never ends in a line break.
    if (rowCount > 0) rows[rowCount - 1].flags &= ~kRowLineBreak;
    lineCount = k;
}

void CPfxEditDoc::FreeAllRows() {
    while (textBlocks != nullptr) FreeBlock(textBlocks);
    rows.Free();
    SyncRowCounts();
    // Bumping the counter marks any kept measurement stale.
    ++completedEdits;
}
