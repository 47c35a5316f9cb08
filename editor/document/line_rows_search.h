// Searching the rows of one logical line without walking them.
#pragma once

#include <cstdint>

#include "editor/document/row_table.h"
#include "editor/document/text_types.h"

// The last row of the line whose head row is `head` for which `holds(row)` is true, where it
// is true for a first stretch of the line's rows; the head always counts. A line of millions
// of rows (one huge wrapped line) is common enough that this gallops and halves over the
// distance back to the head that every continuation row carries.
template <typename Holds>
int LastRowOfLineWhere(const RowTable& rows, int rowCount, int head, Holds holds) {
    const auto counts = [&](int64_t k) {
        if (head + k >= rowCount) return false;
        const LineRecord& row = rows[static_cast<int>(head + k)];
        return (row.flags & kRowContinuation) != 0 && row.lineLengthOrBack == k && holds(row);
    };
    int64_t inside = 0;  // rows head .. head + inside count
    int64_t step = 1;
    while (counts(inside + step)) {
        inside += step;
        step *= 2;
    }
    for (step /= 2; step > 0; step /= 2) {
        if (counts(inside + step)) inside += step;
    }
    return head + static_cast<int>(inside);
}
