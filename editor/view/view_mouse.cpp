// Mouse input: clicks, Shift+click, line, word and column selection by dragging, and cursors.
#include <algorithm>

#include "editor/document/edit_info.h"
#include "editor/document/text_scan.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/keys.h"
#include "platform/window.h"

namespace {
// Compared with the hit area passed to OnSetCursor and with what HitTestArea returns for a client
// point.
constexpr int kHitClient = 1;
constexpr int kAreaRuler = 1;
constexpr int kAreaNumberBar = 2;

// Orders positions by line and then by offset; equal positions are not less, so callers that
// negate it treat equal as forward.
bool PosLess(TextPos a, TextPos b) {
    return a.line < b.line || (a.line == b.line && a.offset < b.offset);
}
}  // namespace

// The point must already be in text coordinates; the row comes from y and the offset from x within
// that row, and xOut receives the x that OffsetAtX reports for that offset.
TextPos CPfxEditView::HitTestText(platform::Point text, int* xOut) const {
    const int row = RowAtY(text.y);
    // TextPos is built offset first, then line.
    return TextPos{OffsetAtX(row, text.x, xOut), row};
}

void CPfxEditView::OnLButtonDown(unsigned keyFlags, platform::Point point) {
    // The flag is read before it is cleared, so a column drag armed when the button goes down
    // starts one even without Alt; only the last branch sets it again.
    const bool armed = m_bColumnDragging != 0;
    m_bColumnDragging = 0;
    const platform::Point t{ClientToTextX(point.x), ClientToTextY(point.y)};
    int x = 0;
    const TextPos hit = HitTestText(t, &x);
    const int oldRow = m_nCaretRow;
    const bool alt = m_pWindow != nullptr && m_pWindow->IsKeyDown(platform::VK_MENU);
    // Shift+click keeps the old anchor, which is read before the caret moves, and extends the
    // selection to the clicked point.
    if ((keyFlags & platform::MK_SHIFT) != 0) {
        const TextPos anchor = SelectionAnchor();
        m_nCaretRow = hit.line;
        m_nCaretOffset = hit.offset;
        SetSelection(anchor);
    } else if (HitTestArea(point) == kAreaNumberBar) {
        SelectLine(hit.line);
        TextPos caret = CaretPos();
        x = XOfPosition(caret);
    } else if (m_pEditInfo->DragDropEnabled != 0 && IsPointInSelection(point)) {
        m_nCaretRow = hit.line;
        m_nCaretOffset = hit.offset;
        // Both the old and the new caret row are repainted so the caret-row background follows the
        // caret.
        InvalidateRows(oldRow, oldRow);
        InvalidateRows(hit.line, hit.line);
        UpdateCaret(x, true, true);
        DragSelection();
        // After the drag the caret is created again and x is read from the caret position the drag
        // left.
        CreateViewCaret();
        TextPos caret = CaretPos();
        x = XOfPosition(caret);
        EnsureVisibleOrRepaint(m_nCaretRow, x, oldRow, m_nCaretRow);
        UpdateCaret(x, true, true);
        return;
    } else {
        m_nCaretRow = hit.line;
        m_nCaretOffset = hit.offset;
        ClearSelection();
        // Column dragging needs wrapping off; the rectangle starts empty at the press point, and
        // its left and top stay the anchor corner while DragColumnCorner moves right and bottom.
        if ((alt || armed) && m_pDoc->wrapMode == 0) {
            m_rcColumnDrag = platform::Rect{t.x, t.y, t.x, t.y};
            m_bColumnDragging = 1;
        }
    }
    // Capture and the selecting flag route later mouse moves to the drag handlers until the button
    // is released or capture is lost.
    if (m_pWindow != nullptr) m_pWindow->SetCapture();
    m_bMouseSelecting = 1;
    EnsureVisibleOrRepaint(m_nCaretRow, x, oldRow, m_nCaretRow);
    UpdateCaret(x, true, true);
}

void CPfxEditView::OnMouseMove(unsigned keyFlags, platform::Point point) {
    // The cursor is set on every move, dragging or not; without a drag only the mark tip is
    // updated.
    SetCursorFor(point);
    if (m_bMouseSelecting == 0) {
        UpdateMarkTip(point);
        return;
    }
    const platform::Point t{ClientToTextX(point.x), ClientToTextY(point.y)};
    if (m_bColumnDragging != 0) {
        DragColumnCorner(t);
    } else if (m_nSelMode == 1) {
        DragWordsTo(t);
    } else {
        DragStreamTo(t);
    }
}

// Each move outside the text area brings the row and x under the mouse into view, so the
// text scrolls only while the mouse moves.
void CPfxEditView::DragColumnCorner(platform::Point t) {
    // When EnsureVisible reports a scroll, the window is updated at once so the scrolled text is
    // painted before the inversion rows are invalidated.
    if (EnsureVisible(RowAtY(t.y), t.x) && m_pWindow != nullptr) m_pWindow->UpdateWindow();
    // The rows between the anchor and the old or the new corner change their inversion.
    const int anchorRow = RowAtY(m_rcColumnDrag.top);
    const int oldRow = RowAtY(m_rcColumnDrag.bottom);
    const int newRow = RowAtY(t.y);
    // For example, anchor row 5, old corner row 9 and new corner row 7 invalidate rows 5 to 9,
    // which includes rows 8 and 9 that lose their inversion.
    InvalidateRows(std::min({anchorRow, oldRow, newRow}), std::max({anchorRow, oldRow, newRow}));
    m_rcColumnDrag.right = t.x;
    m_rcColumnDrag.bottom = t.y;
}

void CPfxEditView::DragStreamTo(platform::Point t) {
    int x = 0;
    const TextPos hit = HitTestText(t, &x);
    // A move that stays on the caret position changes nothing and repaints nothing.
    if (hit == CaretPos()) return;
    // The anchor is read before the caret fields change.
    const TextPos anchor = SelectionAnchor();
    const int oldRow = m_nCaretRow;
    m_nCaretRow = hit.line;
    m_nCaretOffset = hit.offset;
    InvalidateRows(oldRow, oldRow);
    SetSelection(anchor);
    EnsureVisible(hit.line, x);
    UpdateCaret(x, true, true);
}

// Word by word from the double-clicked word: forward the anchor is its start and the caret
// end goes to the end of the word under the mouse; backward the anchor is its end and the
// caret end goes to the start of the word under the mouse.
void CPfxEditView::DragWordsTo(platform::Point t) {
    int x = 0;
    const TextPos hit = HitTestText(t, &x);
    if (hit == CaretPos()) return;
    // m_rcWordAnchor holds logical positions (left and top the word's start offset and line, right
    // and bottom its end), so the hit is converted to logical form before comparing.
    const TextPos logical = m_pDoc->RowToLogical(hit);
    const TextPos wordStart{m_rcWordAnchor.left, m_rcWordAnchor.top};
    const TextPos wordEnd{m_rcWordAnchor.right, m_rcWordAnchor.bottom};
    const TextPos head = m_pDoc->RowToHead(hit);
    const LineRecord& line = m_pDoc->rows[head.line];
    const int length = line.lineLengthOrBack;
    // Offsets outside the line's bytes count as non-word, so both scans stop at the line's ends.
    auto isWord = [&](int offset) {
        return offset >= 0 && offset < length &&
               ClassAt(*m_pEditInfo, line.text, length, offset) == CharClass::Word;
    };
    int offset = head.offset;
    TextPos anchorLogical;
    // Forward: the offset runs to the end of the word under the mouse; on a non-word character it
    // stays put.
    if (PosLess(wordStart, logical)) {
        anchorLogical = wordStart;
        while (isWord(offset)) offset = NextCharOffset(line.text, length, offset);
    } else {
        anchorLogical = wordEnd;
        // Backward: the offset walks back only while it starts on a word character and the
        // previous character is one too, ending at the word's start.
        if (isWord(offset)) {
            while (offset > 0 && isWord(PrevCharOffset(line.text, offset)))
                offset = PrevCharOffset(line.text, offset);
        }
    }
    // Caret and anchor are mapped back to row coordinates before they are stored.
    const TextPos caret = m_pDoc->HeadToRow(TextPos{offset, head.line});
    const TextPos anchor = m_pDoc->LogicalToRow(anchorLogical);
    m_nCaretRow = caret.line;
    m_nCaretOffset = caret.offset;
    SetSelection(anchor);
    MoveCaret(caret.offset, caret.line);
}

void CPfxEditView::OnLButtonUp(unsigned keyFlags, platform::Point point) {
    // Only the capture and the selecting flag are dropped here; ending a column drag or word mode
    // is the work of OnCaptureChanged.
    if (m_pWindow != nullptr && m_pWindow->HasCapture()) m_pWindow->ReleaseCapture();
    m_bMouseSelecting = 0;
}

void CPfxEditView::OnCaptureChanged() {
    // A column drag commits its rectangle as a column selection even when capture is lost rather
    // than released, and word mode returns to mode 0.
    if (m_bColumnDragging != 0) {
        ColumnSelect(m_rcColumnDrag);
    } else if (m_nSelMode == 1) {
        m_nSelMode = 0;
    }
    m_bColumnDragging = 0;
    m_bMouseSelecting = 0;
}

void CPfxEditView::OnLButtonDblClk(unsigned keyFlags, platform::Point point) {
    const int area = HitTestArea(point);
    // Double-clicks on the ruler or the number bar do nothing.
    if (area == kAreaRuler || area == kAreaNumberBar) return;
    const platform::Point t{ClientToTextX(point.x), ClientToTextY(point.y)};
    const TextPos hit = HitTestText(t);
    // The old caret row is repainted only when the double-click lands on another row.
    if (hit.line != m_nCaretRow) {
        InvalidateRows(m_nCaretRow, m_nCaretRow);
        m_nCaretRow = hit.line;
    }
    SelectWord(hit.offset, hit.line);
    MoveCaret(m_nCaretOffset, m_nCaretRow);
    const TextPos anchor = m_pDoc->RowToLogical(SelectionAnchor());
    const TextPos caret = m_pDoc->RowToLogical(CaretPos());
    const bool forward = !PosLess(caret, anchor);
    const TextPos start = forward ? anchor : caret;
    const TextPos end = forward ? caret : anchor;
    m_rcWordAnchor = platform::Rect{start.offset, start.line, end.offset, end.line};
    // Mode 1 with capture makes later moves go to DragWordsTo.
    m_nSelMode = 1;
    if (m_pWindow != nullptr) m_pWindow->SetCapture();
    m_bMouseSelecting = 1;
}

void CPfxEditView::OnRButtonDown(unsigned keyFlags, platform::Point point) {
    // A right click cancels an armed column drag; inside the selection it leaves caret and
    // selection as they are.
    m_bColumnDragging = 0;
    if (IsPointInSelection(point)) return;
    const platform::Point t{ClientToTextX(point.x), ClientToTextY(point.y)};
    int x = 0;
    const TextPos hit = HitTestText(t, &x);
    const int oldRow = m_nCaretRow;
    // Outside the selection the selection is cleared and the caret moves to the clicked point.
    ClearSelection();
    m_nCaretRow = hit.line;
    m_nCaretOffset = hit.offset;
    EnsureVisibleOrRepaint(hit.line, x, oldRow, hit.line);
    UpdateCaret(x, true, true);
}

// The window has no cursor of its own: the mouse-move handler sets it every time.
bool CPfxEditView::OnSetCursor(int hitArea) {
    // True only for the client hit area.
    return hitArea == kHitClient;
}

void CPfxEditView::SetCursorFor(platform::Point point) {
    if (m_pWindow == nullptr) return;
    const bool noWrap = m_pDoc->wrapMode == 0;
    platform::CursorKind cursor = platform::CursorKind::IBeam;
    // While dragging, the cross shows only for a column drag with wrapping off, and the I-beam
    // otherwise, even over the ruler. When not dragging, the arrow shows over the ruler and number
    // bar, and the cross shows when Alt is held or a column drag is armed with wrapping off.
    if (m_bMouseSelecting != 0) {
        if (m_bColumnDragging != 0 && noWrap) cursor = platform::CursorKind::Cross;
    } else if (m_rcRuler.Contains(point) || m_rcNumberBar.Contains(point)) {
        cursor = platform::CursorKind::Arrow;
    } else if ((m_bColumnDragging != 0 || m_pWindow->IsKeyDown(platform::VK_MENU)) && noWrap) {
        cursor = platform::CursorKind::Cross;
    }
    m_pWindow->SetCursor(cursor);
}
