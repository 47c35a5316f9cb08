// QtPrintDevice and QtPrintService.
#include "platform/qt/qt_printing.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/code_page.h"
#include "platform/document.h"
#include "platform/preview_print.h"
#include "platform/qt/qt_surface.h"

namespace platform {

namespace {
// COLORREF keeps red in the low byte, green in the next and blue in the third, so 0x00FF8000 gives
// red 0x00, green 0x80 and blue 0xFF.
QColor ToQColor(COLORREF c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}
// Right and bottom are built as left plus width and top plus height, so they are one past the last
// pixel.
Rect ToRect(const QRectF& r) {
    const QRect i = r.toRect();
    return Rect{i.left(), i.top(), i.left() + i.width(), i.top() + i.height()};
}
// "打印预览 - " and the title of the view's document: the name of its file, in the file
// system's own bytes (as the path it came from), not in the code page.
QString PreviewCaption(const CView& view) {
    const CDocument* doc = view.GetDocument();
    const std::string title = doc != nullptr ? doc->GetTitle() : std::string();
    return QStringLiteral("打印预览 - ") + QFile::decodeName(QByteArray::fromStdString(title));
}
}  // namespace

QtPrintDevice::QtPrintDevice(QPrinter& printer)
    : m_printer(printer), m_measuring(std::make_unique<QtSurface>(&printer)) {}

QtPrintDevice::~QtPrintDevice() {
    // The page surface draws through m_painter, so it is dropped before the painter ends the job.
    m_page.reset();
    if (m_painter.isActive()) m_painter.end();
}

int QtPrintDevice::ResolutionX() const {
    return m_printer.logicalDpiX();
}

int QtPrintDevice::ResolutionY() const {
    return m_printer.logicalDpiY();
}

Rect QtPrintDevice::PaperRect() const {
    // The paper is placed at the origin, while PrintableRect keeps the page's offset within the
    // paper.
    const QRectF paper = m_printer.paperRect(QPrinter::DevicePixel);
    return Rect{0, 0, qRound(paper.width()), qRound(paper.height())};
}

Rect QtPrintDevice::PrintableRect() const {
    return ToRect(m_printer.pageRect(QPrinter::DevicePixel));
}

COLORREF QtPrintDevice::NearestColour(COLORREF colour) const {
    // Any mode other than colour maps to grey by qGray's weighting, so pure red (255, 0, 0)
    // becomes grey 87.
    if (m_printer.colorMode() == QPrinter::Color) return colour;
    const int grey = qGray(ToQColor(colour).rgb());
    return Rgb(grey, grey, grey);
}

DrawSurface& QtPrintDevice::Surface() {
    // Between pages, and before the first, callers get the measuring surface built on the printer,
    // which can measure but paints nothing.
    if (m_page) return *m_page;
    return *m_measuring;
}

void QtPrintDevice::DottedLine(Point from, Point to, COLORREF colour) {
    if (!m_painter.isActive()) return;
    m_painter.save();
    // Clipping is turned off so the dotted line can reach past the page surface's clip; save and
    // restore put the clip back.
    m_painter.setClipping(false);
    QPen pen(ToQColor(colour));
    pen.setStyle(Qt::DotLine);
    pen.setWidth(0);  // one device pixel, as thin as the device draws
    m_painter.setPen(pen);
    m_painter.drawLine(from.x, from.y, to.x, to.y);
    m_painter.restore();
}

bool QtPrintDevice::StartPage() {
    // The first page comes from QPainter::begin itself; calling newPage then as well would add a
    // blank page at the start.
    if (!m_started) {
        if (!m_painter.begin(&m_printer)) return false;
        m_started = true;
    } else if (!m_printer.newPage()) {
        return false;
    }
    const Rect printable = PrintableRect();
    // Each page gets a fresh surface sized to the printable area, with its origin at that area's
    // top-left corner.
    m_page =
        std::make_unique<QtSurface>(m_painter, Rect{0, 0, printable.Width(), printable.Height()});
    return true;
}

bool QtPrintDevice::EndPage() {
    m_page.reset();
    // Returns false when begin failed or the painter has already ended.
    return m_painter.isActive();
}

// Installs itself as the current service and restores the previous one on destruction, so services
// must be destroyed in the reverse order of their creation.
QtPrintService::QtPrintService() : m_previous(SetPrintService(this)) {}

QtPrintService::~QtPrintService() {
    SetPrintService(m_previous);
}

QWidget* QtPrintService::WidgetOf(const CView& view) {
    return dynamic_cast<QWidget*>(view.Window());
}

Point QtPrintService::ScreenResolution(const CView& view) const {
    if (const QWidget* widget = WidgetOf(view)) {
        return Point{widget->logicalDpiX(), widget->logicalDpiY()};
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return Point{96, 96};
    return Point{qRound(screen->logicalDotsPerInchX()), qRound(screen->logicalDotsPerInchY())};
}

bool QtPrintService::HasVisibleTopLevel(const CView& view) const {
    const QWidget* widget = WidgetOf(view);
    return widget != nullptr && widget->window()->isVisible();
}

void QtPrintService::SetPdfOutput(std::optional<PdfOutput> output) {
    m_pdf = std::move(output);
    // Setting a PdfOutput only stores it; ApplyPdfOutput applies it in ChoosePrinter or
    // RunPreview. Clearing it puts the printer back to native output at once.
    if (!m_pdf) {
        m_printer.setOutputFileName(QString());
        m_printer.setOutputFormat(QPrinter::NativeFormat);
    }
}

void QtPrintService::ApplyPdfOutput() {
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(m_pdf->path);
    m_printer.setPageSize(m_pdf->pageSize);
    // With zero margins the page rectangle covers the whole paper.
    m_printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    m_printer.setColorMode(QPrinter::Color);
}

bool QtPrintService::ChoosePrinter(CView& view, PrintInfo& info) {
    // For PDF output no dialog is shown, and the page range comes from the stored options.
    if (m_pdf) {
        ApplyPdfOutput();
        info.fromPage = m_pdf->fromPage;
        info.toPage = m_pdf->toPage;
        return true;
    }
    QWidget* owner = WidgetOf(view);
    QPrintDialog dialog(&m_printer, owner != nullptr ? owner->window() : nullptr);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(static_cast<int>(info.minPage), static_cast<int>(info.maxPage));
    if (dialog.exec() != QDialog::Accepted) return false;
    // A reversed range is narrowed to its first page: entering 5 to 3 prints page 5 only. A
    // fromPage of 0 means no range was chosen, which prints everything.
    if (m_printer.printRange() == QPrinter::PageRange && m_printer.fromPage() > 0) {
        info.fromPage = static_cast<unsigned>(m_printer.fromPage());
        info.toPage = static_cast<unsigned>(std::max(m_printer.toPage(), m_printer.fromPage()));
    } else {
        info.fromPage = 1;
        info.toPage = PrintInfo::kNoLimit;
    }
    return true;
}

bool QtPrintService::PrintPages(CView& view, PrintInfo& info) {
    bool result = false;
    {
        QtPrintDevice device(m_printer);
        result = RunPrintPages(view, device, info);
    }  // the painter ends here: the file or spool job is complete
    // Records info as RunPrintPages left it, after the device has finished the job.
    m_lastJob = info;
    return result;
}

// With a preview print handler installed, the preview's print button hands the request to it
// (and closes the preview when it agrees) instead of printing from inside the preview.
void QtPrintService::RedirectPreviewPrintButton(QPrintPreviewDialog& dialog) {
    // Without a handler the dialog's own print button is left in place.
    if (!CurrentPreviewPrintHandler()) return;
    // Actions are matched by their translated "Print" text, so an action with any other text is
    // not redirected.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->text() != printText) continue;
        // Every slot on triggered is removed, so the preview's built-in printing does not run as
        // well.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, &dialog, [&dialog] {
            // The handler is looked up when the button is clicked, not when the dialog is set up.
            const PreviewPrintHandler& handler = CurrentPreviewPrintHandler();
            if (handler && handler()) dialog.accept();
        });
    }
}

bool QtPrintService::RunPreview(CView& view, PrintInfo& info) {
    if (m_pdf) ApplyPdfOutput();
    QWidget* owner = WidgetOf(view);
    QPrintPreviewDialog dialog(&m_printer, owner != nullptr ? owner->window() : nullptr);
    dialog.setWindowTitle(PreviewCaption(view));
    // The preview renders again whenever its page set-up changes; each rendering is a job.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* printer) {
        // Each rendering works on a copy, so one rendering's changes to the page range never reach
        // the next; m_lastJob holds the latest.
        PrintInfo job = info;
        QtPrintDevice device(*printer);
        RunPrintPages(view, device, job);
        m_lastJob = job;
    });
    RedirectPreviewPrintButton(dialog);
    if (m_previewShown) {
        // The zero-delay timer fires once exec has started its event loop, so the callback sees
        // the dialog already running.
        QTimer::singleShot(0, &dialog, [&] { m_previewShown(dialog); });
    }
    dialog.exec();
    // Returns true however the preview was closed.
    return true;
}

}  // namespace platform
