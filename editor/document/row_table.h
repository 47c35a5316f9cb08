// RowTable: the document's display rows in one page-memory array with the spare rows at a gap.
#pragma once

#include <cstddef>

#include "editor/document/text_types.h"

// Rows [0, GapAt()) sit at the front of the array and rows [GapAt(), Count()) after the spare
// rows, so opening or removing rows moves only the rows between the old and the new gap
// position. Indexing hides the gap; loops over many rows use ForEachRun, which hands out the
// (at most two) contiguous runs.
//
// Line numbers of head rows after the gap are stored minus a pending shift that applies to all
// of them, so a line break shifts every later number at once; the shift is folded into rows as
// the gap passes them. The stored `lineNumber` field is therefore only true before the gap:
// read and write numbers through LineNumber and SetLineNumber (or Put).
class RowTable {
public:
    RowTable() = default;
    ~RowTable();
    RowTable(const RowTable&) = delete;
    RowTable& operator=(const RowTable&) = delete;

    LineRecord& operator[](int i) { return m_data[Slot(i)]; }
    const LineRecord& operator[](int i) const { return m_data[Slot(i)]; }

    int Count() const { return m_count; }
    int Spare() const { return m_gapSize; }
    int GapAt() const { return m_gapAt; }

    // The logical line number of head row i while wrapping (-1 for continuation rows and when
    // numbers are not kept); SetLineNumber ignores continuation rows.
    int LineNumber(int i) const;
    void SetLineNumber(int i, int number);
    // Stores a whole record at i; its lineNumber is taken as the true number.
    void Put(int i, const LineRecord& record);
    // Adds delta to the numbers of all head rows from GapAt() on, in constant time.
    void ShiftNumbersAfterGap(int delta) { m_numberShift += delta; }
    // Drops the pending shift without folding it (numbers are no longer kept).
    void ForgetNumberShift() { m_numberShift = 0; }

    // Makes n uninitialised rows at index (growing when the spare rows do not suffice) and
    // leaves the gap right after them.
    void Open(int index, int n);
    // Removes rows [index, index + n) into the gap, which is left at index; may shrink.
    void Remove(int index, int n);
    // With the gap at index: drops the `removed` rows after it and opens `added` rows in their
    // place (left uninitialised), growing only when the spare rows do not suffice.
    void Splice(int index, int removed, int added);
    // Places the gap before row index; costs the number of rows it passes.
    void MoveGap(int index);
    // Ensures at least n spare rows (the gap's rows) without moving the gap.
    void ReserveSpare(int n);
    void Free();

    // Calls f(LineRecord* run, int firstIndex, int length) for the contiguous runs that make up
    // rows [first, end), in order; out-of-range bounds are clamped.
    template <typename F>
    void ForEachRun(int first, int end, F&& f) {
        if (first < 0) first = 0;
        if (end > m_count) end = m_count;
        if (first >= end) return;
        if (first < m_gapAt) {
            const int stop = end < m_gapAt ? end : m_gapAt;
            f(m_data + first, first, stop - first);
            first = stop;
        }
        if (first < end) f(m_data + first + m_gapSize, first, end - first);
    }

    // Bytes of page memory the table holds (rows and spare rows).
    size_t Bytes() const { return static_cast<size_t>(m_count + m_gapSize) * sizeof(LineRecord); }

private:
    int Slot(int i) const { return i < m_gapAt ? i : i + m_gapSize; }
    // Rows added to the spare rows when the table must grow, and the most spare rows kept
    // after a removal: small while the gap is at the end (loading appends there and growing
    // costs a remap), a share of the table otherwise, because growing then also moves every
    // row after the gap.
    int GrowStep() const;
    int ShrinkAbove() const;
    void Reallocate(int capacity);

    LineRecord* m_data = nullptr;
    int m_count = 0;
    int m_gapAt = 0;
    int m_gapSize = 0;
    int m_numberShift = 0;
};
