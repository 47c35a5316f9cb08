// The line table: opening and removing rows with spare-row growth, appending and replacing rows.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/document/pfx_edit_doc.h"
#include "platform/file_mapping.h"

namespace {
constexpr int kGrowRows = 2048;     // spare rows added when the table grows
constexpr int kShrinkAbove = 2560;  // spare rows above which the table shrinks back

LineRecord BlankRow() {
    return LineRecord{kRowLineBreak, -1, 0, 0, 0, -1, -1, nullptr, nullptr};
}
}  // namespace

size_t CPfxEditDoc::RowTableBytes(int rowsWithSpare) const {
    return static_cast<size_t>(rowsWithSpare) * sizeof(LineRecord);
}

// The table lives in page memory, so growing a large table remaps instead of copying.
void CPfxEditDoc::ReallocateRowTable(int capacity) {
    rows = static_cast<LineRecord*>(platform::PageReallocate(
        rows, RowTableBytes(rowCount + spareRows), RowTableBytes(capacity)));
    spareRows = capacity - rowCount;
}

void CPfxEditDoc::OpenRows(int index, int n) {
    if (n <= 0) return;
    if (spareRows < n) ReallocateRowTable(rowCount + n + kGrowRows);
    std::memmove(rows + index + n, rows + index,
                 static_cast<size_t>(rowCount - index) * sizeof(LineRecord));
    rowCount += n;
    spareRows -= n;
}

void CPfxEditDoc::RemoveRows(int index, int n) {
    if (n <= 0) return;
    std::memmove(rows + index, rows + index + n,
                 static_cast<size_t>(rowCount - index - n) * sizeof(LineRecord));
    rowCount -= n;
    spareRows += n;
    if (spareRows > kShrinkAbove) ReallocateRowTable(rowCount + kGrowRows);
}

void CPfxEditDoc::InitBlankRows(int first, int n) {
    std::fill(rows + first, rows + first + n, BlankRow());
}

void CPfxEditDoc::AppendRow(int index, const char* text, int length, uint32_t flags) {
    if (index == rowCount && spareRows > 0) {
        // Loading appends at the end: nothing to move.
        ++rowCount;
        --spareRows;
    } else {
        OpenRows(index, 1);
    }
    Allocation storage{nullptr, nullptr};
    if (length > 0) {
        storage = ArenaAllocate(length);
        std::memcpy(storage.bytes, text, static_cast<size_t>(length));
    }
    rows[index] = LineRecord{flags, -1, 0, length, length, -1, -1, storage.bytes, storage.block};
}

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
    const bool endsBlock = row.text + b == oldBlock->nextFree;
    if (endsBlock && static_cast<int64_t>(oldBlock->free) + b >= n) {
        oldBlock->free += static_cast<uint32_t>(b - n);
        oldBlock->nextFree -= b - n;
        row.rowLength = row.lineLengthOrBack = n;
        return;
    }
    if (n < b) {
        row.rowLength = row.lineLengthOrBack = n;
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
    while (row + 1 < newCount && offset > newRows[row].rowLength) {
        offset -= newRows[row].rowLength;
        ++row;
    }
    pos = TextPos{offset, first + row};

    if (newCount > oldCount) {
        OpenRows(first + oldCount, newCount - oldCount);
    } else if (newCount < oldCount) {
        RemoveRows(first + newCount, oldCount - newCount);
    }
    std::copy(newRows, newRows + newCount, rows + first);
    if (newCount > 0 && first + newCount == rowCount) {
        rows[rowCount - 1].flags &= ~kRowLineBreak;
    }
}

void CPfxEditDoc::RenumberLines(int fromRow, int firstNumber) {
    if (wrapMode == 0) {
        lineCount = rowCount;
        return;
    }
    int number = firstNumber;
    for (int r = std::max(fromRow, 0); r < rowCount; ++r) {
        if ((rows[r].flags & kRowContinuation) == 0) rows[r].lineNumber = number++;
    }
    lineCount = number;
}

void CPfxEditDoc::FreeAllRows() {
    while (textBlocks != nullptr) FreeBlock(textBlocks);
    platform::PageFree(rows, RowTableBytes(rowCount + spareRows));
    rows = nullptr;
    rowCount = 0;
    spareRows = 0;
}
