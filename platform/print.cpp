// The framework side of printing: the print commands, the print service and the page loop.
#include "platform/print.h"

#include "platform/document.h"

namespace platform {

namespace {
// A function-local static holds one service pointer per process; the slot never deletes it, so the
// installer must keep the service alive while it is set.
PrintService*& ServiceSlot() {
    static PrintService* service = nullptr;
    return service;
}
}  // namespace

PrintService* CurrentPrintService() {
    return ServiceSlot();
}

PrintService* SetPrintService(PrintService* service) {
    PrintService* previous = ServiceSlot();
    ServiceSlot() = service;
    return previous;
}

bool RunPrintPages(CView& view, PrintDevice& device, PrintInfo& info) {
    // Reset before OnBeginPrinting so that a flag left cleared on a reused PrintInfo cannot stop
    // this job.
    info.continuePrinting = true;
    view.OnBeginPrinting(device, info);
    bool pagesOk = true;
    if (info.continuePrinting) {
        // The range is inclusive: fromPage 1 and toPage 3 print pages 1, 2 and 3. With toPage at
        // kNoLimit, the view ends the job by clearing continuePrinting in OnPrepareDC.
        for (unsigned page = info.fromPage; page <= info.toPage; ++page) {
            info.currentPage = page;
            view.OnPrepareDC(device, info);
            if (!info.continuePrinting) break;
            if (!device.StartPage()) {
                pagesOk = false;
                break;
            }
            view.OnPrint(device, info);
            if (!device.EndPage()) {
                pagesOk = false;
                break;
            }
            if (page == PrintInfo::kNoLimit) break;  // no wrap-around past the last number
        }
    }
    // This runs even after a stop or a device failure, so the view can always undo what
    // OnBeginPrinting set up.
    view.OnEndPrinting(device, info);
    return pagesOk && !info.failed;
}

bool CView::DoPreparePrinting(PrintInfo& info) {
    PrintService* service = CurrentPrintService();
    if (service == nullptr) {
        info.failed = true;
        return false;
    }
    // Previews and direct prints skip the dialog and keep the default pages, 1 to kNoLimit.
    if (info.preview || info.direct) return true;
    return service->ChoosePrinter(*this, info);
}

bool CView::OnFilePrint(bool direct) {
    PrintInfo info;
    info.direct = direct;
    // A false preparation without failed set, such as a cancelled dialog, counts as success; only
    // a reported failure returns false.
    if (!OnPreparePrinting(info)) return !info.failed;
    PrintService* service = CurrentPrintService();
    return service != nullptr && service->PrintPages(*this, info);
}

bool CView::OnFilePrintPreview() {
    PrintInfo info;
    info.preview = true;
    if (!OnPreparePrinting(info)) return false;
    PrintService* service = CurrentPrintService();
    return service != nullptr && service->RunPreview(*this, info);
}

}  // namespace platform
