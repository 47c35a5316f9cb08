// Line wrapping: cutting logical lines into rows by pixels or columns, rebuilding the table.
#include <algorithm>

#include "editor/document/edit_info.h"
#include "editor/view/cell_walk.h"
#include "editor/view/pfx_edit_view.h"
#include "editor/view/progress_notices.h"
#include "platform/code_page.h"
#include "platform/window.h"

namespace {

bool IsLead(char byte) {
    return platform::AnsiCodePage().IsLeadByte(static_cast<uint8_t>(byte));
}
bool IsBlank(char byte) {
    return byte == ' ' || byte == '\t';
}

// The head row as the first row of its line: no continuation or break bit, wrap indent 0.
LineRecord HeadRowOf(const LineRecord& head) {
    LineRecord row = head;
    row.flags &= ~(kRowContinuation | kRowLineBreak);
    row.wrapIndent = 0;
    row.rowLength = head.lineLengthOrBack;
    return row;
}

LineRecord ContinuationRow(const LineRecord& head, int start, int indent, int back) {
    return LineRecord{kRowContinuation, -1, indent, 0, back, -1, -1, head.text + start, nullptr};
}

// Moves a break that would cut a word back behind the last blank of the row, when there is one
// after the row's first byte.
int BreakAfterBlank(const char* text, int rowStart, int breakAt) {
    for (int k = breakAt - 1; k > rowStart; --k) {
        if (IsBlank(text[k])) return k + 1;
    }
    return breakAt;
}

// Appends the rows of a line from the row that starts at `from` (drawn from visual column
// `column`) given the break offsets after it; the last row ends at `stop` and carries the line
// break when that is the line's end. Rows past the first count back to the head as if `from`
// were 0; a caller laying out part of a line numbers them again.
void EmitRows(std::vector<LineRecord>& out, const LineRecord& head, int from, int column,
              const std::vector<int>& breaks, const std::vector<int>& indents, int stop) {
    int start = from;
    for (size_t i = 0; i <= breaks.size(); ++i) {
        const int end = i < breaks.size() ? breaks[i] : stop;
        if (i > 0 && end <= start) break;  // stopped right at a break: no row after it
        const int indent = i == 0 ? column : indents[i - 1];
        LineRecord row = start == 0 ? HeadRowOf(head)
                                    : ContinuationRow(head, start, indent, static_cast<int>(i));
        row.rowLength = end - start;
        out.push_back(row);
        start = end;
    }
    if (stop == head.lineLengthOrBack) out.back().flags |= kRowLineBreak;
}

}  // namespace

CPfxEditView::WrapContext CPfxEditView::MakeWrapContext(int mode, int limit) const {
    const FontMetrics& m = EditorFontMetrics();
    WrapContext context;
    context.surface = mode == 1 && m_pWindow != nullptr ? &MeasuringSurface() : nullptr;
    context.wideCharWidth = std::max(1, m.WideCharWidth);
    context.tabs = TabMetrics{std::max(1, m_pEditInfo->TabSize), m.SpaceWidth, m.TabGlyphWidth};
    context.limit = limit;
    return context;
}

void CPfxEditView::WrapLineByColumns(std::vector<LineRecord>& out, const LineRecord& head,
                                     const WrapContext& context) const {
    const char* text = head.text;
    const int length = head.lineLengthOrBack;
    const int limit = std::max(1, context.limit);
    std::vector<int> breaks;
    std::vector<int> indents;
    if (length > 0 && static_cast<int64_t>(context.tabs.tabSize) * length > limit) {
        int rowStart = 0;
        int column = 0;  // visual column of rowStart in the logical line
        while (rowStart < length) {
            int p = rowStart;
            int c = 0;
            int col = column;
            int charStart = p;
            while (p < length) {
                charStart = p;
                int width;
                if (IsLead(text[p]) && p + 1 < length) {
                    width = 2;
                    p += 2;
                } else {
                    width = text[p] == '\t' ? context.tabs.tabSize - col % context.tabs.tabSize : 1;
                    ++p;
                }
                c += width;
                col += width;
                if (c >= limit) break;
            }
            if (p >= length && c <= limit) break;  // the rest is the last row
            int breakAt = c > limit && charStart > rowStart ? charStart : p;
            if (breakAt >= length) break;
            if (!IsBlank(text[breakAt])) breakAt = BreakAfterBlank(text, rowStart, breakAt);
            column = VisualColumn(text + rowStart, text + breakAt, column);
            breaks.push_back(breakAt);
            indents.push_back(column);
            rowStart = breakAt;
        }
    }
    EmitRows(out, head, 0, 0, breaks, indents, length);
}

void CPfxEditView::WrapLineByPixels(std::vector<LineRecord>& out, const LineRecord& head,
                                    const WrapContext& context) const {
    std::vector<int> breaks;
    std::vector<int> indents;
    const int stop = PixelBreaks(head, context, 0, 0, nullptr, breaks, indents);
    EmitRows(out, head, 0, 0, breaks, indents, stop);
}

int CPfxEditView::PixelBreaks(const LineRecord& head, const WrapContext& context, int rowStart,
                              int column, const std::function<bool(int, int)>* canResume,
                              std::vector<int>& breaks, std::vector<int>& indents) const {
    const char* text = head.text;
    const int length = head.lineLengthOrBack;
    const int room = std::max(1, context.limit) - 1;  // a row may use W - 1 pixels
    auto measure = [&](int from, int to) {
        if (to <= from) return 0;
        return context.surface != nullptr ? context.surface->TextExtent(text + from, to - from)
                                          : MeasureBytes(text + from, to - from);
    };
    while (length > 0 && rowStart < length) {
        int used = 0;
        int pos = rowStart;
        int col = column;
        int n = -1;  // -1: estimate from the room left
        int breakAt = length;
        for (;;) {
            if (n < 0) n = std::max(1, (room - used) / context.wideCharWidth);
            // Take up to n characters; a tab counts the columns it spans.
            const CellWalk walk = WalkCells(text, length, pos, col, context.tabs, n);
            const int p = walk.end;
            const int c = walk.column;
            const int tabExtra = walk.tabExtra;
            const int width = measure(pos, p) + tabExtra;
            const bool reachesEnd = p >= length;
            if (used + width < room || (reachesEnd && used + width <= room)) {
                used += width;
                pos = p;
                col = c;
                n = -1;
                if (reachesEnd) break;  // the rest of the line fits on this row
                continue;
            }
            if (!reachesEnd && used + width == room) {
                breakAt = p;
                break;
            }
            if (n > 1) {
                n = std::max(1, n / 10);
                continue;
            }
            // A single character overflows: it moves to the next row unless it starts the row.
            breakAt = pos == rowStart ? (reachesEnd ? length : p) : pos;
            break;
        }
        if (breakAt >= length) break;
        if (!IsBlank(text[breakAt]) && !IsLead(text[breakAt])) {
            breakAt = BreakAfterBlank(text, rowStart, breakAt);
        }
        column = VisualColumn(text + rowStart, text + breakAt, column);
        breaks.push_back(breakAt);
        indents.push_back(column);
        rowStart = breakAt;
        if (canResume != nullptr && (*canResume)(breakAt, column)) return breakAt;
    }
    return length;
}

int CPfxEditView::WrapLineFrom(const LineRecord& head, int from, int column,
                               const std::function<bool(int, int)>& canResume,
                               std::vector<LineRecord>& out) {
    // Old rows wrapped for another width (waiting for the focus) must not be kept.
    if (m_pDoc->wrapMode != 1 || m_pDoc->wrapColumn != m_rcText.Width() ||
        head.lineLengthOrBack == 0) {
        return -1;
    }
    const WrapContext context = MakeWrapContext(1, m_rcText.Width());
    std::vector<int> breaks;
    std::vector<int> indents;
    const int stop = PixelBreaks(head, context, from, column, &canResume, breaks, indents);
    EmitRows(out, head, from, column, breaks, indents, stop);
    return stop;
}

// One logical line as rows for the document's current wrap mode (the document asks its first
// view after an edit).
void CPfxEditView::WrapLine(const LineRecord& head, std::vector<LineRecord>& out) {
    const int mode = m_pDoc->wrapMode;
    if (mode == 0 || head.lineLengthOrBack == 0) {
        LineRecord row = HeadRowOf(head);
        row.flags |= kRowLineBreak;
        out.push_back(row);
        return;
    }
    const int limit = mode == 1 ? m_rcText.Width() : m_pDoc->wrapColumn;
    const WrapContext context = MakeWrapContext(mode, limit);
    if (mode == 1) {
        WrapLineByPixels(out, head, context);
    } else {
        WrapLineByColumns(out, head, context);
    }
}

// Rebuilds the whole table wrapped in mode 1 (pixels) or 2 (columns) at `limit`.
void CPfxEditView::WrapAll(int mode, int limit) {
    CPfxEditDoc& doc = *m_pDoc;
    const WrapContext context = MakeWrapContext(mode, limit);
    {
        ProgressNotices progress(doc, doc.lineCount);
        doc.RelayoutAllLines(
            [&](const LineRecord& head, std::vector<LineRecord>& out) {
                if (mode == 1) {
                    WrapLineByPixels(out, head, context);
                } else {
                    WrapLineByColumns(out, head, context);
                }
            },
            [&](int k) { progress.Before(k); });
    }
    doc.wrapColumn = limit;
    doc.wrapMode = mode;
}

void CPfxEditView::WrapAllByPixels(int width) {
    WrapAll(1, width);
}

void CPfxEditView::WrapAllByColumns(int column) {
    WrapAll(2, column);
}

void CPfxEditView::UnwrapAll() {
    CPfxEditDoc& doc = *m_pDoc;
    int out = 0;
    doc.rows.ForgetNumberShift();  // every number becomes -1 below
    {
        ProgressNotices progress(doc, doc.lineCount);
        int k = 0;
        for (int r = 0; r < doc.rowCount; ++r) {
            LineRecord& row = doc.rows[r];
            if ((row.flags & kRowContinuation) != 0) continue;
            progress.Before(k++);
            LineRecord head = HeadRowOf(row);
            head.flags |= kRowLineBreak;
            head.lineNumber = -1;
            doc.rows[out++] = head;
        }
    }
    if (out < doc.rowCount) doc.RemoveRows(out, doc.rowCount - out);
    doc.rows[doc.rowCount - 1].flags &= ~kRowLineBreak;
    doc.wrapColumn = 0;
    doc.wrapMode = 0;
    doc.lineCount = doc.rowCount;
}

int CPfxEditView::SetWrapMode(int mode, int column) {
    CPfxEditDoc& doc = *m_pDoc;
    m_bRewrapPending = 0;
    int limit = 0;
    if (mode == 1) {
        limit = m_rcText.Width();
        if (limit <= 0 || (doc.wrapMode == 1 && doc.wrapColumn == limit)) return 0;
    } else if (mode == 2) {
        if (column <= 0 || (doc.wrapMode == 2 && doc.wrapColumn == column)) return 0;
        limit = column;
    } else if (doc.wrapMode == 0) {
        return 0;
    }
    struct Kept {
        CPfxEditView* view;
        TextPos caret;
        TextPos anchor;
        bool selected;
    };
    std::vector<Kept> kept;
    for (CPfxEditView* view : {this, OtherView()}) {
        if (view == nullptr) continue;
        kept.push_back(Kept{view, doc.RowToLogical(view->CaretPos()),
                            doc.RowToLogical(view->SelectionAnchor()), view->HasSelection()});
        // Row ranges of a selection mean nothing in the new rows.
        view->m_nSelFirstRow = view->m_nSelLastRow = -1;
        view->m_nSelLength = 0;
    }
    if (mode == 1) {
        WrapAllByPixels(limit);
    } else if (mode == 2) {
        WrapAllByColumns(limit);
    } else {
        UnwrapAll();
    }
    for (const Kept& k : kept) {
        k.view->FillLastPage();
        k.view->GoToLogical(k.caret);
        if (k.selected) k.view->SetSelection(doc.NormalizeLogical(k.anchor));
    }
    UpdateViews(kHintEverything, 0, -1);
    return 1;
}

bool CPfxEditView::RowsWiderThanTextArea() const {
    return m_pDoc->wrapMode == 1 && m_pDoc->firstView == this &&
           m_pDoc->wrapColumn > m_rcText.Width();
}

void CPfxEditView::KeepRowsInsideTextArea() {
    for (CPfxEditView* view : {this, OtherView()}) {
        if (view != nullptr && view->RowsWiderThanTextArea()) {
            view->SetWrapMode(1, 0);
            return;
        }
    }
}

void CPfxEditView::RefreshAfterFontChange() {
    if (m_pDoc->firstView == this && m_pDoc->wrapMode == 1) {
        Layout();
        m_pDoc->wrapColumn = 0;  // rebuild even when the width did not change
        SetWrapMode(1, 0);
        return;
    }
    UpdateViews(kHintEverything, 0, -1);
}

void CPfxEditView::GoToLogical(TextPos logical) {
    const TextPos row = HostPosition(logical.line, logical.offset);
    m_nCaretRow = row.line;
    m_nCaretOffset = row.offset;
    ScrollCaretIntoView();
}

void CPfxEditView::SetShowRuler(bool on) {
    if ((m_pDoc->ShowRuler != 0) == on) return;
    m_pDoc->ShowRuler = on ? 1 : 0;
    UpdateViews(kHintRelayoutAll, 0, -1);
}

void CPfxEditView::SetShowLineNumbers(bool on) {
    if ((m_pDoc->ShowLineNumbers != 0) == on) return;
    m_pDoc->ShowLineNumbers = on ? 1 : 0;
    UpdateViews(kHintRelayoutAll, 0, -1);
    // The text width changed: a window-width wrap is redone.
    if (m_pDoc->wrapMode == 0 || SetWrapMode(m_pDoc->wrapMode, m_pDoc->wrapColumn) == 0) {
        TextPos caret = CaretPos();
        UpdateCaret(XOfPosition(caret), true, false);
    }
}

void CPfxEditView::SetShowWhitespace(bool on) {
    if ((m_pDoc->ShowWhitespace != 0) == on) return;
    m_pDoc->ShowWhitespace = on ? 1 : 0;
    UpdateViews(kHintRepaintRows, 0, -1);
}

void CPfxEditView::SetShowLineBreaks(bool on) {
    if ((m_pDoc->ShowLineBreaks != 0) == on) return;
    m_pDoc->ShowLineBreaks = on ? 1 : 0;
    UpdateViews(kHintRepaintRows, 0, -1);
}
