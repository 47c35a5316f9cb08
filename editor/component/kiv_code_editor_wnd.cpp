// CKivCodeEditorWnd: the unit frame's construction, creation, document swap and destruction.
#include "editor/component/kiv_code_editor_wnd.h"

#include "editor/component/component_internal.h"

PFX_IMPLEMENT_DYNCREATE(CKivCodeEditorDoc, CPfxEditDoc)
PFX_IMPLEMENT_DYNCREATE(CKivCodeEditorWnd, platform::CFrameWnd)

int CKivCodeEditorDoc::OnNotice(int code, int value) {
    // The observer sees each notice before the base document handles it, and an empty observer is
    // skipped.
    if (noticeObserver) noticeObserver(code, value);
    return CPfxEditDoc::OnNotice(code, value);
}

// m_font reads m_design.font, which works because m_design is declared, and so built, before
// m_font.
CKivCodeEditorWnd::CKivCodeEditorWnd()
    : m_design(DesignRecord::Defaults(DefaultGuiFont())),
      m_pDoc(new CKivCodeEditorDoc),
      m_font(m_design.font) {}

CKivCodeEditorWnd::~CKivCodeEditorWnd() {
    // Leaving the registry first keeps FindUnit from returning a unit that is being torn down.
    UnregisterUnit(this);
    // The views go before the document they show.
    DestroyViewsAndWindow(false);
    delete m_pDoc;
}

bool CKivCodeEditorWnd::Create(const std::string& title, const platform::FrameCreateParams& params,
                               platform::CCreateContext* context) {
    m_title = title;
    if (CFrameWnd::Create(title, params, context)) return true;
    // The failure path ends in PostNcDestroy, which deletes the frame, so the caller must not use
    // it after false.
    PostNcDestroy();
    return false;
}

void CKivCodeEditorWnd::PostNcDestroy() {
    // The ids and the view flag are copied first because the base call deletes this frame.
    const int32_t windowId = m_hostWindowId;
    const int32_t unitId = m_hostUnitId;
    const bool hadView = m_pView != nullptr;
    CFrameWnd::PostNcDestroy();  // deletes this
    if (hadView) ReportUnitDestroyed(windowId, unitId);
}

bool CKivCodeEditorWnd::OnPreviewPrint() {
    if (!m_bInPreview) return false;
    m_bPrintRequested = true;
    return true;
}

void CKivCodeEditorWnd::ReplaceDocument(CKivCodeEditorDoc* loaded) {
    CKivCodeEditorDoc* old = m_pDoc;
    // The observer, event sink and host ids move to the new document so its notices and events
    // still reach the same host.
    loaded->noticeObserver = old->noticeObserver;
    loaded->eventSink = old->eventSink;
    loaded->hostWindowId = old->hostWindowId;
    loaded->hostUnitId = old->hostUnitId;
    if (m_pView != nullptr) {
        loaded->AddView(m_pView);  // leaves the old document's list
        m_pView->m_pDoc = loaded;
    }
    m_pDoc = loaded;
    delete old;
}
