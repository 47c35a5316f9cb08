// Find: forward and backward scans over logical lines, wrap-around, and marking every match.
#include <algorithm>

#include "editor/document/text_scan.h"
#include "editor/view/line_scan.h"
#include "editor/view/pfx_edit_view.h"

// Without wrapping, rows and logical lines are the same, so the line number is the row; otherwise
// the row holding offset 0 of the line is looked up.
int CPfxEditView::HeadRowOfLine(int line) const {
    return m_pDoc->wrapMode == 0 ? line : m_pDoc->LogicalToRow(TextPos{0, line}).line;
}

// The line is clamped first, then the offset to [0, length of the line's head row], and the result
// goes through SnapToCharStart, so a stale or outside position still gives a usable start.
TextPos CPfxEditView::ClampLogical(TextPos logical) const {
    const int line = m_pDoc->ClampLine(logical.line);
    const LineRecord& head = m_pDoc->rows[HeadRowOfLine(line)];
    const int length = head.lineLengthOrBack;
    return TextPos{SnapToCharStart(head.text, length, std::clamp(logical.offset, 0, length)), line};
}

bool CPfxEditView::FindText(TextPos& start, TextPos& end, const char* pattern, bool matchCase,
                            bool wholeWord, bool forward, bool markAll, bool wrapAround) {
    SearchRequest request;
    request.matchCase = matchCase ? 1 : 0;
    request.wholeWord = wholeWord ? 1 : 0;
    request.forward = forward ? 1 : 0;
    request.wrapAround = wrapAround ? 1 : 0;
    request.markAll = markAll ? 1 : 0;
    request.pattern = pattern;
    request.start = start;
    request.end = end;
    // When the pattern can't be prepared, nothing is searched. Mark-all ends the call and leaves
    // start and end as they were.
    if (!request.PreparePattern()) return false;
    if (request.markAll != 0) return MarkAll(request);
    // start and end are written back only when a match was found.
    if (!RunFind(request)) return false;
    start = request.start;
    end = request.end;
    return true;
}

bool CPfxEditView::RunFind(SearchRequest& request) {
    const LineMatcher matcher(request, *m_pEditInfo);
    const LineScan scan(*m_pDoc, matcher);
    const TextPos from = ClampLogical(request.start);
    const TextPos textEnd = scan.TextEnd();
    TextRange found{};
    bool hit = request.forward != 0 ? scan.Forward(from, textEnd, found)
                                    : scan.Backward(from, TextPos{0, 0}, found);
    // The second scan covers only the part the first skipped: from the text start up to `from`
    // going forward, or from the text end back to `from` going backward.
    if (!hit && request.wrapAround != 0) {
        // The notice is sent before the second scan, whether or not that scan finds anything.
        m_pDoc->ReportNotice(kNoticeWrapped, request.forward != 0 ? -1 : 0);
        // The rest of the text only: a match straddling the start is found by neither scan.
        hit = request.forward != 0 ? scan.Forward(TextPos{0, 0}, from, found)
                                   : scan.Backward(textEnd, from, found);
    }
    if (!hit) return false;
    request.start = found.start;
    request.end = found.end;
    return true;
}

bool CPfxEditView::MarkAll(const SearchRequest& request) {
    ClearBookmarks();
    const LineMatcher matcher(request, *m_pEditInfo);
    bool marked = false;
    // Head rows only, so each logical line gets at most one bookmark however many matches it
    // holds, and bookmarkCount rises once per marked line.
    for (int row = 0; row >= 0 && row < m_pDoc->rowCount; row = m_pDoc->NextHeadRow(row)) {
        LineRecord& head = m_pDoc->rows[row];
        const int length = head.lineLengthOrBack;
        if (matcher.FindIn(head.text, length, 0, length) < 0) continue;
        head.flags |= kRowBookmark;
        ++m_pDoc->bookmarkCount;
        marked = true;
    }
    // Repaints the whole view even when nothing matched.
    InvalidateAll();
    return marked;
}
