// CKivCodeEditorView: events for the host, the scroll-bar corner and the print set-up.
#include "editor/view/kiv_code_editor_view.h"

#include "editor/view/print_context.h"
#include "platform/system_colours.h"
#include "platform/window.h"

PFX_IMPLEMENT_DYNCREATE(CKivCodeEditorView, CPfxEditView)

platform::Rect CKivCodeEditorView::CornerSquare(const platform::CWnd::NonClientArea& area) {
    // The window's bottom-right corner in client coordinates, used as is on the whole-window
    // surface.
    const int right = area.window.right - area.clientOrigin.x;
    // With a window right edge of 500 and a client origin x of 100, right is 400 and the square
    // spans 383 to 400.
    const int bottom = area.window.bottom - area.clientOrigin.y;
    return platform::Rect{right - kCornerSize, bottom - kCornerSize, right, bottom};
}

void CKivCodeEditorView::OnNcPaint(platform::DrawSurface& windowSurface,
                                   const platform::CWnd::NonClientArea& area) {
    if (area.verticalScrollBar) {
        windowSurface.FillRect(CornerSquare(area),
                               platform::SystemColour(platform::SystemColourRole::ButtonFace));
    }
    CPfxEditView::OnNcPaint(windowSurface, area);
}

void CKivCodeEditorView::OnContextMenu(platform::Point point) {
    // From the first request on, ContextMenuScreenPoint returns true; the point stays in client
    // coordinates until asked.
    m_bContextMenuAsked = true;
    m_ptContextMenu = point;
    // The event carries no point; the host asks ContextMenuScreenPoint for it.
    FireEvent(EditorEvent{kEventContextMenu, {}, 0});
}

bool CKivCodeEditorView::ContextMenuScreenPoint(platform::Point& screen) const {
    if (!m_bContextMenuAsked) return false;
    // Converted at ask time with the window's current position; without a window the client point
    // comes back unchanged.
    screen = m_pWindow != nullptr ? m_pWindow->ClientToScreen(m_ptContextMenu) : m_ptContextMenu;
    return true;
}

void CKivCodeEditorView::OnSetFocus() {
    CPfxEditView::OnSetFocus();
    // Fired after the base handling, so the host sees the view already focused.
    FireEvent(EditorEvent{kEventFocusGained, {}, 0});
}

void CKivCodeEditorView::OnKillFocus() {
    CPfxEditView::OnKillFocus();
    FireEvent(EditorEvent{kEventFocusLost, {}, 0});
}

bool CKivCodeEditorView::PreparePrintContext(PrintContext& context) {
    context.CreateTextFont();
    context.SetMarginsCm(kPrintMarginCm);
    context.colourPrinting = true;
    // The guide pen and its colour are set only for previews; printed pages get colour printing
    // and margins alone.
    if (context.preview) {
        context.guidePen = true;
        context.guideColour = platform::SystemColour(platform::SystemColourRole::ButtonShadow);
    }
    return true;
}
