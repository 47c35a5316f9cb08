// Printing with Qt print support: a QPrinter as a print device, the print dialog, the preview
// and PDF output without dialogs.
#pragma once

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/print.h"

class QPrintPreviewDialog;
class QWidget;

namespace platform {

class QtSurface;

// One job on a QPrinter. Painting starts with the first page, so a job that prints no page
// writes nothing.
class QtPrintDevice : public PrintDevice {
public:
    explicit QtPrintDevice(QPrinter& printer);
    ~QtPrintDevice() override;
    QtPrintDevice(const QtPrintDevice&) = delete;
    QtPrintDevice& operator=(const QtPrintDevice&) = delete;

    int ResolutionX() const override;
    int ResolutionY() const override;
    Rect PaperRect() const override;
    Rect PrintableRect() const override;
    COLORREF NearestColour(COLORREF colour) const override;
    DrawSurface& Surface() override;
    void DottedLine(Point from, Point to, COLORREF colour) override;
    bool StartPage() override;
    bool EndPage() override;

private:
    QPrinter& m_printer;
    QPainter m_painter;
    std::unique_ptr<QtSurface> m_measuring;
    std::unique_ptr<QtSurface> m_page;
    bool m_started = false;
};

// Installs itself as the process's print service for its lifetime.
class QtPrintService : public PrintService {
public:
    // Printing to a PDF file instead of a printer: no dialog, the given sheet, no border the
    // printer cannot print on, and the pages the caller chose.
    struct PdfOutput {
        QString path;
        QPageSize pageSize{QPageSize::A4};
        unsigned fromPage = 1;
        unsigned toPage = PrintInfo::kNoLimit;
    };

    QtPrintService();
    ~QtPrintService() override;
    QtPrintService(const QtPrintService&) = delete;
    QtPrintService& operator=(const QtPrintService&) = delete;

    Point ScreenResolution(const CView& view) const override;
    bool HasVisibleTopLevel(const CView& view) const override;
    bool ChoosePrinter(CView& view, PrintInfo& info) override;
    bool PrintPages(CView& view, PrintInfo& info) override;
    bool RunPreview(CView& view, PrintInfo& info) override;

    // Prints (and previews) to PDF from now on; nullopt goes back to the printer and dialog.
    void SetPdfOutput(std::optional<PdfOutput> output);
    // Called once the preview is shown (for closing it from code, or taking a picture).
    void SetPreviewShownHook(std::function<void(QPrintPreviewDialog&)> hook) {
        m_previewShown = std::move(hook);
    }
    // The last job's record as the view left it (page range clamped to the page count).
    const PrintInfo& LastJob() const { return m_lastJob; }
    QPrinter& Printer() { return m_printer; }

private:
    static QWidget* WidgetOf(const CView& view);
    void ApplyPdfOutput();
    static void RedirectPreviewPrintButton(QPrintPreviewDialog& dialog);

    QPrinter m_printer{QPrinter::HighResolution};
    std::optional<PdfOutput> m_pdf;
    std::function<void(QPrintPreviewDialog&)> m_previewShown;
    PrintInfo m_lastJob;
    PrintService* m_previous = nullptr;
};

}  // namespace platform
