// CPfxEditView: creation, sizing, focus, the change notice and the link to the document.
#include <algorithm>

#include "editor/document/edit_info.h"
#include "editor/view/char_boundary.h"
#include "editor/view/pfx_edit_view.h"
#include "editor/view/print_context.h"
#include "platform/window.h"

PFX_IMPLEMENT_DYNCREATE(CPfxEditView, CPfxEditViewBase)

CPfxEditView::CPfxEditView() {
    // The fields are reset once here and again in OnInitialUpdate.
    ResetFields();
}

CPfxEditView::~CPfxEditView() = default;

void CPfxEditView::ResetFields() {
    m_pPrintContext.reset();
    m_bOverwrite = m_bMouseSelecting = m_bColumnDragging = 0;
    m_bDragSource = m_bDroppedOnSelf = m_bRewrapPending = 0;
    m_nSelMode = m_nSelLength = 0;
    m_nSelFirstRow = m_nSelLastRow = -1;
    m_rcWordAnchor = {};
    m_nFirstColumn = m_nTopRow = 0;
    m_nCaretOffset = m_nCaretRow = m_nCaretColumn = 0;
    m_ptCaret = {};
    m_nGoalX = 0;
    m_nVisibleRows = 0;
    m_rcRuler = m_rcText = m_rcNumberBar = m_rcColumnDrag = {};
    // An edit info already set is kept; only a missing one falls back to the default.
    if (m_pEditInfo == nullptr) m_pEditInfo = &DefaultEditInfo();
}

CPfxEditView* CPfxEditView::OtherView() const {
    if (m_pDoc == nullptr) return nullptr;
    // The document holds two view slots; the other view is the slot that is not this one. The cast
    // gives null for a view of another class.
    CPfxEditViewBase* other = m_pDoc->firstView == this ? m_pDoc->secondView : m_pDoc->firstView;
    return dynamic_cast<CPfxEditView*>(other);
}

int CPfxEditView::OnCreate() {
    m_pDoc = dynamic_cast<CPfxEditDoc*>(GetDocument());
    // Returning -1 when the document is not a CPfxEditDoc lets creation fail.
    if (m_pDoc == nullptr) return -1;
    // A second view shares the first view's edit info, so both views follow the same tab settings.
    EditInfo* shared = m_pDoc->firstView != nullptr && m_pDoc->firstView != this
                           ? m_pDoc->firstView->GetEditInfo()
                           : nullptr;
    m_pEditInfo = shared != nullptr ? shared : &DefaultEditInfo();
    // The font is measured only when no current font exists yet.
    if (!EditorFontMetrics().CurrentFont.has_value() && m_pWindow != nullptr) {
        MeasureFont(nullptr, MeasuringSurface(), m_pWindow->SystemBorderWidth());
    }
    return 0;
}

void CPfxEditView::OnInitialUpdate() {
    ResetFields();
    Layout();
    if (m_pDoc != nullptr && m_pDoc->rowCount > 0) {
        TextPos caret = CaretPos();
        UpdateCaret(XOfPosition(caret), true, true);
        // The rows may have been wrapped for another width: lay them out for this view.
        if (m_pDoc->firstView == this && m_pDoc->wrapMode != 0) {
            // Only the first view re-wraps; wrapping changes the document's rows for both views.
            SetWrapMode(m_pDoc->wrapMode, m_pDoc->wrapColumn);
        }
    }
    UpdateScrollBar(platform::SB_VERT);
    UpdateScrollBar(platform::SB_HORZ);
    // A fresh view starts at the top left whatever the bars held.
    SetScrollPosition(platform::SB_VERT, 0);
    SetScrollPosition(platform::SB_HORZ, 0);
}

void CPfxEditView::OnSize(unsigned type, int cx, int cy) {
    m_rcClient = platform::Rect{0, 0, cx, cy};
    Layout();
    const bool hasRows = m_pDoc != nullptr && m_pDoc->rowCount > 0;
    if (hasRows) {
        if (m_pDoc->wrapMode == 1 && m_pDoc->firstView == this) {
            // Re-wrapping waits for the focus, unless the rows would pass the narrower edge.
            m_bRewrapPending = 1;
            if ((m_pWindow != nullptr && m_pWindow->IsActive()) || RowsWiderThanTextArea()) {
                SetWrapMode(1, 0);
            }
        }
        // When all rows fit, the top goes back to row 0 so no blank space shows below the text.
        if (m_pDoc->rowCount < m_nVisibleRows) {
            m_nTopRow = 0;
            EnsureVisible(0, m_ptCaret.x);
        }
    }
    UpdateScrollBar(platform::SB_VERT);
    UpdateScrollBar(platform::SB_HORZ);
    if (hasRows) {
        TextPos caret = CaretPos();
        UpdateCaret(XOfPosition(caret), false, false);
    }
}

void CPfxEditView::OnSetFocus() {
    if (m_bRewrapPending != 0 && m_pDoc->wrapMode == 1) SetWrapMode(1, 0);
    // Only one view shows a selection: taking the focus clears the other view's selection.
    if (CPfxEditView* other = OtherView()) other->ClearSelection();
    // The other view may have removed rows, so the caret is clamped before it is placed.
    ClampCaret();
    CreateViewCaret();
    TextPos caret = CaretPos();
    UpdateCaret(XOfPosition(caret), true, false);
}

void CPfxEditView::OnKillFocus() {
    DestroyViewCaret();
}

void CPfxEditView::SetEditInfo(EditInfo* info) {
    m_pEditInfo = info != nullptr ? info : &DefaultEditInfo();
}

bool CPfxEditView::FireEvent(const EditorEvent& event, int* result) {
    if (m_pDoc == nullptr || m_pDoc->eventSink == nullptr) return false;
    // Returns false when there is no sink; otherwise the sink's own result.
    return m_pDoc->eventSink->RaiseEvent(m_hostWindowId, m_hostUnitId, event, result);
}

bool CPfxEditView::RefuseIfReadOnly() {
    if (m_pDoc->ReadOnly == 0) return false;
    m_pDoc->ReportNotice(kNoticeReadOnly, 0);
    return true;
}

void CPfxEditView::MoveCaretAfterEdit(TextPos pos, const char* inserted, int insertedLength) {
    const LineRecord& row = m_pDoc->rows[pos.line];
    const int boundary = CharBoundaryAtOrAfter(row.text, row.rowLength, pos.offset);
    // If the position falls inside a character, it moves to that character's end, and the fast
    // path below is ruled out.
    if (boundary != pos.offset) {
        pos.offset = boundary;
        inserted = nullptr;  // the caret did not simply advance by the inserted bytes
    }
    const bool sameRow =
        pos.line == m_nCaretRow && inserted != nullptr &&
        pos.offset - insertedLength == m_nCaretOffset &&
        std::find(inserted, inserted + insertedLength, '\t') == inserted + insertedLength;
    m_nCaretRow = pos.line;
    m_nCaretOffset = pos.offset;
    if (sameRow) {
        // Typing on the caret's row: advance by the typed text instead of measuring the whole
        // row again, which keeps a keystroke's cost independent of the row's length.
        const int x =
            m_ptCaret.x + MeasureBytes(row.text + pos.offset - insertedLength, insertedLength);
        const int start = row.wrapIndent + m_nCaretColumn;
        // The column advances from the old one, counting the inserted text from the caret's visual
        // column.
        m_nCaretColumn = VisualColumn(inserted, inserted + insertedLength, start) - row.wrapIndent;
        EnsureVisible(m_nCaretRow, x);
        UpdateCaret(x, false, true);
        return;
    }
    ScrollCaretIntoView();
}

void CPfxEditView::ScrollCaretIntoView() {
    TextPos caret = CaretPos();
    const int x = XOfPosition(caret);
    EnsureVisible(m_nCaretRow, x);
    UpdateCaret(x, true, true);
}

// The change notice, for this view and the other one.
void CPfxEditView::UpdateViews(int hint, int a, int b) {
    CPfxEditView* views[2] = {this, OtherView()};
    // For in-place and from-row hints, the rows' lexical states stay valid only above a; the old
    // bound is saved first. For example, lexValidRow 50 and a = 20 give 19.
    if (hint == kHintRowsInPlace || hint == kHintRowsFrom) {
        m_pDoc->lexValidRowBefore = m_pDoc->lexValidRow;
        if (a <= m_pDoc->lexValidRow) m_pDoc->lexValidRow = a - 1;
    } else if (hint != kHintRepaintRows && hint != kHintRelayoutAll) {
        // Hints other than repaint and relayout drop every row's lexical state.
        m_pDoc->lexValidRow = m_pDoc->lexValidRowBefore = -1;
    }
    for (CPfxEditView* view : views) {
        if (view == nullptr) continue;
        const bool other = view != this;
        switch (hint) {
            case kHintRepaintRows: {
                // b = -1 means through the last row.
                const int last = b == -1 ? m_pDoc->rowCount - 1 : b;
                view->InvalidateRows(std::min(a, last), last);
                break;
            }
            case kHintRowsInPlace:
            case kHintRowsFrom: {
                // The row count may have shrunk, so each view's top row is clamped again.
                view->m_nTopRow = std::clamp(view->m_nTopRow, 0, std::max(m_pDoc->rowCount - 1, 0));
                if (hint == kHintRowsFrom) view->FillLastPage();
                // Only the other view's caret is clamped here; this view's caret is left to the
                // caller.
                if (other) view->ClampCaret();
                const int oldNumberRight = view->m_rcNumberBar.right;
                if (hint == kHintRowsFrom) {
                    view->Layout();
                    view->UpdateScrollBar(platform::SB_VERT);
                } else {
                    view->Layout();
                }
                // A number bar that changed width shifts all text, so the whole view is repainted.
                // Otherwise, b = -1 repaints from a to the bottom, and any other b repaints rows a
                // to b.
                if (view->m_rcNumberBar.right != oldNumberRight) {
                    view->InvalidateAll();
                } else if (b == -1) {
                    view->InvalidateFrom(a);
                } else {
                    view->InvalidateRows(a, b);
                }
                break;
            }
            // Any other hint lays out the view again, recomputes the caret column, resets both
            // bars and repaints everything.
            default: {
                if (other) view->ClampCaret();
                view->Layout();
                TextPos caret = view->CaretPos();
                view->UpdateCaret(view->XOfPosition(caret), true, false);
                view->UpdateScrollBar(platform::SB_VERT);
                view->UpdateScrollBar(platform::SB_HORZ);
                view->InvalidateAll();
                break;
            }
        }
    }
}
