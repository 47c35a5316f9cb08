// Replace: one given range, or every match of the text or the selection in one linear pass.
#include <algorithm>
#include <string>

#include "editor/document/edit_info.h"
#include "editor/document/text_scan.h"
#include "editor/view/char_boundary.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/window.h"

namespace {

using EdgeAtFrom = LineMatcher::EdgeAtFrom;

bool PosLess(TextPos a, TextPos b) {
    return a.line < b.line || (a.line == b.line && a.offset < b.offset);
}

// The busy cursor for as long as the guard lives.
class WaitCursor {
public:
    explicit WaitCursor(platform::WindowServices* window) : m_window(window) {
        if (m_window != nullptr) m_window->BeginWaitCursor();
    }
    ~WaitCursor() {
        if (m_window != nullptr) m_window->EndWaitCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    platform::WindowServices* m_window;
};

// Many edits in a row: rows one per logical line (so positions need no conversion and no line
// is wrapped once per match), no arena compaction, no progress notices. Everything is put
// back on every way out; wrapping again keeps both views' carets.
class BulkEdit {
public:
    explicit BulkEdit(CPfxEditView& view)
        : m_view(view), m_doc(*view.GetDoc()), m_mode(m_doc.wrapMode), m_column(m_doc.wrapColumn) {
        if (m_mode != 0) m_view.SetWrapMode(0, 0);
        m_doc.suspendCompaction = m_doc.suspendProgress = 1;
    }
    ~BulkEdit() {
        m_doc.suspendCompaction = m_doc.suspendProgress = 0;
        m_view.ClampCaret();
        if (CPfxEditView* other = m_view.OtherView()) other->ClampCaret();
        if (m_mode != 0) m_view.SetWrapMode(m_mode, m_column);
    }
    BulkEdit(const BulkEdit&) = delete;
    BulkEdit& operator=(const BulkEdit&) = delete;

private:
    CPfxEditView& m_view;
    CPfxEditDoc& m_doc;
    int m_mode;
    int m_column;
};

EdgeAtFrom EdgeOf(bool open) {
    return open ? EdgeAtFrom::Open : EdgeAtFrom::Closed;
}

// Whether a word edge follows the bytes: at a line start, or after a blank or delimiter.
EdgeAtFrom EdgeAfterBytes(const LineMatcher& matcher, const char* text, int length) {
    if (length == 0) return EdgeAtFrom::Open;
    if (length >= 2 && text[length - 2] == '\r' && text[length - 1] == '\n') {
        return EdgeAtFrom::Open;
    }
    int last = 0;
    for (int at = 0; at < length; at += CharacterSize(text, length, at)) last = at;
    return EdgeOf(matcher.IsWordEdgeCharacter(CharacterAt(text, length, last)));
}

}  // namespace

int CPfxEditView::ReplaceText(TextPos& start, TextPos& end, const char* pattern,
                              const char* replacement, bool matchCase, bool wholeWord,
                              bool replaceOne, bool inSelection) {
    if (RefuseIfReadOnly()) return 0;
    SearchRequest request;
    request.matchCase = matchCase ? 1 : 0;
    request.wholeWord = wholeWord ? 1 : 0;
    request.replaceOne = replaceOne ? 1 : 0;
    request.inSelection = inSelection ? 1 : 0;
    request.pattern = pattern;
    request.replacement = replacement;
    request.MeasureReplacement();

    if (request.replaceOne != 0) {
        TextPos from = ClampLogical(start);
        TextPos to = ClampLogical(end);
        if (PosLess(to, from)) std::swap(from, to);
        UndoGroup group(*this, kUndoReplaceOne);
        ClearSelection();
        TextPos pos = m_pDoc->LogicalToRow(from);
        ReplaceWithUndo(pos, m_pDoc->LogicalToRow(to), replacement, request.replacementLength,
                        true);
        start = from;
        end = m_pDoc->RowToLogical(pos);
        return 1;
    }

    if (!request.PreparePattern()) return 0;
    TextRange range{TextPos{0, 0}, m_pDoc->RowToLogical(DocumentEnd())};
    if (request.inSelection != 0 && HasSelection() && m_nSelMode != 2) {
        GetSelectionRange(range.start, range.end);
    }
    UndoGroup group(*this, kUndoReplaceAll);
    ClearSelection();
    int replaced = 0;
    {
        WaitCursor wait(m_pWindow);
        {
            BulkEdit bulk(*this);
            replaced = ReplaceAll(request, range);
        }
        if (replaced > 0) {
            // A replacement that ends in a lead byte pairs with the byte after it: the caret
            // goes behind that character, as after typing.
            TextPos caret =
                m_pDoc->LogicalToRow(request.inSelection != 0 ? request.end : request.start);
            const LineRecord& row = m_pDoc->rows[caret.line];
            caret.offset = CharBoundaryAtOrAfter(row.text, row.rowLength, caret.offset);
            m_nCaretRow = caret.line;
            m_nCaretOffset = caret.offset;
            if (request.inSelection != 0) SetSelection(m_pDoc->LogicalToRow(range.start));
            UpdateViews(kHintEverything, 0, -1);
        }
    }
    ScrollCaretIntoView();
    return replaced;
}

// Runs with one row per logical line. Each line holding matches is rewritten once, from its
// first match to the end of its last, so the history gets two records per line and not per
// match. Matches are found in the line's old bytes, which gives the same matches as searching
// the partly replaced text: a search never starts inside a replacement, and the only thing a
// replacement changes for the rest of the line is the left word edge right after it, which is
// carried along. On return request.start is the end of the last replacement and request.end
// the range end, moved with the text.
int CPfxEditView::ReplaceAll(SearchRequest& request, TextRange range) {
    const LineMatcher matcher(request, *m_pEditInfo);
    const int patternLength = matcher.PatternLength();
    const char* replacement = request.replacement != nullptr ? request.replacement : "";
    const int replacementLength = request.replacementLength;
    const bool replacementHasEdge = replacementLength > 0;
    const EdgeAtFrom edgeAfterReplacement = EdgeAfterBytes(matcher, replacement, replacementLength);

    TextPos end = range.end;
    int line = range.start.line;
    int from = range.start.offset;
    std::string rebuilt;
    int replaced = 0;
    while (line <= end.line && line < m_pDoc->rowCount) {
        const LineRecord& row = m_pDoc->rows[line];
        const char* text = row.text;
        const int length = row.lineLengthOrBack;
        const int to = line == end.line ? std::min(end.offset, length) : length;
        int hit = matcher.FindIn(text, length, from, to);
        if (hit < 0) {
            ++line;
            from = 0;
            continue;
        }
        const int first = hit;
        int copied = first;  // old bytes taken into `rebuilt` so far
        EdgeAtFrom edge = EdgeAtFrom::FromText;
        rebuilt.clear();
        while (hit >= 0) {
            // The left edge before this match in the new text: the old character before it,
            // or, right after the previous replacement, the edge that replacement left.
            EdgeAtFrom before = edge;
            if (hit != copied || hit == first) {
                before = hit == 0 ? EdgeAtFrom::Open
                                  : EdgeOf(matcher.IsWordEdgeCharacter(
                                        CharacterAt(text, length, PrevCharOffset(text, hit))));
            }
            rebuilt.append(text + copied, static_cast<size_t>(hit - copied));
            rebuilt.append(replacement, static_cast<size_t>(replacementLength));
            ++replaced;
            copied = hit + patternLength;
            edge = replacementHasEdge ? edgeAfterReplacement : before;
            hit = matcher.FindIn(text, length, copied, to, edge);
        }
        const int lastEnd = copied;
        TextPos pos{first, line};
        DeleteWithUndo(pos, TextPos{lastEnd, line}, false);
        InsertWithUndo(pos, rebuilt.data(), static_cast<int>(rebuilt.size()), false);
        if (line == end.line) {
            end = TextPos{pos.offset + (end.offset - lastEnd), pos.line};
        } else {
            end.line += pos.line - line;
        }
        request.start = pos;
        line = pos.line + 1;
        from = 0;
    }
    request.end = end;
    if (replaced > 0) {
        m_nCaretRow = request.start.line;
        m_nCaretOffset = request.start.offset;
    }
    return replaced;
}
