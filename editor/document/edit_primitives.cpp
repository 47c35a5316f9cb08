// The two editing primitives every change goes through: InsertText and DeleteText.
#include <algorithm>
#include <cstring>

#include "editor/document/editor_events.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/document/pfx_edit_view_base.h"
#include "editor/document/text_scan.h"

namespace {

// Splits at CR LF pairs only: a lone CR or LF is an ordinary byte of its line.
std::vector<std::string_view> SplitAtCrLf(const char* text, int length) {
    std::vector<std::string_view> segments;
    // Counted first: growing a vector of millions of lines would copy it again and again.
    segments.reserve(static_cast<size_t>(CountCrLf(text, length)) + 1);
    // Each segment views the caller's bytes, so the text must outlive the vector; "ab\r\ncd" gives
    // "ab" and "cd".
    int start = 0;
    // A CR in the last byte has no LF after it and stays part of the final segment.
    for (int i = 0; i + 1 < length; ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n') {
            segments.emplace_back(text + start, static_cast<size_t>(i - start));
            start = i + 2;
            // Steps over the LF so the pair is consumed as one break.
            ++i;
        }
    }
    // The last segment is always added, even when empty: "ab\r\n" gives "ab" and "".
    segments.emplace_back(text + start, static_cast<size_t>(length - start));
    return segments;
}

void PutBytes(char* target, const char* bytes, int length) {
    // Skips the copy for zero or negative lengths, so an empty part with a null data pointer never
    // reaches memcpy.
    if (length > 0) std::memcpy(target, bytes, static_cast<size_t>(length));
}

int Length(std::string_view part) {
    return static_cast<int>(part.size());
}

// Holds compaction off while a line's rows still point where its bytes were before an edit:
// compaction would re-point them from lengths the edit has already changed.
class CompactionHold {
public:
    // A counter rather than a flag, so holds nest with the manual increments in DeleteText.
    explicit CompactionHold(CPfxEditDoc& doc) : m_doc(doc) { ++m_doc.suspendCompaction; }
    ~CompactionHold() { --m_doc.suspendCompaction; }
    CompactionHold(const CompactionHold&) = delete;
    CompactionHold& operator=(const CompactionHold&) = delete;

private:
    CPfxEditDoc& m_doc;
};

}  // namespace

void CPfxEditDoc::InsertSingleLine(TextPos head, const char* text, int length, TextPos& end) {
    const int h = head.line;
    const int e = head.offset;
    const int oldLength = rows[h].lineLengthOrBack;
    ResizeLine(h, oldLength + length);
    char* bytes = rows[h].text;
    // The pointer is read after ResizeLine because the line may have moved; memmove because the
    // gap and tail overlap.
    std::memmove(bytes + e + length, bytes + e, static_cast<size_t>(oldLength - e));
    PutBytes(bytes + e, text, length);
    end = TextPos{e + length, 0};
}

// Splits the head line around the offset: "abcd" at 2 with parts "X", "Y", "Z" gives "abX", "Y",
// "Zcd", end (1, 2), and the old line's rows are emptied for the caller to remove.
void CPfxEditDoc::InsertLines(TextPos head, const std::vector<std::string_view>& parts,
                              TextPos& end) {
    const int lines = static_cast<int>(parts.size());
    const int h = head.line;
    const int e = head.offset;
    const uint32_t oldFlags = rows[h].flags;
    // Everything that can run out of memory happens before the first byte changes.
    int64_t bytes = rows[h].lineLengthOrBack;
    for (std::string_view part : parts) bytes += Length(part);
    ArenaReserve(bytes);
    OpenRows(h, lines);
    InitBlankRows(h, lines);
    const int old = h + lines;  // the old line now follows the blank rows
    const int oldLength = rows[old].lineLengthOrBack;

    ResizeLine(h, e + Length(parts[0]));
    PutBytes(rows[h].text, rows[old].text, e);
    PutBytes(rows[h].text + e, parts[0].data(), Length(parts[0]));
    for (int i = 1; i + 1 < lines; ++i) {
        ResizeLine(h + i, Length(parts[i]));
        PutBytes(rows[h + i].text, parts[i].data(), Length(parts[i]));
    }
    const int last = h + lines - 1;
    const std::string_view tail = parts[lines - 1];
    ResizeLine(last, Length(tail) + oldLength - e);
    PutBytes(rows[last].text, tail.data(), Length(tail));
    PutBytes(rows[last].text + Length(tail), rows[old].text + e, oldLength - e);
    ResizeLine(old, 0);
    // A bookmark and the lexical state stay with the first line.
    rows[h].flags = (oldFlags & ~kRowContinuation) | kRowLineBreak;
    // End is still an offset within a line index among the new lines; ReplaceLineRows turns it
    // into a row.
    end = TextPos{Length(tail), lines - 1};
}

void CPfxEditDoc::InsertText(TextPos& pos, const char* text, int length, CPfxEditViewBase* view) {
    if (text == nullptr || length <= 0) return;
    InsertLineParts(pos, SplitAtCrLf(text, length), view);
}

void CPfxEditDoc::InsertLineParts(TextPos& pos, const std::vector<std::string_view>& parts,
                                  CPfxEditViewBase* view) {
    const int breaks = static_cast<int>(parts.size()) - 1;
    // Each break counts as two bytes, the CR LF it stood for, so a lone empty part returns early
    // while "", "" does not.
    int length = 2 * breaks;
    for (std::string_view part : parts) length += Length(part);
    if (length <= 0) return;
    const TextPos head = RowToHead(pos);
    const int h = head.line;
    const int oldRows = RowsOfLine(h);
    const int oldNumber = LineNumberOf(h);
    TextPos end;
    int newRows;
    if (breaks == 0) {
        {
            const CompactionHold hold(*this);
            const OldLineRows old = RowsBeforeEdit(h, oldRows);
            InsertSingleLine(head, parts[0].data(), length, end);
            // Runs inside the hold because the line's rows still point at the bytes from before
            // the insert.
            newRows = LayOutEditedLine(h, oldRows, old, head.offset, length, end);
        }
        CompactWhenWorthIt();
    } else {
        InsertLines(head, parts, end);
        // The breaks + 1 new lines plus the emptied old line's rows are replaced by the layout of
        // the new lines.
        newRows = ReplaceLineRows(h, breaks + 1 + oldRows, breaks + 1, end);
        RenumberLines(h, oldNumber);
    }
    ++completedEdits;
    lastEditEnd = end;
    if (view != nullptr) {
        // Rows are repainted in place only when one line kept its row count; otherwise everything
        // from h down is refreshed.
        if (breaks == 0 && newRows == oldRows) {
            view->UpdateViews(kHintRowsInPlace, h, h + newRows - 1);
        } else {
            view->UpdateViews(kHintRowsFrom, h, -1);
        }
        view->MoveCaretAfterEdit(end, breaks == 0 ? parts[0].data() : nullptr, length);
    }
    // Breaks count as lineEndWidth in textLength: with width 1, three breaks and 10 bytes
    // inserted, the length grows by 7.
    NoteChange(length - static_cast<int64_t>(breaks) * (2 - lineEndWidth));
    pos = end;
}

void CPfxEditDoc::DeleteText(TextPos& start, TextPos end, CPfxEditViewBase* view) {
    const TextPos first = RowToHead(start);
    const TextPos last = RowToHead(end);
    const int h1 = first.line;
    const int e1 = first.offset;
    const int e2 = last.offset;
    const int oldRows = RowsOfLine(h1);
    int64_t removed;
    TextPos point{e1, 0};
    int newRows;
    const bool sameLine = first.line == last.line;
    if (sameLine) {
        {
            const CompactionHold hold(*this);
            const OldLineRows old = RowsBeforeEdit(h1, oldRows);
            const int length = rows[h1].lineLengthOrBack;
            char* bytes = rows[h1].text;
            // Removes bytes e1 to e2 by sliding the tail left before the line shrinks.
            if (e2 > e1) std::memmove(bytes + e1, bytes + e2, static_cast<size_t>(length - e2));
            ResizeLine(h1, length - (e2 - e1));
            removed = e2 - e1;
            newRows = LayOutEditedLine(h1, oldRows, old, e1, -(e2 - e1), point);
        }
        CompactWhenWorthIt();
    } else {
        const int h2 = last.line;
        const int oldNumber = LineNumberOf(h1);
        const int firstLength = rows[h1].lineLengthOrBack;
        const int lastLength = rows[h2].lineLengthOrBack;
        // The first line keeps its bytes up to e1 and takes the last line's bytes after e2.
        ResizeLine(h1, e1 + lastLength - e2);
        PutBytes(rows[h1].text + e1, rows[h2].text + e2, lastLength - e2);
        int64_t sum = firstLength;
        // The removed lines' rows go below; compaction waits until then instead of walking
        // the table for rows that are about to disappear.
        ++suspendCompaction;
        for (int r = NextHeadRow(h1); r >= 0 && r <= h2; r = NextHeadRow(r)) {
            sum += rows[r].lineLengthOrBack + lineEndWidth;
            ResizeLine(r, 0);
        }
        const int lastRow = h2 + RowsOfLine(h2) - 1;
        newRows = ReplaceLineRows(h1, lastRow - h1 + 1, 1, point);
        --suspendCompaction;
        CompactWhenWorthIt();
        RenumberLines(h1, oldNumber);
        // Worked example with lineEndWidth 2: lines "abc", "de", "fgh" deleted from offset 1 of
        // the first to offset 2 of the third leave "ah"; sum is 3 + 4 + 5 = 12, so removed is 10,
        // the length of "bc\r\nde\r\nfg".
        removed = sum - rows[h1].lineLengthOrBack;
    }
    ++completedEdits;
    lastEditEnd = point;
    if (view != nullptr) {
        if (sameLine && newRows == oldRows) {
            view->UpdateViews(kHintRowsInPlace, h1, h1 + newRows - 1);
        } else {
            view->UpdateViews(kHintRowsFrom, h1, -1);
        }
        view->MoveCaretAfterEdit(point, nullptr, 0);
    }
    NoteChange(-removed);
    start = point;
}

void CPfxEditDoc::NoteChange(int64_t delta) {
    // Every edit updates the length, raises a text-changed event and marks the document modified.
    textLength += delta;
    RaiseEvent(EditorEvent{kEventTextChanged, {}, 0}, nullptr);
    SetModifiedFlag(true);
}

bool CPfxEditDoc::RaiseEvent(const EditorEvent& event, int* result) {
    // Without a sink nothing is raised and false is returned; result is passed through untouched.
    if (eventSink == nullptr) return false;
    return eventSink->RaiseEvent(hostWindowId, hostUnitId, event, result);
}
