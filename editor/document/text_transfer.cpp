// Measuring and copying the text between two row positions with a chosen line-end style.
#include <algorithm>
#include <cstring>

#include "editor/document/pfx_edit_doc.h"

// Any style other than LF or CR, CR LF included, gives CR LF.
const char* CPfxEditDoc::LineEndBytes(int style) {
    switch (style) {
        case kLineEndLf:
            return "\n";
        case kLineEndCr:
            return "\r";
        default:
            return "\r\n";
    }
}

// Must agree with LineEndBytes: only CR LF is two bytes long.
int CPfxEditDoc::LineEndLength(int style) {
    return style == kLineEndCrLf ? 2 : 1;
}

// Across rows, it sums each row's bytes from the start offset and adds a line end only after rows
// flagged with a line break, so wrap breaks add nothing. Example: rows of 5 and 3 bytes with the
// first flagged, start offset 2, end offset 1 and CR LF give 3 + 2 + 1 = 6.
int CPfxEditDoc::MeasureText(TextPos start, TextPos end, int style) const {
    if (start.line == end.line) return end.offset - start.offset;
    const int lineEnd = LineEndLength(style);
    int64_t total = 0;
    for (int r = start.line; r < end.line; ++r) {
        total += rows[r].rowLength - (r == start.line ? start.offset : 0);
        if ((rows[r].flags & kRowLineBreak) != 0) total += lineEnd;
    }
    return static_cast<int>(total + end.offset);
}

// Writes at most `size` bytes and returns how many were written; the last piece of row text is cut
// short when the buffer runs out.
int CPfxEditDoc::CopyText(TextPos start, TextPos end, char* buffer, int size, int style) const {
    const char* lineEnd = LineEndBytes(style);
    const int lineEndLength = LineEndLength(style);
    int used = 0;
    auto copy = [&](const char* bytes, int n) {
        const int take = std::min(n, size - used);
        if (take > 0) std::memcpy(buffer + used, bytes, static_cast<size_t>(take));
        used += take > 0 ? take : 0;
    };
    // The loop also stops as soon as the buffer is full.
    for (int r = start.line; r <= end.line && used < size; ++r) {
        const int from = r == start.line ? start.offset : 0;
        const int to = r == end.line ? end.offset : rows[r].rowLength;
        if (to > from) copy(rows[r].text + from, to - from);
        const bool breakFollows = r < end.line && (rows[r].flags & kRowLineBreak) != 0;
        if (!breakFollows) continue;
        // A line break that does not fit whole ends the copy: half a CR LF is no text.
        if (used + lineEndLength > size) break;
        copy(lineEnd, lineEndLength);
    }
    return used;
}
