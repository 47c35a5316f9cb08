// CKivCodeEditorView: the editing view as the component hosts it: focus and context-menu
// events for the host, the scroll-bar corner, and the component's print set-up.
#pragma once

#include "editor/view/pfx_edit_view.h"

class CKivCodeEditorView : public CPfxEditView {
    PFX_DECLARE_DYNCREATE(CKivCodeEditorView)
public:
    // Side of the square between the two scroll bars.
    static constexpr int kCornerSize = 17;
    // Margins of every printed page, in centimetres.
    static constexpr double kPrintMarginCm = 1.2;

    // Non-client paint: the corner square in the button-face colour, when the window has a
    // vertical scroll bar.
    void OnNcPaint(platform::DrawSurface& windowSurface,
                   const platform::CWnd::NonClientArea& area) override;
    // Raises the context-menu event; shows no menu itself. The point (client coordinates: the
    // mouse, or below the caret for the Menu key and Shift+F10) is kept for the host to ask.
    void OnContextMenu(platform::Point point) override;
    // The screen point of the last context-menu request; false before the first.
    bool ContextMenuScreenPoint(platform::Point& screen) const;
    // The base handling first (caret made or destroyed), then the focus event.
    void OnSetFocus() override;
    void OnKillFocus() override;
    // Printer font, 1.2 cm margins, colour printing, and dotted margin guides in previews.
    bool PreparePrintContext(PrintContext& context) override;

    // Where the corner square goes, in whole-window coordinates.
    static platform::Rect CornerSquare(const platform::CWnd::NonClientArea& area);

private:
    bool m_bContextMenuAsked = false;
    platform::Point m_ptContextMenu{};
};
