// Drag-and-drop: the view as drag source and drop target, within itself, between the two
// views of a document and with other programs.
#include <algorithm>
#include <cstring>

#include "editor/view/char_boundary.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/keys.h"
#include "platform/window.h"

// Runs the drag loop for the selection; the caret is already at the click.
void CPfxEditView::DragSelection() {
    m_bDragSource = 1;
    m_bDroppedOnSelf = 0;
    const platform::DropEffect effect =
        m_pWindow != nullptr ? m_pWindow->DoDragDrop([this] { return SelectionTransferText(); })
                             : platform::kDropNone;
    if (effect == platform::kDropNone) {
        ClearSelection();  // a click inside the selection without a drag ends the selection
    } else if (m_bDroppedOnSelf == 0) {
        if (effect == platform::kDropMove && m_pDoc->ReadOnly == 0) {
            UndoGroup group(*this, kUndoDragMove);
            DeleteSelectedText();
        } else {
            ClearSelection();
        }
    }
    m_bDragSource = 0;
    m_bDroppedOnSelf = 0;
}

platform::DropEffect CPfxEditView::OnDragEnter(const platform::DropData& data, unsigned keyFlags,
                                               platform::Point point) {
    if (m_pDoc->ReadOnly != 0) return platform::kDropNone;
    CreateViewCaret();  // the drop caret: it follows the mouse until the drop or the leave
    return OnDragOver(data, keyFlags, point);
}

platform::DropEffect CPfxEditView::OnDragOver(const platform::DropData& data, unsigned keyFlags,
                                              platform::Point point) {
    if (m_pDoc->ReadOnly != 0 || !data.HasText() || m_pWindow == nullptr)
        return platform::kDropNone;
    int x = 0;
    const TextPos hit =
        HitTestText(platform::Point{ClientToTextX(point.x), ClientToTextY(point.y)}, &x);
    PlaceCaret(x, RowTop(hit.line));
    FollowDragForScrolling(point);
    return (keyFlags & platform::MK_CONTROL) != 0 ? platform::kDropCopy : platform::kDropMove;
}

void CPfxEditView::OnDragLeave() {
    StopDragScrolling();
    if (m_pDoc->ReadOnly != 0) return;
    DestroyViewCaret();
    // A focused view gets its own caret back where it was.
    if (m_pWindow != nullptr && m_pWindow->HasFocus()) {
        CreateViewCaret();
        UpdateCaret(m_ptCaret.x, false, false);
    }
}

bool CPfxEditView::ReceiveDropText(const platform::DropData& data, std::string& bytes) {
    platform::ReceivedText received;
    if (!data.GetText(received)) return false;
    bytes = std::move(received.bytes);
    bytes.resize(strnlen(bytes.data(), bytes.size()));  // the text ends at a zero byte
    if (received.replacedChars > 0) ReportLostCharacters(received.replacedChars);
    return true;
}

bool CPfxEditView::OnDrop(const platform::DropData& data, platform::DropEffect effect,
                          platform::Point point) {
    OnDragLeave();
    if (m_pDoc->ReadOnly != 0 || !data.HasText()) return false;
    const platform::Point t{ClientToTextX(point.x), ClientToTextY(point.y)};
    // A move between the two views is carried out by the view that started it, so that its
    // deletion and the insertion form one undo step.
    CPfxEditView* other = OtherView();
    if (other != nullptr && other->m_bDragSource != 0) {
        const platform::Point there{other->TextToClientX(t.x), other->TextToClientY(t.y)};
        return other->OnDrop(data, effect, there);
    }
    if (m_bDragSource != 0 && IsPointInSelection(point)) return false;
    std::string bytes;
    if (!ReceiveDropText(data, bytes)) return false;
    TextPos pos = HitTestText(t);
    UndoGroup group(*this, effect == platform::kDropCopy ? kUndoDragCopy : kUndoDragMove);
    if (effect == platform::kDropMove && m_bDragSource != 0) AdjustDropForMove(pos);
    m_bDroppedOnSelf = m_bDragSource;
    InsertDropped(bytes, data.IsOwnColumnDrag(), pos.offset, pos.line);
    UpdateViews(kHintRelayoutAll, 0, -1);
    if (m_pWindow != nullptr && m_pWindow->HasFocus()) ScrollCaretIntoView();
    return true;
}

int CPfxEditView::InsertDropped(const std::string& text, bool ownColumnBlock, int offset, int row) {
    ClearSelection();
    TextPos pos = SnapToChar(TextPos{offset, row});
    const bool self = m_bDragSource != 0;
    const bool asBlock = m_pDoc->wrapMode == 0 && ownColumnBlock;
    const TextPos startLogical = m_pDoc->RowToLogical(pos);
    TextPos measured = pos;
    const int startX = XOfPosition(measured);
    const int length = static_cast<int>(text.size());
    if (asBlock) {
        InsertBlock(pos, text.data(), length);
    } else {
        InsertStream(pos, text.data(), length);
    }
    if (!self || length == 0) return 1;
    // What was dragged within this view stays selected at its new place. Dropped behind a lone
    // lead byte at a line's end, its first byte pairs with that lead byte: the selection then
    // starts behind the character they form, as the caret would.
    TextPos start = m_pDoc->LogicalToRow(startLogical);
    const LineRecord& startRow = m_pDoc->rows[start.line];
    start.offset = CharBoundaryAtOrAfter(startRow.text, startRow.rowLength, start.offset);
    if (asBlock) {
        ColumnSelect(
            platform::Rect{startX, RowTop(start.line), m_nBlockRightX, RowTop(m_nCaretRow)});
    } else {
        SetSelection(start);
    }
    return 1;
}

void CPfxEditView::AdjustDropForMove(TextPos& pos) {
    if (m_bDragSource == 0 || !HasSelection()) {
        DeleteSelectedText();
        pos = CaretPos();
        return;
    }
    const LineRecord& first = m_pDoc->rows[m_nSelFirstRow];
    if (pos.line < m_nSelFirstRow || (pos.line == m_nSelFirstRow && pos.offset <= first.selStart)) {
        const TextPos logical = m_pDoc->RowToLogical(pos);
        DeleteSelectedText();
        pos = m_pDoc->LogicalToRow(logical);
        return;
    }
    if (m_nSelMode == 2 && m_pDoc->textLength > 0) {
        if (pos.line <= m_nSelLastRow) {
            const LineRecord& row = m_pDoc->rows[pos.line];
            const int selEnd = std::min(row.selEnd, row.rowLength);
            if (pos.offset > row.selStart)
                pos.offset = std::max(pos.offset, selEnd) - selEnd + row.selStart;
        }
        DeleteSelectedText();
        return;
    }
    const LineRecord& last = m_pDoc->rows[m_nSelLastRow];
    const int i = m_pDoc->PosToIndex(pos);
    const int e = m_pDoc->PosToIndex(TextPos{std::min(last.selEnd, last.rowLength), m_nSelLastRow});
    const int s =
        m_pDoc->PosToIndex(TextPos{std::min(first.selStart, first.rowLength), m_nSelFirstRow});
    DeleteSelectedText();
    pos = m_pDoc->IndexToPos(i - (e - s));
}
