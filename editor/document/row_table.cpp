// RowTable: gap movement with line-number folding, growth and shrinking of the spare rows.
#include "editor/document/row_table.h"

#include <algorithm>
#include <cstring>

#include "platform/file_mapping.h"

namespace {
// These feed GrowStep and ShrinkAbove. With the gap inside a 64000-row table, growth adds
// max(2048, 4000) = 4000 spare rows, and a removal shrinks once the spare rows exceed max(2560,
// 4000 * 5 / 4) = 5000.
constexpr int kGrowRows = 2048;     // spare rows added when the table grows at its end
constexpr int kShrinkAbove = 2560;  // spare rows above which a table with its gap at the end shrinks

bool IsHead(const LineRecord& row) {
    return (row.flags & kRowContinuation) == 0;
}

void MoveRows(LineRecord* to, const LineRecord* from, int n) {
    if (n > 0) std::memmove(to, from, static_cast<size_t>(n) * sizeof(LineRecord));
}
}  // namespace

RowTable::~RowTable() {
    Free();
}

// Rows after the gap store their number minus the pending shift, so a stored 10 with a shift of 2
// reads as 12. Continuation rows give -1 whatever their field holds.
int RowTable::LineNumber(int i) const {
    const LineRecord& row = (*this)[i];
    if (!IsHead(row)) return -1;
    return i < m_gapAt ? row.lineNumber : row.lineNumber + m_numberShift;
}

void RowTable::SetLineNumber(int i, int number) {
    LineRecord& row = (*this)[i];
    if (!IsHead(row)) return;
    row.lineNumber = i < m_gapAt ? number : number - m_numberShift;
}

void RowTable::Put(int i, const LineRecord& record) {
    LineRecord& row = (*this)[i];
    row = record;
    if (i >= m_gapAt && IsHead(record)) row.lineNumber = record.lineNumber - m_numberShift;
}

int RowTable::GrowStep() const {
    return m_gapAt == m_count ? kGrowRows : std::max(kGrowRows, m_count / 16);
}

int RowTable::ShrinkAbove() const {
    return m_gapAt == m_count ? kShrinkAbove : std::max(kShrinkAbove, m_count / 16 * 5 / 4);
}

// The rows after the gap always move so that they end flush with the new capacity. For example, 10
// rows with the gap at 4, 6 spare rows and capacity 12 give a gap of 2, and the 6 tail rows move
// from slot 10 to slot 6. When shrinking, the move must come first because the tail sits in pages
// about to go. When growing, the move must come last because its target exists only after the
// remap.
void RowTable::Reallocate(int capacity) {
    const int oldCapacity = m_count + m_gapSize;
    const int tail = m_count - m_gapAt;
    const int newGap = capacity - m_count;
    const size_t oldBytes = static_cast<size_t>(oldCapacity) * sizeof(LineRecord);
    const size_t newBytes = static_cast<size_t>(capacity) * sizeof(LineRecord);
    if (capacity < oldCapacity) {
        // Shrinking: the rows after the gap come down before the pages go.
        MoveRows(m_data + m_gapAt + newGap, m_data + m_gapAt + m_gapSize, tail);
        m_data = static_cast<LineRecord*>(platform::PageReallocate(m_data, oldBytes, newBytes));
    } else {
        m_data = static_cast<LineRecord*>(platform::PageReallocate(m_data, oldBytes, newBytes));
        MoveRows(m_data + m_gapAt + newGap, m_data + m_gapAt + m_gapSize, tail);
    }
    m_gapSize = newGap;
}

// Adding GrowStep on top of the request keeps a run of small openings from remapping each time.
void RowTable::ReserveSpare(int n) {
    if (m_gapSize < n) Reallocate(m_count + n + GrowStep());
}

void RowTable::MoveGap(int index) {
    index = std::clamp(index, 0, m_count);
    if (index > m_gapAt) {
        // Rows [m_gapAt, index) move from after the gap to before it.
        const int n = index - m_gapAt;
        LineRecord* to = m_data + m_gapAt;
        // These rows leave the shifted region, so the pending shift is folded into their stored
        // numbers. Only head rows carry numbers.
        MoveRows(to, to + m_gapSize, n);
        if (m_numberShift != 0) {
            for (int k = 0; k < n; ++k) {
                if (IsHead(to[k])) to[k].lineNumber += m_numberShift;
            }
        }
    } else if (index < m_gapAt) {
        const int n = m_gapAt - index;
        LineRecord* to = m_data + index + m_gapSize;
        // Rows passing behind the gap join the shifted region, so their stored numbers drop by the
        // shift, which keeps LineNumber unchanged for them.
        MoveRows(to, m_data + index, n);
        if (m_numberShift != 0) {
            for (int k = 0; k < n; ++k) {
                if (IsHead(to[k])) to[k].lineNumber -= m_numberShift;
            }
        }
    }
    m_gapAt = index;
    if (m_gapAt == m_count) m_numberShift = 0;  // no row carries the shift any more
}

void RowTable::Open(int index, int n) {
    if (n <= 0) return;
    // The gap moves first and ReserveSpare leaves it in place, so the new rows are the first n
    // slots of the gap.
    MoveGap(index);
    ReserveSpare(n);
    m_gapAt += n;
    m_gapSize -= n;
    m_count += n;
}

void RowTable::Remove(int index, int n) {
    if (n <= 0) return;
    // After the move, rows [index, index + n) sit right behind the spare slots, so widening the
    // gap swallows them without copying.
    MoveGap(index);
    m_gapSize += n;
    m_count -= n;
    if (m_gapAt == m_count) m_numberShift = 0;
    if (m_gapSize > ShrinkAbove()) Reallocate(m_count + GrowStep());
}

void RowTable::Splice(int index, int removed, int added) {
    MoveGap(index);
    // Removing before reserving lets the freed slots count as spare. With no spare rows, removing
    // 3 and adding 5 still reallocates, but adding 3 does not.
    removed = std::clamp(removed, 0, m_count - m_gapAt);
    m_gapSize += removed;
    m_count -= removed;
    ReserveSpare(added);
    m_gapAt += added;
    m_gapSize -= added;
    m_count += added;
    if (m_gapAt == m_count) m_numberShift = 0;
    if (m_gapSize > ShrinkAbove()) Reallocate(m_count + GrowStep());
}

void RowTable::Free() {
    platform::PageFree(m_data, Bytes());
    m_data = nullptr;
    m_count = m_gapAt = m_gapSize = m_numberShift = 0;
}
