// HeadlessPrinter and HeadlessPrintService: recorded pages and scripted dialogs.
#include "platform/headless/headless_printer.h"

#include "platform/preview_print.h"

namespace platform {

COLORREF HeadlessPrinter::NearestColour(COLORREF colour) const {
    return m_setup.nearest ? m_setup.nearest(colour) : colour;
}

// Between StartPage and EndPage drawing goes to the newest page's surface. Outside a page it goes
// to the measuring surface, which belongs to no page, so measuring before the first page or
// between pages adds nothing to Pages().
DrawSurface& HeadlessPrinter::Surface() {
    if (m_inPage) return m_pages.back()->surface;
    return m_measuring;
}

void HeadlessPrinter::DottedLine(Point from, Point to, COLORREF colour) {
    // Dotted lines drawn outside a page are dropped, not recorded.
    if (m_inPage) m_pages.back()->dottedLines.push_back(Line{from, to, colour});
}

bool HeadlessPrinter::StartPage() {
    m_operations.emplace_back("StartPage");
    m_pages.push_back(std::make_unique<Page>());
    // Each page starts with the measuring surface's font, not the previous page's font, and this
    // records a SelectFont call at the start of every page's call log.
    m_pages.back()->surface.SelectFont(m_measuring.CurrentFont());
    m_inPage = true;
    return true;
}

bool HeadlessPrinter::EndPage() {
    m_operations.emplace_back("EndPage");
    // The page stays in Pages(); later drawing goes back to the measuring surface until the next
    // StartPage.
    m_inPage = false;
    return true;
}

HeadlessPrintService::HeadlessPrintService() : m_previous(SetPrintService(this)) {}

HeadlessPrintService::~HeadlessPrintService() {
    // Puts back the service that was current at construction, so nested services must be destroyed
    // in reverse order of creation for the right one to end up installed.
    SetPrintService(m_previous);
}

bool HeadlessPrintService::ChoosePrinter(CView&, PrintInfo& info) {
    // Counted even when the test cancels; a cancelled dialog leaves info untouched.
    ++dialogsShown;
    if (cancelDialog) return false;
    info.fromPage = dialogFrom;
    info.toPage = dialogTo;
    return true;
}

bool HeadlessPrintService::Run(CView& view, PrintInfo& info) {
    // Each job gets a fresh printer built from the current setup, so changing setup affects only
    // later jobs.
    auto printer = std::make_unique<HeadlessPrinter>(setup);
    const bool result = RunPrintPages(view, *printer, info);
    jobs.push_back(Job{info, std::move(printer), result});
    return result;
}

bool HeadlessPrintService::PrintPages(CView& view, PrintInfo& info) {
    return Run(view, info);
}

bool HeadlessPrintService::RunPreview(CView& view, PrintInfo& info) {
    // The preview's own result is ignored: RunPreview returns true whatever the jobs return.
    Run(view, info);
    // The user presses the preview's print button: with a handler the preview closes and its
    // opener prints; without one the preview prints the document itself, as it stands.
    if (pressPrintInPreview) {
        const PreviewPrintHandler& handler = CurrentPreviewPrintHandler();
        if (handler) {
            handler();
        } else {
            // A default PrintInfo, so this job does not use the preview's page range.
            PrintInfo print;
            Run(view, print);
        }
    }
    return true;
}

}  // namespace platform
