// Creating a unit from the host's request, step by step, with every failure path.
#include "editor/component/component_internal.h"
#include "platform/runtime_class.h"

namespace {

// Step 1: the frame through its runtime class, with the host's ids.
CKivCodeEditorWnd* NewFrame(const UnitCreateArgs& args) {
    auto* frame =
        static_cast<CKivCodeEditorWnd*>(platform::CRuntimeClass::CreateObject("CKivCodeEditorWnd"));
    if (frame == nullptr) return nullptr;
    frame->m_hostWindowId = args.hostWindowId;
    frame->m_hostUnitId = args.hostUnitId;
    frame->m_bDesignMode = args.designMode;
    return frame;
}

// Step 9: the view reports events with the host ids; the design flags are applied.
void ApplyDesignToView(CKivCodeEditorWnd& unit) {
    CKivCodeEditorView& view = *unit.m_pView;
    CPfxEditDoc& doc = *unit.m_pDoc;
    view.m_hostWindowId = doc.hostWindowId = unit.m_hostWindowId;
    view.m_hostUnitId = doc.hostUnitId = unit.m_hostUnitId;
    doc.eventSink = &ComponentEventSink();
    InstallFontInView(unit);
    const DesignRecord& design = unit.m_design;
    if (design.showLineNumbers == 0) view.SetShowLineNumbers(false);
    if (design.showRuler == 0) view.SetShowRuler(false);
    if (design.showLineBreaks == 0) view.SetShowLineBreaks(false);
    if (design.showWhitespace == 0) view.SetShowWhitespace(false);
    if (design.readOnly == 1) doc.ReadOnly = 1;
    if (design.overwriteMode == 1) view.m_bOverwrite = 1;
}

}  // namespace

CKivCodeEditorWnd* CreateKivUnit(const UnitCreateArgs& args) {
    CKivCodeEditorWnd* unit = NewFrame(args);
    if (unit == nullptr) return nullptr;

    // Step 2: data that cannot be read, or is too new, fails the creation.
    const auto design = DesignRecord::Load(args.designData, args.designLength, unit->m_design);
    if (!design) {
        delete unit;
        return nullptr;
    }
    unit->m_design = *design;

    // Steps 3 and 4: the frame as a child of the host's window, with a view outside design mode.
    // The frame owns the document, so a failed creation cannot delete it behind our back.
    platform::CCreateContext context;
    context.m_pCurrentDoc = unit->m_pDoc;
    context.m_pNewViewClass = args.designMode ? nullptr : &CKivCodeEditorView::runtimeClass;
    platform::FrameCreateParams params;
    params.parent = args.parent;
    params.rect = platform::Rect{args.left, args.top, args.left + args.width, args.top + args.height};
    params.style = args.style;
    params.controlId = args.controlId;
    if (!unit->Create("", params, &context)) return nullptr;  // Create deleted the frame

    // Step 5: an empty document.
    if (!unit->m_pDoc->OnNewDocument()) {
        unit->DestroyWindow();
        return nullptr;
    }

    // Step 6: initial update, visible; the active view becomes the unit's view.
    unit->InitialUpdateFrame(unit->m_pDoc, true);
    unit->m_pView = static_cast<CKivCodeEditorView*>(unit->GetActiveView());

    // Step 7: the font of the record, or the stock GUI font.
    ChooseUnitFont(*unit, unit->m_design.font);

    RegisterUnit(unit);
    // Step 8: the form designer's unit has no view to set up.
    if (args.designMode || unit->m_pView == nullptr) return unit;
    ApplyDesignToView(*unit);
    return unit;
}
