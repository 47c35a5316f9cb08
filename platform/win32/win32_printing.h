// Printing on Win32: a print device over a GDI device context, the print dialog, printer jobs
// (with their progress and Cancel), pages recorded as enhanced metafiles, and the print service
// that opens the preview.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/print.h"
#include "platform/win32/windows_api.h"

namespace platform {

class GdiSurface;
class PrintPreviewWindow;

// A sheet in device pixels: its resolution, its whole size and the part a printer can reach.
struct PrintSheet {
    int resolutionX = 600;
    int resolutionY = 600;
    Rect paper{0, 0, 4960, 7016};
    Rect printable{0, 0, 4960, 7016};  // in sheet coordinates
    bool greyscale = false;            // the printer prints greys only

    // A4 at 600 dpi, all of it printable: the sheet used when there is no printer.
    static PrintSheet DefaultA4();
    // The sheet of a printer (or printer information) context, from its device capabilities.
    static PrintSheet OfPrinter(HDC printer);
    // A few words saying which sheet this is, for the preview ("A4，600 dpi").
    std::wstring Describe() const;
};

// An enhanced metafile handle that deletes itself.
class EnhancedMetafile {
public:
    EnhancedMetafile() = default;
    explicit EnhancedMetafile(HENHMETAFILE handle) : m_handle(handle) {}
    ~EnhancedMetafile() { Reset(); }
    EnhancedMetafile(EnhancedMetafile&& other) noexcept : m_handle(other.m_handle) {
        other.m_handle = nullptr;
    }
    EnhancedMetafile& operator=(EnhancedMetafile&& other) noexcept;
    EnhancedMetafile(const EnhancedMetafile&) = delete;
    EnhancedMetafile& operator=(const EnhancedMetafile&) = delete;

    HENHMETAFILE Get() const { return m_handle; }
    void Reset();

private:
    HENHMETAFILE m_handle = nullptr;
};

// One job on a device context the caller owns. Coordinates are the sheet's pixels with the
// origin at the printable area's top-left, which is where a printer context has its origin.
// How pages begin and end depends on the context:
//  - Printer: StartPage/EndPage of the spooler, inside a document the caller started;
//  - Canvas: every page is drawn on the same context (a memory bitmap), cleared to white
//    when it starts; `pageDone` (when set) sees each page before the next covers it;
//  - Metafiles: each page is recorded as an enhanced metafile made against the context as
//    its reference device (a printer, or the screen standing in for the default sheet).
class Win32PrintDevice : public PrintDevice {
public:
    enum class Pages { Printer, Canvas, Metafiles };

    Win32PrintDevice(HDC dc, const PrintSheet& sheet, Pages pages);
    ~Win32PrintDevice() override;
    Win32PrintDevice(const Win32PrintDevice&) = delete;
    Win32PrintDevice& operator=(const Win32PrintDevice&) = delete;

    int ResolutionX() const override { return m_sheet.resolutionX; }
    int ResolutionY() const override { return m_sheet.resolutionY; }
    Rect PaperRect() const override { return m_sheet.paper; }
    Rect PrintableRect() const override { return m_sheet.printable; }
    COLORREF NearestColour(COLORREF colour) const override;
    DrawSurface& Surface() override;
    void DottedLine(Point from, Point to, COLORREF colour) override;
    bool StartPage() override;
    bool EndPage() override;

    // Called before each page starts; false stops the job there (the user cancelled).
    void SetPageStarting(std::function<bool()> pageStarting) {
        m_pageStarting = std::move(pageStarting);
    }
    // Canvas pages: called at the end of each page with its 1-based number.
    void SetPageDone(std::function<void(int page)> pageDone) { m_pageDone = std::move(pageDone); }
    // Metafile pages recorded so far, in printing order (moved out).
    std::vector<EnhancedMetafile> TakeMetafiles() { return std::move(m_metafiles); }
    const PrintSheet& Sheet() const { return m_sheet; }

private:
    Rect PageRect() const;
    HDC BeginMetafilePage();

    HDC m_dc;
    HDC m_scratch = nullptr;  // metafile pages: measured on a metafile too, as they are drawn
    PrintSheet m_sheet;
    Pages m_pages;
    std::unique_ptr<GdiSurface> m_measuring;
    std::unique_ptr<GdiSurface> m_page;
    HDC m_pageDc = nullptr;  // the context of the page being drawn
    int m_pageNumber = 0;
    std::function<void(int)> m_pageDone;
    std::function<bool()> m_pageStarting;
    std::vector<EnhancedMetafile> m_metafiles;
};

// The dialog's choice of printer: DEVMODE and DEVNAMES in global memory, as the print dialog
// hands them out, and the context they open.
class ChosenPrinter {
public:
    ChosenPrinter() = default;
    ~ChosenPrinter() { Clear(); }
    ChosenPrinter(const ChosenPrinter&) = delete;
    ChosenPrinter& operator=(const ChosenPrinter&) = delete;

    // Takes over the dialog's handles (either may be null), freeing the previous ones.
    void Adopt(HGLOBAL devMode, HGLOBAL devNames);
    // Looks up the default printer without showing anything; false when there is none.
    bool UseDefault();
    bool IsSet() const { return m_devNames != nullptr; }
    HGLOBAL DevMode() const { return m_devMode; }
    HGLOBAL DevNames() const { return m_devNames; }
    // A device context for the printer (null on failure); the caller deletes it.
    HDC CreateDc() const;
    // Whether the job settings ask for greys only.
    bool Monochrome() const;
    void Clear();

private:
    HGLOBAL m_devMode = nullptr;
    HGLOBAL m_devNames = nullptr;
};

// Installs itself as the process's print service for its lifetime.
class Win32PrintService : public PrintService {
public:
    // Printing into enhanced metafiles instead of a printer: no dialog, the given sheet (for
    // the preview too) and the pages the caller chose. The pages stay readable through
    // PrintedPages() until the next print.
    struct MetafileOutput {
        PrintSheet sheet = PrintSheet::DefaultA4();
        unsigned fromPage = 1;
        unsigned toPage = PrintInfo::kNoLimit;
    };

    Win32PrintService();
    ~Win32PrintService() override;
    Win32PrintService(const Win32PrintService&) = delete;
    Win32PrintService& operator=(const Win32PrintService&) = delete;

    Point ScreenResolution(const CView& view) const override;
    bool HasVisibleTopLevel(const CView& view) const override;
    bool ChoosePrinter(CView& view, PrintInfo& info) override;
    bool PrintPages(CView& view, PrintInfo& info) override;
    bool RunPreview(CView& view, PrintInfo& info) override;

    // nullopt: the printer and its dialog again.
    void SetMetafileOutput(std::optional<MetafileOutput> output) {
        m_metafiles = std::move(output);
    }
    // Printer jobs go to this file (in the printer's language) instead of the printer's port;
    // empty: to the port.
    void SetPrinterOutputFile(std::wstring path) { m_outputFile = std::move(path); }
    // Called once the preview is shown, inside its message loop (to drive or close it).
    void SetPreviewShownHook(std::function<void(PrintPreviewWindow&)> hook) {
        m_previewShown = std::move(hook);
    }
    // The last job's record as the view left it (page range clamped to the page count).
    const PrintInfo& LastJob() const { return m_lastJob; }
    // The pages of the last print into metafiles.
    const std::vector<EnhancedMetafile>& PrintedPages() const { return m_printedPages; }

    // The top-level window a view's dialogs belong to (null without a Win32 window).
    static HWND OwnerOf(const CView& view);
    // The document's title as UTF-16: the file name's UTF-8, else the code page's bytes.
    static std::wstring TitleOf(const CView& view);

private:
    // The window the print dialog and the progress window belong to.
    HWND WindowsOwner(const CView& view) const;
    bool PrintToMetafiles(CView& view, PrintInfo& info);
    bool PrintToPrinter(CView& view, PrintInfo& info);

    ChosenPrinter m_printer;
    HWND m_previewOwner = nullptr;  // the preview, while its print button prints
    std::wstring m_outputFile;
    std::optional<MetafileOutput> m_metafiles;
    std::function<void(PrintPreviewWindow&)> m_previewShown;
    std::vector<EnhancedMetafile> m_printedPages;
    PrintInfo m_lastJob;
    PrintService* m_previous = nullptr;
};

}  // namespace platform
