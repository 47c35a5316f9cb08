// CKivCodeEditorWnd: one component unit, a frame window owning a document and its view.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "editor/component/design_record.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/view/kiv_code_editor_view.h"
#include "platform/frame_wnd.h"

// The unit's document: the engine's document whose notices can be watched by a test host.
class CKivCodeEditorDoc : public CPfxEditDoc {
    PFX_DECLARE_DYNCREATE(CKivCodeEditorDoc)
public:
    int OnNotice(int code, int value) override;
    // Sees every notice the document reports; empty in a product host.
    std::function<void(int code, int value)> noticeObserver;
};

class CKivCodeEditorWnd : public platform::CFrameWnd {
    PFX_DECLARE_DYNCREATE(CKivCodeEditorWnd)
public:
    // Creates the document and sets the design record to its defaults.
    CKivCodeEditorWnd();
    // Deletes the document (the views are gone by then).
    ~CKivCodeEditorWnd() override;

    // Keeps the title, then the framework creation; a failure ends in PostNcDestroy.
    bool Create(const std::string& title, const platform::FrameCreateParams& params,
                platform::CCreateContext* context) override;
    // Deletes the frame, then reports the destroyed unit to the host when it had a view.
    void PostNcDestroy() override;

    CPfxEditDoc* Doc() const { return m_pDoc; }
    // Null in design mode.
    CKivCodeEditorView* View() const { return m_pView; }
    // The preview's print button while the preview runs: remember the request (the print
    // follows once the preview has closed) and let the preview close. Returns true.
    bool OnPreviewPrint();
    // Swaps in a document that finished loading; the old one is deleted.
    void ReplaceDocument(CKivCodeEditorDoc* loaded);

    // ---- Fields, in order ------------------------------------------------------------------
    int32_t m_hostWindowId = 0;
    int32_t m_hostUnitId = 0;
    bool m_bDesignMode = false;
    DesignRecord m_design;
    CKivCodeEditorDoc* m_pDoc = nullptr;
    CKivCodeEditorView* m_pView = nullptr;
    // The font the editor text uses: the description a surface selects.
    platform::LogFont m_font;
    bool m_bInPreview = false;
    bool m_bPrintRequested = false;
};
