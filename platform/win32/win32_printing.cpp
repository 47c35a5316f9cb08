// Win32PrintDevice, the printer choice and Win32PrintService.
#include "platform/win32/win32_printing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/code_page.h"
#include "platform/document.h"
#include "platform/preview_print.h"
#include "platform/wide_path_win32.h"
#include "platform/win32/gdi_surface.h"
#include "platform/win32/native_window.h"
#include "platform/win32/print_preview_window.h"
#include "platform/win32/print_progress_window.h"

// After windows.h, which it needs.
#include <winspool.h>

namespace platform {

// ---- Sheets ----------------------------------------------------------------------------------

PrintSheet PrintSheet::DefaultA4() {
    // The member initialisers already describe this sheet: 4960 × 7016 pixels at 600 dpi, all of
    // it printable, in colour.
    return PrintSheet{};
}

// For example, a printer at 600 dpi with a physical offset of 100 pixels, HORZRES 4760 and
// PHYSICALWIDTH 4960 gives paper 0..4960 and printable 100..4860.
PrintSheet PrintSheet::OfPrinter(HDC printer) {
    PrintSheet sheet;
    sheet.resolutionX = std::max(1, ::GetDeviceCaps(printer, LOGPIXELSX));
    sheet.resolutionY = std::max(1, ::GetDeviceCaps(printer, LOGPIXELSY));
    const int printableWidth = ::GetDeviceCaps(printer, HORZRES);
    const int printableHeight = ::GetDeviceCaps(printer, VERTRES);
    const int left = ::GetDeviceCaps(printer, PHYSICALOFFSETX);
    const int top = ::GetDeviceCaps(printer, PHYSICALOFFSETY);
    // A context that is no printer has no physical sheet: its printable area is all of it.
    const int width = std::max(::GetDeviceCaps(printer, PHYSICALWIDTH), left + printableWidth);
    const int height = std::max(::GetDeviceCaps(printer, PHYSICALHEIGHT), top + printableHeight);
    sheet.paper = Rect{0, 0, width, height};
    sheet.printable = Rect{left, top, left + printableWidth, top + printableHeight};
    return sheet;
}

namespace {
int Millimetres(int pixels, int resolution) {
    // The max keeps a zero resolution from dividing by zero; for example, 4960 pixels at 600 dpi
    // give 4960 × 25.4 / 600 = 209.97, rounded to 210.
    return static_cast<int>(std::lround(pixels * 25.4 / std::max(1, resolution)));
}
}  // namespace

std::wstring PrintSheet::Describe() const {
    // The paper is converted to whole millimetres before the comparison below, so DefaultA4's 4960
    // × 7016 pixels come out as exactly 210 × 297.
    const int width = Millimetres(paper.Width(), resolutionX);
    const int height = Millimetres(paper.Height(), resolutionY);
    wchar_t text[96];
    if (width == 210 && height == 297) {
        std::swprintf(text, std::size(text), L"A4，%d dpi", resolutionX);
    } else {
        std::swprintf(text, std::size(text), L"%d × %d 毫米，%d dpi", width, height, resolutionX);
    }
    std::wstring description = text;
    if (greyscale) description += L"，灰度";
    return description;
}

// ---- Metafiles -------------------------------------------------------------------------------

EnhancedMetafile& EnhancedMetafile::operator=(EnhancedMetafile&& other) noexcept {
    // Without the self-check, Reset would delete the handle that is about to be kept.
    if (this != &other) {
        Reset();
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

void EnhancedMetafile::Reset() {
    if (m_handle != nullptr) ::DeleteEnhMetaFile(m_handle);
    m_handle = nullptr;
}

// ---- The device ------------------------------------------------------------------------------

Win32PrintDevice::Win32PrintDevice(HDC dc, const PrintSheet& sheet, Pages pages)
    : m_dc(dc), m_sheet(sheet), m_pages(pages) {}

Win32PrintDevice::~Win32PrintDevice() {
    // An open page is ended first, so its spooler page or metafile is closed before the surfaces
    // and the scratch context go.
    if (m_pageDc != nullptr) EndPage();
    m_measuring.reset();
    // The scratch metafile only served for measuring, so its recording is closed and thrown away
    // at once.
    if (m_scratch != nullptr) ::DeleteEnhMetaFile(::CloseEnhMetaFile(m_scratch));
}

Rect Win32PrintDevice::PageRect() const {
    // The origin is the printable area's top-left, so the page runs from 0 to the printable size,
    // not the paper size.
    return Rect{0, 0, m_sheet.printable.Width(), m_sheet.printable.Height()};
}

COLORREF Win32PrintDevice::NearestColour(COLORREF colour) const {
    if (m_sheet.greyscale) {
        // The weights a greyscale rendering gives red, green and blue (out of 32).
        const int red = static_cast<int>(colour & 0xFF);
        const int green = static_cast<int>((colour >> 8) & 0xFF);
        const int blue = static_cast<int>((colour >> 16) & 0xFF);
        // For example, pure red (255, 0, 0) gives 255 × 11 / 32 = 87, while white stays 255
        // because the weights add up to 32.
        const int grey = (red * 11 + green * 16 + blue * 5) / 32;
        return Rgb(grey, grey, grey);
    }
    const COLORREF nearest = ::GetNearestColor(m_dc, colour);
    // GDI's CLR_INVALID is passed on as the platform's kInvalidColour.
    return nearest == CLR_INVALID ? kInvalidColour : nearest;
}

DrawSurface& Win32PrintDevice::Surface() {
    // While a page is open, text is measured on the page's own surface; outside pages, one
    // measuring surface is made on first use and kept.
    if (m_page) return *m_page;
    if (!m_measuring) {
        // Text on metafiles is measured the way it is laid out there: in whole stretches.
        if (m_pages == Pages::Metafiles) m_scratch = BeginMetafilePage();
        HDC measuring = m_scratch != nullptr ? m_scratch : m_dc;
        m_measuring = std::make_unique<GdiSurface>(measuring, PageRect());
    }
    return *m_measuring;
}

void Win32PrintDevice::DottedLine(Point from, Point to, COLORREF colour) {
    if (m_pageDc == nullptr) return;
    // The saved state brings back the clip region, pen and background mode that this line changes.
    const int saved = ::SaveDC(m_pageDc);
    ::SelectClipRgn(m_pageDc, nullptr);  // the guides run across the whole printable area
    // Width 0 draws one device pixel wide, and PS_DOT is only honoured for such thin pens.
    HPEN pen = ::CreatePen(PS_DOT, 0, colour);
    ::SelectObject(m_pageDc, pen);
    ::SetBkMode(m_pageDc, TRANSPARENT);
    ::MoveToEx(m_pageDc, from.x, from.y, nullptr);
    ::LineTo(m_pageDc, to.x, to.y);
    ::RestoreDC(m_pageDc, saved);
    ::DeleteObject(pen);
}

// The metafile's frame (in 0.01 mm of the reference device) covers the printable area
// drawn in the reference device's pixels, so that one logical unit is one sheet pixel.
HDC Win32PrintDevice::BeginMetafilePage() {
    // For example, a 4800-pixel-wide page on a reference of HORZSIZE 203 mm and HORZRES 4800 gives
    // a frame 4800 × 20300 / 4800 = 20300 hundredths of a millimetre wide.
    const Rect page = PageRect();
    const int mmWide = std::max(1, ::GetDeviceCaps(m_dc, HORZSIZE));
    const int mmHigh = std::max(1, ::GetDeviceCaps(m_dc, VERTSIZE));
    const int pixelsWide = std::max(1, ::GetDeviceCaps(m_dc, HORZRES));
    const int pixelsHigh = std::max(1, ::GetDeviceCaps(m_dc, VERTRES));
    const RECT frame{0, 0, static_cast<LONG>(MulDiv(page.Width(), mmWide * 100, pixelsWide)),
                     static_cast<LONG>(MulDiv(page.Height(), mmHigh * 100, pixelsHigh))};
    return ::CreateEnhMetaFileW(m_dc, nullptr, &frame, L"Pellicor\0page\0");
}

bool Win32PrintDevice::StartPage() {
    // Starting a page while one is open ends that one first; if ending it fails, no new page
    // starts.
    if (m_pageDc != nullptr && !EndPage()) return false;
    // The callback runs before the spooler opens a page, so a cancel leaves no empty page behind.
    if (m_pageStarting && !m_pageStarting()) return false;
    switch (m_pages) {
        case Pages::Printer:
            if (::StartPage(m_dc) <= 0) return false;
            m_pageDc = m_dc;
            break;
        case Pages::Canvas: {
            m_pageDc = m_dc;
            const Rect page = PageRect();
            ::PatBlt(m_dc, 0, 0, page.Width(), page.Height(), WHITENESS);
            break;
        }
        case Pages::Metafiles:
            m_pageDc = BeginMetafilePage();
            if (m_pageDc == nullptr) return false;
            break;
    }
    // The number is raised only once the page really started, so the first page that pageDone sees
    // is 1.
    ++m_pageNumber;
    m_page = std::make_unique<GdiSurface>(m_pageDc, PageRect());
    return true;
}

bool Win32PrintDevice::EndPage() {
    if (m_pageDc == nullptr) return false;
    m_page.reset();  // gives the page's context its objects back before it ends
    HDC pageDc = m_pageDc;
    // The member is cleared before ending, so the destructor or the next StartPage never ends the
    // same page twice, even if ending fails.
    m_pageDc = nullptr;
    switch (m_pages) {
        case Pages::Printer:
            return ::EndPage(pageDc) > 0;
        case Pages::Canvas:
            if (m_pageDone) m_pageDone(m_pageNumber);
            return true;
        case Pages::Metafiles: {
            HENHMETAFILE metafile = ::CloseEnhMetaFile(pageDc);
            if (metafile == nullptr) return false;
            // The metafile handle now belongs to an EnhancedMetafile, which deletes it when it is
            // dropped.
            m_metafiles.emplace_back(metafile);
            return true;
        }
    }
    return false;
}

// ---- The chosen printer ----------------------------------------------------------------------

void ChosenPrinter::Adopt(HGLOBAL devMode, HGLOBAL devNames) {
    // The dialog reuses the handles it was given or frees them when it replaces them.
    m_devMode = devMode;
    m_devNames = devNames;
}

void ChosenPrinter::Clear() {
    // Both blocks are global memory handed out by the print dialog, so GlobalFree releases them.
    if (m_devMode != nullptr) ::GlobalFree(m_devMode);
    if (m_devNames != nullptr) ::GlobalFree(m_devNames);
    m_devMode = m_devNames = nullptr;
}

bool ChosenPrinter::UseDefault() {
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    // PD_RETURNDEFAULT fills in the default printer's handles without showing the dialog.
    dialog.Flags = PD_RETURNDEFAULT | PD_NOWARNING;
    if (!::PrintDlgW(&dialog)) return false;
    Clear();
    Adopt(dialog.hDevMode, dialog.hDevNames);
    return IsSet();
}

HDC ChosenPrinter::CreateDc() const {
    if (m_devNames == nullptr) return nullptr;
    const auto* names = static_cast<const DEVNAMES*>(::GlobalLock(m_devNames));
    if (names == nullptr) return nullptr;
    // The DEVNAMES offsets count wide characters from the start of the block, hence a wchar_t base
    // pointer.
    const auto* base = reinterpret_cast<const wchar_t*>(names);
    const auto* mode =
        m_devMode != nullptr ? static_cast<const DEVMODEW*>(::GlobalLock(m_devMode)) : nullptr;
    HDC dc = ::CreateDCW(base + names->wDriverOffset, base + names->wDeviceOffset, nullptr, mode);
    // Both blocks are locked only for the CreateDCW call and unlocked once it has returned.
    if (mode != nullptr) ::GlobalUnlock(m_devMode);
    ::GlobalUnlock(m_devNames);
    return dc;
}

bool ChosenPrinter::Monochrome() const {
    if (m_devMode == nullptr) return false;
    const auto* mode = static_cast<const DEVMODEW*>(::GlobalLock(m_devMode));
    if (mode == nullptr) return false;
    // dmColor is read only when the DM_COLOR bit says the driver filled it in; otherwise the
    // printer counts as colour.
    const bool mono = (mode->dmFields & DM_COLOR) != 0 && mode->dmColor == DMCOLOR_MONOCHROME;
    ::GlobalUnlock(m_devMode);
    return mono;
}

// ---- The service -----------------------------------------------------------------------------

Win32PrintService::Win32PrintService() : m_previous(SetPrintService(this)) {}

Win32PrintService::~Win32PrintService() {
    // Putting back the service that was in place when this one installed itself makes services
    // nest, provided they are destroyed in reverse order.
    SetPrintService(m_previous);
}

HWND Win32PrintService::OwnerOf(const CView& view) {
    HWND hwnd = HandleOf(view.Window());
    // Dialogs belong to the root window, not to the view's child window.
    return hwnd != nullptr ? ::GetAncestor(hwnd, GA_ROOT) : nullptr;
}

HWND Win32PrintService::WindowsOwner(const CView& view) const {
    return m_previewOwner != nullptr ? m_previewOwner : OwnerOf(view);
}

std::wstring Win32PrintService::TitleOf(const CView& view) {
    const CDocument* doc = view.GetDocument();
    const std::string title = doc != nullptr ? doc->GetTitle() : std::string();
    std::wstring wide;
    // A title that is not valid UTF-8 is read as bytes of the ANSI code page; its UTF-16 units are
    // copied into the wide string one for one.
    if (WideFromUtf8(title, wide)) return wide;
    const std::u16string units = AnsiCodePage().ToUtf16(title);
    return std::wstring(units.begin(), units.end());
}

Point Win32PrintService::ScreenResolution(const CView& view) const {
    HWND hwnd = HandleOf(view.Window());
    HDC dc = ::GetDC(hwnd);
    // Without a context, the usual 96 dpi is assumed.
    if (dc == nullptr) return Point{96, 96};
    const Point resolution{::GetDeviceCaps(dc, LOGPIXELSX), ::GetDeviceCaps(dc, LOGPIXELSY)};
    ::ReleaseDC(hwnd, dc);
    return resolution;
}

bool Win32PrintService::HasVisibleTopLevel(const CView& view) const {
    HWND root = OwnerOf(view);
    return root != nullptr && ::IsWindowVisible(root);
}

namespace {
WORD DialogPage(unsigned page) {
    // For example, page 0 becomes 1 and any page above 65535 becomes 65535, the dialog's 16-bit
    // limit.
    return static_cast<WORD>(std::clamp<unsigned>(page, 1, 0xFFFF));
}

bool AnyPrinterInstalled() {
    DWORD needed = 0;
    DWORD count = 0;
    ::EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed,
                    &count);
    // A query without a buffer only reports the bytes needed, so any non-zero size means at least
    // one printer exists.
    return needed > 0;
}

}  // namespace

bool Win32PrintService::ChoosePrinter(CView& view, PrintInfo& info) {
    // In metafile mode no dialog is shown; the range set with SetMetafileOutput is used.
    if (m_metafiles) {
        info.fromPage = m_metafiles->fromPage;
        info.toPage = m_metafiles->toPage;
        return true;
    }
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = WindowsOwner(view);
    dialog.hDevMode = m_printer.DevMode();  // the last choice comes up again
    dialog.hDevNames = m_printer.DevNames();
    dialog.Flags =
        PD_ALLPAGES | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE;
    // The dialog counts pages in 16 bits; "to the end" is its highest page.
    dialog.nMinPage = DialogPage(info.minPage);
    // The maximum is never below the minimum, so a document with 0 pages still opens the dialog at
    // 1..1.
    dialog.nMaxPage = std::max(dialog.nMinPage, DialogPage(info.maxPage));
    dialog.nFromPage = dialog.nMinPage;
    dialog.nToPage = dialog.nMaxPage;
    // The dialog's error code is not cleared by a cancel: only a new one tells.
    const DWORD errorBefore = ::CommDlgExtendedError();
    const BOOL chosen = ::PrintDlgW(&dialog);
    // The handles are adopted even after a cancel, because the dialog may have replaced the ones
    // it was given.
    m_printer.Adopt(dialog.hDevMode, dialog.hDevNames);
    if (!chosen) {
        // Cancelling is no failure; a dialog that could not open (no printer) is.
        const DWORD error = ::CommDlgExtendedError();
        if ((error != 0 && error != errorBefore) || !AnyPrinterInstalled()) info.failed = true;
        return false;
    }
    // Without a page range, the job prints from page 1 to the end.
    if ((dialog.Flags & PD_PAGENUMS) != 0) {
        info.fromPage = dialog.nFromPage;
        info.toPage = std::max(dialog.nToPage, dialog.nFromPage);
    } else {
        info.fromPage = 1;
        info.toPage = PrintInfo::kNoLimit;
    }
    return true;
}

bool Win32PrintService::PrintToMetafiles(CView& view, PrintInfo& info) {
    // The screen context is the metafiles' reference device.
    HDC screen = ::GetDC(nullptr);
    bool result = false;
    {
        Win32PrintDevice device(screen, m_metafiles->sheet, Win32PrintDevice::Pages::Metafiles);
        result = RunPrintPages(view, device, info);
        // The pages recorded here replace those of the previous metafile print.
        m_printedPages = device.TakeMetafiles();
    }
    ::ReleaseDC(nullptr, screen);
    return result;
}

bool Win32PrintService::PrintToPrinter(CView& view, PrintInfo& info) {
    // Without an earlier choice, the default printer is looked up; if there is none, the job
    // fails.
    if (!m_printer.IsSet() && !m_printer.UseDefault()) {
        info.failed = true;
        return false;
    }
    HDC dc = m_printer.CreateDc();
    if (dc == nullptr) {
        info.failed = true;
        return false;
    }
    PrintSheet sheet = PrintSheet::OfPrinter(dc);
    sheet.greyscale = m_printer.Monochrome();
    const std::wstring title = TitleOf(view);
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = title.c_str();
    // An empty output file sends the job to the printer's port.
    document.lpszOutput = m_outputFile.empty() ? nullptr : m_outputFile.c_str();
    bool result = false;
    if (::StartDocW(dc, &document) > 0) {
        PrintProgressWindow progress(WindowsOwner(view), title);
        {
            // The device's scope ends before EndDoc or AbortDoc, so its destructor closes any page
            // still open within the document.
            Win32PrintDevice device(dc, sheet, Win32PrintDevice::Pages::Printer);
            // Each page first shows its number in the progress window; a Cancel there stops the
            // job before that page starts.
            device.SetPageStarting([&] {
                progress.ShowPage(info.currentPage);
                return !progress.Cancelled();
            });
            result = RunPrintPages(view, device, info);
        }
        if (progress.Cancelled()) {
            ::AbortDoc(dc);
            result = true;  // the user's choice, not a failure
        } else if (result) {
            result = ::EndDoc(dc) > 0;
        } else {
            ::AbortDoc(dc);
        }
    } else {
        info.failed = true;
    }
    ::DeleteDC(dc);
    return result;
}

bool Win32PrintService::PrintPages(CView& view, PrintInfo& info) {
    // Metafile output, once set, takes the place of the printer for every job.
    const bool result = m_metafiles ? PrintToMetafiles(view, info) : PrintToPrinter(view, info);
    // The record is kept as the view left it, for LastJob.
    m_lastJob = info;
    return result;
}

bool Win32PrintService::RunPreview(CView& view, PrintInfo& info) {
    PrintPreviewWindow::Setup setup;
    setup.owner = OwnerOf(view);
    setup.shown = m_previewShown;
    HDC printerDc = nullptr;
    if (m_metafiles) {
        setup.sheet = m_metafiles->sheet;
        setup.sheetNote = L"纸张：" + setup.sheet.Describe();
    } else if ((m_printer.IsSet() || m_printer.UseDefault()) &&
               (printerDc = m_printer.CreateDc()) != nullptr) {
        // The preview shows the chosen printer's sheet, in greys if its settings ask for
        // monochrome.
        setup.sheet = PrintSheet::OfPrinter(printerDc);
        setup.sheet.greyscale = m_printer.Monochrome();
        setup.sheetNote = L"打印机纸张：" + setup.sheet.Describe();
    } else {
        setup.sheet = PrintSheet::DefaultA4();
        setup.sheetNote = L"没有打印机，按默认纸张显示：" + setup.sheet.Describe();
    }
    // The screen context is fetched only when no printer context could be made, so exactly one of
    // the two is the reference.
    HDC screen = printerDc == nullptr ? ::GetDC(nullptr) : nullptr;
    setup.reference = printerDc != nullptr ? printerDc : screen;
    // Print from the preview: the print dialog, then the same pages on the printer; the
    // preview closes once they went out.
    setup.print = [this, &view](HWND preview) {
        // The dialog and the job's progress belong to the preview: the view's window stays
        // disabled under it.
        m_previewOwner = preview;
        // A fresh record takes its page range from the dialog, not from the preview's job.
        PrintInfo job;
        // While the preview is the owner, WindowsOwner hands the dialog and progress window to it.
        const bool chosen = ChoosePrinter(view, job);
        if (chosen) PrintPages(view, job);
        m_previewOwner = nullptr;
        return chosen;
    };
    {
        PrintPreviewWindow window(view, info, std::move(setup));
        // The preview's own result replaces any record that printing from inside it left in
        // m_lastJob.
        m_lastJob = window.Run();
    }
    // Both contexts are freed only after the window is gone, since it drew against them as its
    // reference.
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    if (printerDc != nullptr) ::DeleteDC(printerDc);
    return true;
}

}  // namespace platform
