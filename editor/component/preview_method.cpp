// PrintPreview: the preview with the unit's frame standing in for the top-level window, and
// the handshake that turns the preview's print button into one print after it closed.
#include "editor/component/method_support.h"
#include "platform/preview_print.h"
#include "platform/print.h"

namespace {

// Restores the previous preview print handler and the frame's flag on every way out.
class PreviewScope {
public:
    explicit PreviewScope(CKivCodeEditorWnd& unit) : m_unit(unit) {
        m_unit.m_bInPreview = true;
        m_unit.m_bPrintRequested = false;
        m_previous = platform::SetPreviewPrintHandler([&unit] { return unit.OnPreviewPrint(); });
    }
    ~PreviewScope() {
        platform::SetPreviewPrintHandler(std::move(m_previous));
        m_unit.m_bInPreview = false;
    }
    PreviewScope(const PreviewScope&) = delete;
    PreviewScope& operator=(const PreviewScope&) = delete;

private:
    CKivCodeEditorWnd& m_unit;
    platform::PreviewPrintHandler m_previous;
};

}  // namespace

HostValue PrintPreviewMethod(CKivCodeEditorWnd& unit, const MethodArgs&) {
    platform::PrintService* service = platform::CurrentPrintService();
    CKivCodeEditorView& view = *unit.m_pView;
    if (service == nullptr || !service->HasVisibleTopLevel(view)) return HostValue::Int(0);
    int started = 0;
    {
        PreviewScope scope(unit);
        started = view.StartPrintPreview();
    }
    if (unit.m_bPrintRequested) {
        unit.m_bPrintRequested = false;
        view.PrintDocument();
    }
    return HostValue::Int(started);
}
