// Printing a large document: paginating it whole (page count only) against wrapping it for
// the screen, and printing 50 pages to PDF from its start and from its end.
// Usage: bench_print [MEGABYTES]   (default 10; the goals are stated for 100)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "bench/bench_support.h"
#include "editor/document/edit_info.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/view/kiv_code_editor_view.h"
#include "editor/view/print_context.h"
#include "platform/qt/qt_editor_host.h"
#include "platform/qt/qt_printing.h"

namespace {

// Processor time of this (single-threaded) work: the machine may be busy with other work,
// which wall time would add to one side of a ratio and not the other.
template <typename Body>
double CpuSeconds(Body&& body) {
    // std::clock counts processor time for the whole process, and the tick difference is divided
    // by CLOCKS_PER_SEC; for example, 250000 ticks at 1000000 per second gives 0.25 s.
    const std::clock_t start = std::clock();
    body();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// Sets up just enough colouring for the coloured runs to have work to do: a rule opened by ";"
// with no closing text, a rule between double quotes, and one class of instruction keywords
// matched in any case.
void SetUpColouring(EditInfo& info) {
    info.SetKeywordCaseSensitive(false);
    info.SetRule(0, ";", "");
    info.SetRule(4, "\"", "\"");
    // AddKeywordClass returns the class index, which each AddKeyword call below needs.
    const int instructions = info.AddKeywordClass("instructions", 0xFF0000);
    for (const char* w : {"mov", "add", "sub", "xor", "cmp", "push", "pop", "lea", "and", "or"}) {
        info.AddKeyword(instructions, w);
    }
}

// Pagination alone: the job's start and end on a printer that never gets a page.
int PageCount(CPfxEditView& view, QPrinter& printer) {
    // The PrintInfo has no page range set, so OnBeginPrinting paginates the document as a whole
    // job.
    platform::QtPrintDevice device(printer);
    platform::PrintInfo info;
    view.OnBeginPrinting(device, info);
    // The page count is read from the view's print context before OnEndPrinting is called; a null
    // context is reported as 0 pages.
    const int pages = view.GetPrintContext() != nullptr ? view.GetPrintContext()->pageCount : 0;
    view.OnEndPrinting(device, info);
    return pages;
}

// The pages of a job alone, after its pagination: page loop and finishing the PDF file.
double PagesOnly(CPfxEditView& view, const QString& path, unsigned from, unsigned to) {
    // These settings (high resolution, A4, zero margins) match the counting printer in main, so
    // page numbers derived from the counted total mean the same pages here.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The device is held by pointer so it can be destroyed inside the timed body, which puts
    // finishing the PDF into the measured time.
    auto device = std::make_unique<platform::QtPrintDevice>(printer);
    platform::PrintInfo info;
    info.fromPage = from;
    info.toPage = to;
    // Pagination runs here, before the clock starts; the loop below then reads its bounds from
    // info rather than from the arguments.
    view.OnBeginPrinting(*device, info);
    const double seconds = CpuSeconds([&] {
        // Each page takes the same steps in order: OnPrepareDC, StartPage, OnPrint, EndPage.
        for (unsigned page = info.fromPage; page <= info.toPage; ++page) {
            info.currentPage = page;
            view.OnPrepareDC(*device, info);
            device->StartPage();
            view.OnPrint(*device, info);
            device->EndPage();
        }
        device.reset();
    });
    // The timed device no longer exists at this point, so OnEndPrinting gets a new device that
    // wraps the same printer, outside the measured time.
    platform::QtPrintDevice unused(printer);
    view.OnEndPrinting(unused, info);
    return seconds;
}

// The file and page range are handed to the service before OnFilePrint runs. The whole OnFilePrint
// call is timed, including everything the job does before its first page, unlike PagesOnly. A
// failure is written to stderr, but its time is still returned.
double PrintPdf(CPfxEditView& view, platform::QtPrintService& service, const QString& path,
                unsigned from, unsigned to) {
    service.SetPdfOutput(platform::QtPrintService::PdfOutput{path, QPageSize(QPageSize::A4),
                                                             from, to});
    return CpuSeconds([&] {
        if (!view.OnFilePrint()) std::fprintf(stderr, "printing failed\n");
    });
}

}  // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform unless the caller chose one, so the benchmark needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A missing argument gives 10. atoi turns text such as "abc" into 0, and std::max raises 0 or
    // a negative value to 1.
    const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    // Megabytes are shifted into bytes; for example, 10 << 20 is 10485760.
    const std::string text = bench::MakeNasmSource(size_t(megabytes) << 20);

    CPfxEditDoc doc;
    doc.OnNewDocument();
    doc.DeleteContents();
    doc.LoadText(text.data(), static_cast<int64_t>(text.size()));
    doc.OnContentReady(nullptr);
    EditInfo language;
    SetUpColouring(language);
    CKivCodeEditorView view;
    doc.AddView(&view);
    platform::QtEditorHost host;
    // The host size gives the window-width wrap its width.
    host.resize(900, 700);
    host.SetClient(&view);
    view.SetEditInfo(&language);
    view.OnInitialUpdate();
    platform::QtPrintService service;

    const double screenWrap = CpuSeconds([&] { view.SetWrapMode(1, 0); });
    // Read after the wrap, so this counts screen rows, not logical lines.
    const int screenRows = doc.rowCount;

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::temp().filePath("pellicor_bench_count.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    int pages = 0;
    // The timed body includes building the device and ending the job, as well as pagination.
    const double paginate = CpuSeconds([&] { pages = PageCount(view, printer); });

    const QString pdf = QDir::temp().filePath("pellicor_bench_print.pdf");
    const double first = PrintPdf(view, service, pdf, 1, 50);
    // Starts the last 50 pages; for example, 3000 pages gives 2951 to the end. Fewer than 50 pages
    // clamps to 1.
    const unsigned lastFrom = static_cast<unsigned>(std::max(1, pages - 49));
    const double last = PrintPdf(view, service, pdf, lastFrom, platform::PrintInfo::kNoLimit);
    // The view points at this EditInfo, so clearing the flag makes the following jobs print
    // without colour until it is set again below.
    language.ColouringEnabled = 0;
    const double firstPlain = PrintPdf(view, service, pdf, 1, 50);
    const double lastPlain = PrintPdf(view, service, pdf, lastFrom, platform::PrintInfo::kNoLimit);
    const double pagesFirstPlain = PagesOnly(view, pdf, 1, 50);
    const double pagesLastPlain = PagesOnly(view, pdf, lastFrom, platform::PrintInfo::kNoLimit);
    language.ColouringEnabled = 1;
    const double pagesFirst = PagesOnly(view, pdf, 1, 50);
    const double pagesLast = PagesOnly(view, pdf, lastFrom, platform::PrintInfo::kNoLimit);
    QFile::remove(pdf);
    // Removes the page-count file as well as the shared print file.
    QFile::remove(printer.outputFileName());

    std::printf("%d MB, %d logical lines\n", megabytes, doc.lineCount);
    std::printf("wrap for the screen %.0f ms (%d rows); paginate for A4 %.0f ms (%d pages, "
                "%.0f pages/s); paginate / wrap %.2f\n",
                screenWrap * 1e3, screenRows, paginate * 1e3, pages, pages / paginate,
                paginate / screenWrap);
    std::printf("50 pages to PDF, coloured: first %.0f ms (%.1f pages/s), last %.0f ms (%.1f "
                "pages/s), last / first %.2f\n",
                first * 1e3, 50 / first, last * 1e3, 50 / last, last / first);
    std::printf("50 pages to PDF, plain: first %.0f ms (%.1f pages/s), last %.0f ms (%.1f "
                "pages/s), last / first %.2f\n",
                firstPlain * 1e3, 50 / firstPlain, lastPlain * 1e3, 50 / lastPlain,
                lastPlain / firstPlain);
    std::printf("50 pages alone (after pagination), coloured: first %.0f ms (%.0f pages/s), last "
                "%.0f ms (%.0f pages/s), last / first %.2f\n",
                pagesFirst * 1e3, 50 / pagesFirst, pagesLast * 1e3, 50 / pagesLast,
                pagesLast / pagesFirst);
    std::printf("50 pages alone (after pagination), plain: first %.0f ms (%.0f pages/s), last "
                "%.0f ms (%.0f pages/s), last / first %.2f\n",
                pagesFirstPlain * 1e3, 50 / pagesFirstPlain, pagesLastPlain * 1e3,
                50 / pagesLastPlain, pagesLastPlain / pagesFirstPlain);
    std::printf("(processor time; each print job paginates the whole document first)\n");
    std::printf("goals: paginate / wrap <= 2; last / first <= 1\n");
    host.SetClient(nullptr);
    doc.RemoveView(&view);
    return 0;
}
