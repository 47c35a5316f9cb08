// Scrolling while dragged text hovers near the view's edges, so it can be dropped off screen.
#include "editor/view/pfx_edit_view.h"
#include "platform/keys.h"
#include "platform/window.h"

// The edge zone is one row deep (one average character wide at the sides) inside the text
// area; above or left of the text area (ruler, number bar) counts as the zone too.
platform::Point CPfxEditView::EdgeZoneDirection(platform::Point client) const {
    const FontMetrics& m = EditorFontMetrics();
    platform::Point direction{};
    if (client.y < m_rcText.top + m.LineHeight) {
        direction.y = -1;
    } else if (client.y >= m_rcText.bottom - m.LineHeight) {
        direction.y = 1;
    }
    // Wrapped rows never pass the right edge: no sideways scrolling then.
    if (m_pDoc->wrapMode == 0) {
        if (client.x < m_rcText.left + m.AveCharWidth) {
            direction.x = -1;
        } else if (client.x >= m_rcText.right - m.AveCharWidth) {
            direction.x = 1;
        }
    }
    return direction;
}

// Called on every drag-over: a timer scrolls while the point stays in the edge zone.
void CPfxEditView::FollowDragForScrolling(platform::Point client) {
    m_ptDragOver = client;
    const platform::Point direction = EdgeZoneDirection(client);
    if (direction.x == 0 && direction.y == 0) return StopDragScrolling();
    if (!IsDragScrolling() && m_pWindow != nullptr) {
        m_pWindow->SetTimer(kDragScrollTimer, kDragScrollMilliseconds);
    }
    m_dragScroll = direction;
}

void CPfxEditView::StopDragScrolling() {
    if (!IsDragScrolling()) return;
    m_dragScroll = platform::Point{};
    if (m_pWindow != nullptr) m_pWindow->KillTimer(kDragScrollTimer);
}

void CPfxEditView::OnTimer(int id) {
    if (id == kDragScrollTimer) DragScrollStep();
}

// One row (one column) towards the edge; the drop caret follows to what is now under the
// hovering point.
void CPfxEditView::DragScrollStep() {
    if (!IsDragScrolling()) {
        if (m_pWindow != nullptr) m_pWindow->KillTimer(kDragScrollTimer);
        return;
    }
    if (m_dragScroll.y != 0)
        OnVScroll(m_dragScroll.y < 0 ? platform::SB_LINEUP : platform::SB_LINEDOWN, 0);
    if (m_dragScroll.x != 0) {
        OnHScroll(m_dragScroll.x < 0 ? platform::SB_LINEUP : platform::SB_LINEDOWN, 0);
    }
    int x = 0;
    const TextPos hit = HitTestText(
        platform::Point{ClientToTextX(m_ptDragOver.x), ClientToTextY(m_ptDragOver.y)}, &x);
    PlaceCaret(x, RowTop(hit.line));
}
