// Conversions between logical lines and display rows, and absolute character indexes.
#include <algorithm>

#include "editor/document/line_rows_search.h"
#include "editor/document/pfx_edit_doc.h"

TextPos CPfxEditDoc::LogicalToRow(TextPos logical) const {
    if (!IsValidLine(logical.line) || rowCount == 0) return TextPos{0, 0};
    if (wrapMode == 0) return logical;
    // Head rows carry consecutive line numbers and a line never has fewer rows than one,
    // so the wanted head row is at or after row `line`.
    int lo = logical.line;
    int hi = rowCount - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int head = HeadRowOf(mid);
        const int number = LineNumberOf(head);
        if (logical.line < number) {
            hi = mid - 1;
        } else if (logical.line > number) {
            lo = mid + 1;
        } else {
            return HeadToRow(TextPos{logical.offset, head});
        }
    }
    return TextPos{0, 0};
}

TextPos CPfxEditDoc::HeadToRow(TextPos head) const {
    const int h = head.line;
    if (head.offset <= rows[h].rowLength) return head;
    // A line's rows show consecutive stretches of its text: the row showing an offset is the
    // last one that starts before it.
    const char* lineText = rows[h].text;
    const int last = LastRowOfLineWhere(rows, rowCount, h, [&](const LineRecord& row) {
        return row.text - lineText < head.offset;
    });
    return TextPos{head.offset - static_cast<int>(rows[last].text - lineText), last};
}

TextPos CPfxEditDoc::RowToHead(TextPos pos) const {
    const LineRecord& record = rows[pos.line];
    if ((record.flags & kRowContinuation) == 0) return pos;
    const int head = pos.line - record.lineLengthOrBack;
    return TextPos{pos.offset + static_cast<int32_t>(record.text - rows[head].text), head};
}

TextPos CPfxEditDoc::RowToLogical(TextPos pos) const {
    TextPos head = RowToHead(pos);
    if (wrapMode != 0) head.line = LineNumberOf(head.line);
    return head;
}

TextPos CPfxEditDoc::NormalizeLogical(TextPos logical) const {
    const int line = ClampLine(logical.line);
    return LogicalToRow(TextPos{ClampOffset(line, logical.offset), line});
}

int CPfxEditDoc::PosToIndex(TextPos pos) const {
    if (pos.line < 0 || pos.line >= rowCount || pos.offset < 0 ||
        pos.offset > rows[pos.line].rowLength) {
        return 0;
    }
    int64_t index = pos.offset;
    for (int r = 0; r < pos.line; ++r) {
        index += rows[r].rowLength + ((rows[r].flags & kRowLineBreak) != 0 ? 1 : 0);
    }
    return static_cast<int>(index);
}

TextPos CPfxEditDoc::IndexToPos(int index) const {
    int64_t remainder = index;
    for (int r = 0; r < rowCount; ++r) {
        remainder -= rows[r].rowLength;
        if (remainder <= 0) return TextPos{static_cast<int32_t>(rows[r].rowLength + remainder), r};
        if ((rows[r].flags & kRowLineBreak) != 0) remainder -= 1;
    }
    const int last = std::max(rowCount - 1, 0);
    return TextPos{rowCount > 0 ? rows[last].rowLength : 0, last};
}
