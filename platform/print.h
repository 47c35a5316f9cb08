// Printing: the job record, the device a job draws on, and the host's print service.
#pragma once

#include <memory>

#include "platform/geometry.h"
#include "platform/surface.h"

namespace platform {

class CView;

// What a job carries between the print framework and the view.
struct PrintInfo {
    // "To the end": above any page count (a 100 MB text has more than 65535 pages), and still
    // an int for toolkits that count pages in ints.
    static constexpr unsigned kNoLimit = 0x7FFFFFFF;
    bool preview = false;
    bool direct = false;            // print without the dialog
    bool continuePrinting = true;   // cleared by the view to stop the job
    unsigned minPage = 1;           // pages the dialog offers
    unsigned maxPage = kNoLimit;
    unsigned fromPage = 1;          // pages chosen (1-based, inclusive)
    unsigned toPage = kNoLimit;
    unsigned currentPage = 1;       // the page being printed
    bool failed = false;            // the job could not print (the view reported why)
};

// "No valid colour": what a device answers when it cannot tell its nearest colour.
inline constexpr COLORREF kInvalidColour = 0xFFFFFFFF;

// A printer (or the preview's pages) for the length of one job. Coordinates are device pixels
// with the origin at the top-left of the printable area.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // Pixels per inch.
    virtual int ResolutionX() const = 0;
    virtual int ResolutionY() const = 0;
    // The whole sheet, in device pixels: (0, 0, width, height).
    virtual Rect PaperRect() const = 0;
    // The area the printer can print on, in sheet coordinates (its left and top are the
    // unprintable border on those sides).
    virtual Rect PrintableRect() const = 0;
    // The colour the device prints for `colour`, or kInvalidColour.
    virtual COLORREF NearestColour(COLORREF colour) const = 0;

    // Draws on the current page; before the first page it measures only.
    virtual DrawSurface& Surface() = 0;
    // A dotted line of the given colour, one device pixel wide (the preview's guides).
    virtual void DottedLine(Point from, Point to, COLORREF colour) = 0;
    // Page brackets; false when the device failed (the job stops).
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
};

// The host's print dialogs and devices. The view reaches it through CView's print commands.
class PrintService {
public:
    virtual ~PrintService() = default;
    // Screen pixels per inch where the view is shown.
    virtual Point ScreenResolution(const CView& view) const = 0;
    // Whether the view's outermost ancestor window exists and is shown.
    virtual bool HasVisibleTopLevel(const CView& view) const = 0;
    // The print dialog: chooses the printer and the pages (fromPage, toPage). false when the
    // user cancelled. Not called for previews or direct printing.
    virtual bool ChoosePrinter(CView& view, PrintInfo& info) = 0;
    // Prints on the chosen printer: opens a device and runs RunPrintPages on it.
    virtual bool PrintPages(CView& view, PrintInfo& info) = 0;
    // Shows the preview and returns once it was closed; it renders through RunPrintPages.
    virtual bool RunPreview(CView& view, PrintInfo& info) = 0;
};

// The process's print service; null when the host offers none (printing then fails).
PrintService* CurrentPrintService();
// Installs a service (null removes it); returns the previous one.
PrintService* SetPrintService(PrintService* service);

// The framework's page loop: begin, for each page of [fromPage, toPage] prepare-DC, page
// start, print, page end, then end. Returns false when the view stopped the job because it
// failed, or a page could not be started or ended.
bool RunPrintPages(CView& view, PrintDevice& device, PrintInfo& info);

}  // namespace platform
