// A printer and a print service that record every page and dialog, for tests without a printer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_surface.h"
#include "platform/print.h"

namespace platform {

// Pages are HeadlessSurfaces (fixed metrics whatever the font); the sheet, the printable area,
// the resolution and the colour answers are what a test sets.
class HeadlessPrinter : public PrintDevice {
public:
    struct Setup {
        int resolutionX = 192;
        int resolutionY = 192;
        Rect paper{0, 0, 1600, 2240};
        Rect printable{0, 0, 1600, 2240};
        // GetNearestColor; identity when not set.
        std::function<COLORREF(COLORREF)> nearest;
    };
    struct Line {
        Point from;
        Point to;
        COLORREF colour = 0;
    };
    struct Page {
        HeadlessSurface surface;
        std::vector<Line> dottedLines;
    };

    explicit HeadlessPrinter(Setup setup) : m_setup(std::move(setup)) {}

    int ResolutionX() const override { return m_setup.resolutionX; }
    int ResolutionY() const override { return m_setup.resolutionY; }
    Rect PaperRect() const override { return m_setup.paper; }
    Rect PrintableRect() const override { return m_setup.printable; }
    COLORREF NearestColour(COLORREF colour) const override;
    DrawSurface& Surface() override;
    void DottedLine(Point from, Point to, COLORREF colour) override;
    bool StartPage() override;
    bool EndPage() override;

    // Pages in printing order; "StartPage" and "EndPage" in call order.
    const std::vector<std::unique_ptr<Page>>& Pages() const { return m_pages; }
    const std::vector<std::string>& Operations() const { return m_operations; }

private:
    Setup m_setup;
    HeadlessSurface m_measuring;
    std::vector<std::unique_ptr<Page>> m_pages;
    bool m_inPage = false;
    std::vector<std::string> m_operations;
};

// Installs itself as the process's print service for its lifetime. Each print or preview
// makes a HeadlessPrinter from `setup`; the dialog answers as the test says.
class HeadlessPrintService : public PrintService {
public:
    struct Job {
        PrintInfo info;  // as the job left it
        std::unique_ptr<HeadlessPrinter> printer;
        bool result = false;
    };

    HeadlessPrintService();
    ~HeadlessPrintService() override;
    HeadlessPrintService(const HeadlessPrintService&) = delete;
    HeadlessPrintService& operator=(const HeadlessPrintService&) = delete;

    Point ScreenResolution(const CView&) const override { return screenResolution; }
    bool HasVisibleTopLevel(const CView&) const override { return topLevelVisible; }
    bool ChoosePrinter(CView& view, PrintInfo& info) override;
    bool PrintPages(CView& view, PrintInfo& info) override;
    bool RunPreview(CView& view, PrintInfo& info) override;

    // What the test decides.
    HeadlessPrinter::Setup setup;
    Point screenResolution{96, 96};
    bool topLevelVisible = true;
    bool cancelDialog = false;
    unsigned dialogFrom = 1;  // the pages the user picks in the dialog
    unsigned dialogTo = PrintInfo::kNoLimit;
    // The user presses the print button of each preview before it closes.
    bool pressPrintInPreview = false;

    // What happened.
    int dialogsShown = 0;
    std::vector<Job> jobs;

private:
    bool Run(CView& view, PrintInfo& info);
    PrintService* m_previous = nullptr;
};

}  // namespace platform
