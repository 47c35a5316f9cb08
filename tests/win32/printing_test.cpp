// Printing on Win32 into enhanced metafiles: a 300-line GBK document read back from the pages'
// text records, page ranges, sheets, greys and colours, the top-level window printing needs;
// the device on a memory bitmap; document titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/win32/printing_test_fixture.h"

namespace {

using namespace printing_test;

// ---- Printing --------------------------------------------------------------------------------

TEST_F(Win32Printing, PagesHoldTheLinesInOrderWithTheirExactText) {
    const int predicted = Print();
    ASSERT_GT(predicted, 1);
    const auto& pages = service.PrintedPages();
    ASSERT_EQ(static_cast<int>(pages.size()), predicted);

    // Every row of every page: the number, then the line's text decoded from its GBK bytes;
    // pages follow on without a gap, and page 1 gives the rows per page.
    int next = 1;
    int perPage = 0;
    for (int page = 1; page <= predicted; ++page) {
        SCOPED_TRACE(page);
        const std::vector<std::u16string> rows = RowsOf(pages[page - 1].Get());
        ASSERT_FALSE(rows.empty());
        if (page == 1) perPage = static_cast<int>(rows.size());
        if (page < predicted) {
            EXPECT_EQ(static_cast<int>(rows.size()), perPage);
        }
        EXPECT_EQ(next, (page - 1) * perPage + 1);
        for (const std::u16string& row : rows) {
            ASSERT_LE(next, kLines);
            EXPECT_EQ(row, Printed(next)) << "line " << next;
            ++next;
        }
    }
    EXPECT_EQ(RowsOf(pages.front().Get()).front(), Printed(1));
    EXPECT_EQ(RowsOf(pages.back().Get()).back(), Printed(kLines));
    EXPECT_EQ(next, kLines + 1);
    EXPECT_EQ(predicted, (kLines + perPage - 1) / perPage);
}

TEST_F(Win32Printing, PageRangesPrintOnlyTheirPagesAndSmallerSheetsMore) {
    const int a4 = Print();
    ASSERT_GE(a4, 3);
    const std::vector<std::u16string> lastOfAll = RowsOf(service.PrintedPages().back().Get());

    Print(static_cast<unsigned>(a4 - 1));
    ASSERT_EQ(service.PrintedPages().size(), 2u);
    EXPECT_EQ(RowsOf(service.PrintedPages().back().Get()), lastOfAll);

    // A5 at 600 dpi: half the height, so about twice the pages.
    PrintSheet a5;
    a5.paper = platform::Rect{0, 0, 3496, 4960};
    a5.printable = a5.paper;
    const int pagesA5 = Print(1, platform::PrintInfo::kNoLimit, a5);
    EXPECT_GT(pagesA5, a4);
    EXPECT_EQ(static_cast<int>(service.PrintedPages().size()), pagesA5);
}

TEST_F(Win32Printing, GreyscaleSheetsPrintGreysAndColourSheetsTheLanguageColours) {
    struct Case {
        bool greyscale;
        bool blueKeyword;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.greyscale);
        PrintSheet sheet;
        sheet.greyscale = c.greyscale;
        Print(1, 1, sheet);
        ASSERT_EQ(service.PrintedPages().size(), 1u);
        bool blue = false;
        bool onlyGreys = true;
        for (const TextRun& run : RunsOf(service.PrintedPages()[0].Get())) {
            const int red = GetRValue(run.colour);
            const int green = GetGValue(run.colour);
            const int blueLevel = GetBValue(run.colour);
            if (run.text == u"mov") blue = blue || run.colour == RGB(0, 0, 255);
            onlyGreys = onlyGreys && red == green && green == blueLevel;
            // Nothing prints pale enough to vanish on paper.
            EXPECT_FALSE(c.greyscale && red >= 128) << std::hex << run.colour;
        }
        EXPECT_EQ(blue, c.blueKeyword);
        EXPECT_EQ(onlyGreys, c.greyscale);
    }
}

TEST_F(Win32Printing, PrintingNeedsTheViewsTopLevelWindowShown) {
    ::ShowWindow(top.hwnd, SW_HIDE);
    EXPECT_FALSE(service.HasVisibleTopLevel(View()));
    EXPECT_EQ(View().PrintDocument(), 0);
    ::ShowWindow(top.hwnd, SW_SHOW);
    EXPECT_TRUE(service.HasVisibleTopLevel(View()));
    View().AttachWindow(&editor->Window());  // a window without a handle
    EXPECT_FALSE(service.HasVisibleTopLevel(View()));
    EXPECT_EQ(View().PrintDocument(), 0);
}

TEST_F(Win32Printing, PrintingWithoutAnyPrinterFails) {
    if (AnyPrinterInstalled()) GTEST_SKIP() << "a printer is installed: this checks its absence";
    service.SetMetafileOutput(std::nullopt);
    EXPECT_FALSE(View().OnFilePrint(/*direct=*/true));
    // Through the dialog: whatever the system says about the missing printer is answered.
    DialogAnswer answer;
    g_answer = &answer;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, &AnswerPrintDialog);
    EXPECT_EQ(View().PrintDocument(), 0);
    ::KillTimer(nullptr, timer);
    g_answer = nullptr;
}

// ---- The device on a memory bitmap ------------------------------------------------------------

TEST(Win32PrintDevice, CanvasPagesAreClearedAndHandedOverOneByOne) {
    PrintSheet sheet;
    sheet.resolutionX = sheet.resolutionY = 96;
    sheet.paper = platform::Rect{0, 0, 200, 100};
    sheet.printable = platform::Rect{10, 10, 190, 90};
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 180, 80);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    std::vector<int> darkPerPage;
    {
        platform::Win32PrintDevice device(dc, sheet, platform::Win32PrintDevice::Pages::Canvas);
        EXPECT_EQ(device.PaperRect(), sheet.paper);
        EXPECT_EQ(device.PrintableRect(), sheet.printable);
        device.SetPageDone([&](int page) {
            EXPECT_EQ(page, static_cast<int>(darkPerPage.size()) + 1);
            int dark = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 180; ++x) dark += ::GetPixel(dc, x, y) == RGB(0, 0, 0);
            darkPerPage.push_back(dark);
        });
        // Page 1 gets a black block, page 2 nothing: it must come out blank.
        ASSERT_TRUE(device.StartPage());
        device.Surface().FillRect(platform::Rect{0, 0, 20, 20}, RGB(0, 0, 0));
        ASSERT_TRUE(device.EndPage());
        ASSERT_TRUE(device.StartPage());
        ASSERT_TRUE(device.EndPage());
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    EXPECT_EQ(darkPerPage, (std::vector<int>{400, 0}));
}

// The preview's margin guides: dotted, across the page whatever the row clip, which the page's
// drawing still has afterwards.
TEST(Win32PrintDevice, DottedLinesIgnoreTheClipAndLeaveItInPlace) {
    PrintSheet sheet;
    sheet.resolutionX = sheet.resolutionY = 96;
    sheet.paper = sheet.printable = platform::Rect{0, 0, 180, 80};
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 180, 80);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    constexpr COLORREF kGuide = RGB(0, 0, 255);
    constexpr COLORREF kFill = RGB(255, 0, 0);
    std::vector<COLORREF> line;
    std::vector<COLORREF> column;
    COLORREF insideClip = 0;
    {
        platform::Win32PrintDevice device(dc, sheet, platform::Win32PrintDevice::Pages::Canvas);
        device.DottedLine({0, 40}, {180, 40}, kGuide);  // before any page: nothing to draw on
        ASSERT_TRUE(device.StartPage());
        for (int x = 0; x < 180; ++x) EXPECT_EQ(::GetPixel(dc, x, 40), RGB(255, 255, 255));
        device.Surface().SetClip(platform::Rect{0, 0, 50, 20});
        device.DottedLine({0, 40}, {180, 40}, kGuide);
        device.Surface().FillRect(platform::Rect{0, 0, 180, 80}, kFill);
        for (int x = 0; x < 180; ++x) line.push_back(::GetPixel(dc, x, 40));
        for (int y = 0; y < 80; ++y) column.push_back(::GetPixel(dc, 100, y));
        insideClip = ::GetPixel(dc, 10, 10);
        ASSERT_TRUE(device.EndPage());
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    const auto guide = std::count(line.begin(), line.end(), kGuide);
    const auto paper = std::count(line.begin(), line.end(), RGB(255, 255, 255));
    EXPECT_GT(guide, 40);  // dots all along, far past the clip's right edge at 50
    EXPECT_GT(paper, 40);  // and gaps between them
    EXPECT_EQ(guide + paper, 180);
    EXPECT_EQ(insideClip, kFill);
    EXPECT_EQ(std::count(column.begin(), column.end(), kFill), 0);  // the fill stayed clipped
}

TEST(Win32PrintService, DocumentTitlesAreUtf8NamesElseCodePageBytes) {
    struct Case {
        std::string title;
        std::wstring expected;
    };
    const Case cases[] = {
        {"源程序.asm", L"源程序.asm"},
        {"\xD4\xB4\xB3\xCC\xD0\xF2.asm", L"源程序.asm"},  // GBK bytes are no UTF-8
        {"", L""},
    };
    auto editor = HeadlessEditor::Create(200, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        editor->Doc().SetTitle(c.title);
        EXPECT_EQ(Win32PrintService::TitleOf(editor->View()), c.expected);
    }
}

}  // namespace
