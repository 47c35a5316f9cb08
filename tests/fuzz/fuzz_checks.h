// Checks shared by the fuzz targets: line-table invariants and a failure that shows the case.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/document/pfx_edit_doc.h"

namespace fuzz {

// Stops the run with a message; libFuzzer (or the replay driver) then reports the input.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void Check(bool condition, const std::string& what) {
    if (!condition) Fail(what);
}

// The first broken line-table invariant, or "" when the table is sound: at least one row;
// logical lines are a head row plus contiguous continuation rows whose back distances count
// up from 1 and whose text continues the previous row's; only a line's last row carries the
// break bit, the table's last row never; head lengths add up; non-empty lines have storage;
// lineCount is the number of head rows.
inline std::string TableProblem(const CPfxEditDoc& doc) {
    if (doc.rowCount < 1) return "no rows";
    if (doc.rows[0].flags & kRowContinuation) return "row 0 is a continuation row";
    int heads = 0;
    int r = 0;
    while (r < doc.rowCount) {
        const LineRecord& head = doc.rows[r];
        ++heads;
        int last = r;
        int64_t sum = head.rowLength;
        while (last + 1 < doc.rowCount && (doc.rows[last + 1].flags & kRowContinuation)) {
            const LineRecord& prev = doc.rows[last];
            const LineRecord& cont = doc.rows[last + 1];
            ++last;
            if (cont.lineLengthOrBack != last - r) {
                return "row " + std::to_string(last) + " points back " +
                       std::to_string(cont.lineLengthOrBack) + " rows, head is " +
                       std::to_string(last - r) + " back";
            }
            if (prev.flags & kRowLineBreak) {
                return "row " + std::to_string(last - 1) + " breaks inside its line";
            }
            if (cont.rowLength > 0 && cont.text != prev.text + prev.rowLength) {
                return "row " + std::to_string(last) + " text does not continue its line";
            }
            sum += cont.rowLength;
        }
        for (int c = r; c <= last; ++c) {
            if (doc.rows[c].rowLength < 0) return "row " + std::to_string(c) + " negative length";
        }
        const bool breaks = (doc.rows[last].flags & kRowLineBreak) != 0;
        const bool lastOfTable = last == doc.rowCount - 1;
        if (breaks == lastOfTable) {
            return "row " + std::to_string(last) + " has a wrong break bit";
        }
        if (head.lineLengthOrBack != sum) {
            return "head row " + std::to_string(r) + " length " +
                   std::to_string(head.lineLengthOrBack) + " != rows' sum " + std::to_string(sum);
        }
        if (head.lineLengthOrBack > 0 && (head.text == nullptr || head.block == nullptr)) {
            return "head row " + std::to_string(r) + " has no storage";
        }
        r = last + 1;
    }
    if (heads != doc.lineCount) {
        return "lineCount " + std::to_string(doc.lineCount) + " != head rows " +
               std::to_string(heads);
    }
    return "";
}

inline void CheckTable(const CPfxEditDoc& doc, const std::string& when) {
    const std::string problem = TableProblem(doc);
    if (!problem.empty()) Fail(when + ": " + problem);
}

// The logical lines joined with CR LF (the history's own form), from the head rows.
inline std::string JoinedLines(const CPfxEditDoc& doc) {
    std::string text;
    for (int r = 0; r < doc.rowCount; ++r) {
        const LineRecord& row = doc.rows[r];
        if (row.flags & kRowContinuation) continue;
        if (r > 0) text += "\r\n";
        if (row.lineLengthOrBack > 0) text.append(row.text, static_cast<size_t>(row.lineLengthOrBack));
    }
    return text;
}

}  // namespace fuzz
