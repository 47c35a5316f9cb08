// Editing through the view: the undo-recording primitives and the typing and deleting commands.
#include <algorithm>
#include <string>

#include "editor/document/edit_info.h"
#include "editor/document/text_scan.h"
#include "editor/view/pfx_edit_view.h"

namespace {
bool PosLess(TextPos a, TextPos b) {
    return a.line < b.line || (a.line == b.line && a.offset < b.offset);
}
}  // namespace

// A null text or a non-positive length changes nothing. The start is turned into head-relative
// form before the insertion, because inserting can rewrap rows and move the row-relative form. The
// undo record is reserved before the text changes.
void CPfxEditView::InsertWithUndo(TextPos& pos, const char* text, int length, bool updateView) {
    if (text == nullptr || length <= 0) return;
    const TextPos start = m_pDoc->RowToHead(pos);
    m_pDoc->ReserveRecord();
    // A snapshot of the edit counter, so the failure path can tell whether the text changed.
    const uint64_t edits = m_pDoc->completedEdits;
    try {
        m_pDoc->InsertText(pos, text, length, updateView ? this : nullptr);
    } catch (...) {
        // Out of memory: the text either did not change, or changed and only telling the views
        // failed; then it must still be undoable.
        if (m_pDoc->completedEdits != edits) m_pDoc->RecordInsertion(start, m_pDoc->lastEditEnd);
        ClampCaret();
        throw;
    }
    // Records from the head-relative start to pos as InsertText leaves it; the failure path
    // records to lastEditEnd instead.
    m_pDoc->RecordInsertion(start, pos);
}

// Unlike insertion, the deletion is recorded before the text is removed. Ends given in either
// order are swapped, so the caller's start ends up as the lower end. Equal ends do nothing.
void CPfxEditView::DeleteWithUndo(TextPos& start, TextPos end, bool updateView) {
    if (start == end) return;
    if (PosLess(end, start)) std::swap(start, end);
    m_pDoc->RecordDeletion(start, end);
    const uint64_t edits = m_pDoc->completedEdits;
    try {
        m_pDoc->DeleteText(start, end, updateView ? this : nullptr);
    } catch (...) {
        // A deletion that never happened must not stay in the history.
        if (m_pDoc->completedEdits == edits) m_pDoc->ForgetLastRecord();
        ClampCaret();
        throw;
    }
}

// Deletes the range, then inserts at the start DeleteWithUndo leaves. Equal ends make it a pure
// insertion; null text or zero length makes it a pure deletion.
void CPfxEditView::ReplaceWithUndo(TextPos& start, TextPos end, const char* text, int length,
                                   bool updateView) {
    if (PosLess(end, start)) std::swap(start, end);
    if (!(start == end)) DeleteWithUndo(start, end, updateView);
    if (text != nullptr && length > 0) InsertWithUndo(start, text, length, updateView);
}

// Turns a line and offset given from outside the view into a valid view position: normalized
// first, then snapped to a character start.
TextPos CPfxEditView::HostPosition(int line, int offset) const {
    return SnapToChar(m_pDoc->NormalizeLogical(TextPos{offset, line}));
}

TextRange CPfxEditView::HostRange(int startLine, int startOffset, int endLine,
                                  int endOffset) const {
    // startLine 0 with endLine -1 means the whole text, whatever the two offsets are.
    if (startLine == 0 && endLine == -1) return TextRange{TextPos{0, 0}, DocumentEnd()};
    return TextRange{HostPosition(startLine, startOffset), HostPosition(endLine, endOffset)};
}

// Clamps the row, and the offset into 0..rowLength, before snapping. For example, offset -3
// becomes 0, and offset 50 on a 20-byte row becomes 20 before snapping.
TextPos CPfxEditView::SnapToChar(TextPos pos) const {
    const int row = m_pDoc->ClampRow(pos.line);
    const LineRecord& record = m_pDoc->rows[row];
    const int offset =
        SnapToCharStart(record.text, record.rowLength, std::clamp(pos.offset, 0, record.rowLength));
    return TextPos{offset, row};
}

void CPfxEditView::TypeText(const char* text, int length) {
    if (RefuseIfReadOnly() || length <= 0) return;
    int result = 0;
    // A handler that returns a non-zero result swallows the typing; nothing is inserted.
    if (FireEvent(EditorEvent{kEventCharsTyped, std::string(text, length), 0}, &result) &&
        result != 0) {
        return;
    }
    // One undo group, so deleting the selection and inserting the text undo together.
    UndoGroup group(*this, kUndoTyping);
    if (HasSelection()) DeleteSelectedText();
    TextPos caret = CaretPos();
    if (m_bOverwrite == 0) {
        InsertWithUndo(caret, text, length, true);
        return;
    }
    // Overwrite replaces as many whole characters as were typed, never a line break.
    const TextPos head = m_pDoc->RowToHead(caret);
    const LineRecord& line = m_pDoc->rows[head.line];
    int end = head.offset;
    for (int n = CountChars(text, length); n > 0 && end < line.lineLengthOrBack; --n) {
        end = NextCharOffset(line.text, line.lineLengthOrBack, end);
    }
    ReplaceWithUndo(caret, m_pDoc->HeadToRow(TextPos{end, head.line}), text, length, true);
}

void CPfxEditView::InsertTab() {
    if (RefuseIfReadOnly()) return;
    // With SpacesForTabs off, a real tab character is typed.
    if (m_pEditInfo->SpacesForTabs == 0) return TypeText("\t", 1);
    const LineRecord& row = m_pDoc->rows[m_nCaretRow];
    // A row with no text counts as standing at its wrap indent.
    const int column = row.text == nullptr
                           ? row.wrapIndent
                           : VisualColumn(row.text, row.text + m_nCaretOffset, row.wrapIndent);
    const int tabSize = std::max(1, m_pEditInfo->TabSize);
    // Pads to the next tab stop, and always by at least one space. For example, with TabSize 4,
    // column 6 gets 2 spaces and column 8 gets 4.
    const std::string spaces(static_cast<size_t>(tabSize - column % tabSize), ' ');
    TypeText(spaces.data(), static_cast<int>(spaces.size()));
}

void CPfxEditView::NewLine() {
    if (RefuseIfReadOnly()) return;
    UndoGroup group(*this, kUndoTyping);
    if (HasSelection()) DeleteSelectedText();
    // Overwrite inserts no line break. It moves the caret to the start of the next row, and does
    // nothing on the last row.
    if (m_bOverwrite != 0) {
        if (m_nCaretRow + 1 < m_pDoc->rowCount) {
            const int row = m_nCaretRow;
            MoveCaret(0, row + 1);
            UpdateViews(kHintRowsInPlace, row, row + 1);
        }
    } else {
        const TextPos head = m_pDoc->RowToHead(CaretPos());
        const LineRecord& line = m_pDoc->rows[head.line];
        const int tabSize = std::max(1, m_pEditInfo->TabSize);
        int columns = 0;
        // Copies the width of the leading blanks before the caret, stopping at the first other
        // byte. For example, with TabSize 4, a line starting "\t  " gives 6 columns.
        for (int i = 0; i < head.offset; ++i) {
            if (line.text[i] == ' ') {
                columns += 1;
            } else if (line.text[i] == '\t') {
                columns += tabSize - columns % tabSize;
            } else {
                break;
            }
        }
        std::string text = "\r\n";
        // The same width is rebuilt either as spaces only or as tabs plus spaces. For example, 6
        // columns with TabSize 4 become 6 spaces, or one tab and 2 spaces.
        if (m_pEditInfo->SpacesForTabs != 0) {
            text.append(static_cast<size_t>(columns), ' ');
        } else {
            text.append(static_cast<size_t>(columns / tabSize), '\t');
            text.append(static_cast<size_t>(columns % tabSize), ' ');
        }
        TextPos caret = CaretPos();
        InsertWithUndo(caret, text.data(), static_cast<int>(text.size()), true);
    }
    // Fired in both modes, even when overwrite on the last row moved nothing.
    FireEvent(EditorEvent{kEventEnterPressed, {}, 0});
}

void CPfxEditView::Backspace(bool byWord) {
    DeleteByKey(false, byWord);
}

void CPfxEditView::DeleteForward(bool byWord) {
    DeleteByKey(true, byWord);
}

// Backspace and Delete: the selection, or else up to the character or word boundary the caret
// would move to (across a line break at a line's start or end).
void CPfxEditView::DeleteByKey(bool forward, bool byWord) {
    // A selection is deleted whole, whatever the direction or word flag, and in that case no key
    // event is fired.
    if (RefuseIfReadOnly()) return;
    UndoGroup group(*this, kUndoDelete);
    if (HasSelection()) {
        DeleteSelectedText();
        return;
    }
    TextPos caret = CaretPos();
    const TextPos other = forward ? CharOrWordRight(byWord) : CharOrWordLeft(byWord);
    if (other == caret) return;  // at the start or the end of the text
    DeleteWithUndo(caret, other, true);
    FireEvent(
        EditorEvent{forward ? kEventDeletePressed : kEventBackspacePressed, {}, byWord ? 1 : 0});
}

int CPfxEditView::DeleteSelectedText() {
    // Returns -1 without a selection and 0 after deleting one.
    if (!HasSelection()) return -1;
    const int a = m_nSelFirstRow;
    const int b = m_nSelLastRow;
    const bool column = m_nSelMode == 2;
    // A stream selection needs only its two ends; a column selection every row's range.
    std::vector<std::pair<int, int>> ranges;
    if (column) {
        ranges.reserve(static_cast<size_t>(b - a + 1));
        for (int r = a; r <= b; ++r)
            ranges.emplace_back(m_pDoc->rows[r].selStart, m_pDoc->rows[r].selEnd);
    } else {
        ranges = {{m_pDoc->rows[a].selStart, m_pDoc->rows[a].selEnd},
                  {m_pDoc->rows[b].selStart, m_pDoc->rows[b].selEnd}};
    }
    ClearSelection();
    // A document of one empty row skips the per-row loop; in the stream path its clamped ends
    // coincide, so nothing is deleted.
    const bool empty = m_pDoc->rowCount == 1 && m_pDoc->rows[0].rowLength == 0;
    if (column && !empty) {
        // Bottom-up, so deleting in one row leaves the rows above, still to be processed, at their
        // indices. Offsets are clamped to each row's length, since a column selection can reach
        // past it; selEnd 30 on a 12-byte row deletes up to byte 12.
        for (int r = b; r >= a; --r) {
            const int length = m_pDoc->rows[r].rowLength;
            TextPos start{std::min(ranges[r - a].first, length), r};
            const TextPos end{std::min(ranges[r - a].second, length), r};
            DeleteWithUndo(start, end, false);
        }
        // Told once for the whole block: the top row may have had nothing selected, and the
        // caret, left wherever the drag ended, must still come to the block's top left.
        UpdateViews(kHintRowsInPlace, a, b);
        MoveCaretAfterEdit(TextPos{std::min(ranges.front().first, m_pDoc->rows[a].rowLength), a},
                           nullptr, 0);
    } else {
        TextPos start{std::min(ranges.front().first, m_pDoc->rows[a].rowLength), a};
        const TextPos end{std::min(ranges.back().second, m_pDoc->rows[b].rowLength), b};
        DeleteWithUndo(start, end, true);
    }
    // The other view repaints a single row in place, or everything from the first selected row
    // down.
    if (CPfxEditView* other = OtherView()) {
        other->UpdateViews(a == b ? kHintRowsInPlace : kHintRowsFrom, a, a == b ? b : -1);
    }
    return 0;
}

int CPfxEditView::InsertTextAt(int line, int offset, const char* text, int length) {
    if (RefuseIfReadOnly()) return 0;
    UndoGroup group(*this, kUndoInsertAt);
    if (HasSelection()) DeleteSelectedText();
    // Line and offset both -1 mean the caret position.
    TextPos pos = line == -1 && offset == -1 ? CaretPos() : HostPosition(line, offset);
    InsertWithUndo(pos, text, length, true);
    return 1;
}

int CPfxEditView::DeleteRange(int startLine, int startOffset, int endLine, int endOffset) {
    // Both lines -1 act as the Delete key at the caret, with the read-only notice reported here.
    if (startLine == -1 && endLine == -1) {
        if (m_pDoc->ReadOnly != 0) {
            m_pDoc->ReportNotice(kNoticeReadOnly, 0);
            return 0;
        }
        DeleteForward(false);
        return 1;
    }
    if (RefuseIfReadOnly()) return 0;
    UndoGroup group(*this, kUndoDelete);
    ClearSelection();
    // The range is resolved with HostRange, so 0 and -1 as lines delete the whole text.
    TextRange range = HostRange(startLine, startOffset, endLine, endOffset);
    DeleteWithUndo(range.start, range.end, true);
    return 1;
}
