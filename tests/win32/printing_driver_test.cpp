// Printing on a PostScript printer of the system's own driver (installed for the test): the
// sheet it reports, the pages of a job, greys and colours from the job settings, the print
// dialog's page choice and cancel, and the preview on the printer's sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/print_progress_window.h"
#include "tests/win32/printing_test_fixture.h"

namespace {

using namespace printing_test;

TEST_F(Win32PrinterDriver, PrintsThePagesTheViewLaysOutForThePrintersSheet) {
    // 595 x 842 points at 600 dpi, the border 18 points on every side.
    const PrintSheet sheet = DriverSheet();
    EXPECT_EQ(sheet.resolutionX, 600);
    EXPECT_EQ(sheet.paper, (platform::Rect{0, 0, 595 * 600 / 72, 842 * 600 / 72}));
    EXPECT_EQ(sheet.printable.left, 150);
    EXPECT_EQ(sheet.printable.top, 150);
    EXPECT_EQ(sheet.printable.right, (595 - 18) * 600 / 72);
    EXPECT_EQ(sheet.printable.bottom, (842 - 18) * 600 / 72);

    ASSERT_TRUE(View().OnFilePrint(/*direct=*/true));
    const int printed = static_cast<int>(service.LastJob().toPage);
    const PostScriptJob job = ReadPostScript(output);
    EXPECT_GT(printed, 1);
    EXPECT_EQ(job.pages, printed);
    EXPECT_NE(job.title.find("asm"), std::string::npos) << job.title;

    // The same sheet in metafiles: the same pagination.
    service.SetMetafileOutput(Win32PrintService::MetafileOutput{sheet});
    ASSERT_EQ(View().OnFilePrint(/*direct=*/true), true);
    EXPECT_EQ(static_cast<int>(service.PrintedPages().size()), printed);
}

TEST_F(Win32PrinterDriver, MonochromeJobSettingsPrintGreysAndColourOnesColours) {
    for (const bool monochrome : {false, true}) {
        SCOPED_TRACE(monochrome);
        ASSERT_TRUE(printer.SetMonochrome(monochrome));
        ::DeleteFileW(output.c_str());
        Win32PrintService fresh;  // reads the printer's settings anew
        fresh.SetPrinterOutputFile(output);
        ASSERT_TRUE(View().OnFilePrint(/*direct=*/true));
        const PostScriptJob job = ReadPostScript(output);
        ASSERT_GT(job.pages, 0);
        ASSERT_FALSE(job.colours.empty());
        const bool allGrey = std::all_of(job.colours.begin(), job.colours.end(),
                                         [](auto& c) { return c[0] == c[1] && c[1] == c[2]; });
        EXPECT_EQ(allGrey, monochrome);
        // The keywords' blue, as the language gives it, only on a colour job.
        const bool blue = std::find(job.colours.begin(), job.colours.end(),
                                    std::array<double, 3>{0, 0, 1}) != job.colours.end();
        EXPECT_EQ(blue, !monochrome);
    }
}

TEST_F(Win32PrinterDriver, PrintDialogChoosesThePages) {
    ASSERT_TRUE(View().OnFilePrint(/*direct=*/true));
    const int all = static_cast<int>(service.LastJob().toPage);
    ASSERT_GE(all, 3);
    struct Case {
        const char* name;
        DialogAnswer answer;
        int pages;  // in the file; -1: no file
    };
    const Case cases[] = {
        {"all pages", {DialogAnswer::Button::Ok, 0, 0}, all},
        {"pages 2 to 3", {DialogAnswer::Button::Ok, 2, 3}, 2},
        {"cancelled", {DialogAnswer::Button::Cancel, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileW(output.c_str());
        DialogAnswer answer = c.answer;
        g_answer = &answer;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, &AnswerPrintDialog);
        // A cancelled dialog is no failure.
        EXPECT_EQ(View().PrintDocument(), 1);
        ::KillTimer(nullptr, timer);
        g_answer = nullptr;
        EXPECT_TRUE(answer.answered);
        EXPECT_EQ(ReadPostScript(output).pages, c.pages);
    }
}

// The print dialog the preview's print button opens belongs to the preview: cancelling it
// leaves the preview open and the editor's window still waiting for it.
TEST_F(Win32PrinterDriver, PrintButtonOfThePreviewAsksForThePrinter) {
    struct Case {
        DialogAnswer::Button button;
        bool printed;
    };
    for (const Case c :
         {Case{DialogAnswer::Button::Ok, true}, Case{DialogAnswer::Button::Cancel, false}}) {
        SCOPED_TRACE(c.printed);
        ::DeleteFileW(output.c_str());
        DialogAnswer answer{c.button};
        bool previewOpen = false;
        bool ownerEnabled = true;
        int shownPages = 0;
        Preview([&](PrintPreviewWindow& preview) {
            HWND hwnd = preview.Handle();
            shownPages = preview.PageCount();
            g_answer = &answer;
            const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, &AnswerPrintDialog);
            ::SendMessageW(preview.Button(PrintPreviewWindow::kPrint), BM_CLICK, 0, 0);
            ::KillTimer(nullptr, timer);
            g_answer = nullptr;
            previewOpen = ::IsWindow(hwnd) != 0;
            ownerEnabled = ::IsWindowEnabled(top.hwnd) != 0;
            if (previewOpen) ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
        });
        EXPECT_TRUE(answer.answered);
        EXPECT_EQ(previewOpen, !c.printed);
        EXPECT_EQ(ownerEnabled, c.printed);  // enabled again only once the preview closed
        EXPECT_EQ(ReadPostScript(output).pages, c.printed ? shownPages : -1);
        EXPECT_TRUE(::IsWindowEnabled(top.hwnd));
    }
}

TEST_F(Win32PrinterDriver, PreviewLaysThePagesOutOnThePrintersSheet) {
    ASSERT_TRUE(View().OnFilePrint(/*direct=*/true));
    const int printed = static_cast<int>(service.LastJob().toPage);
    ::DeleteFileW(output.c_str());
    std::wstring note;
    int pages = -1;
    Preview([&](PrintPreviewWindow& preview) {
        note = preview.NoteText();
        pages = preview.PageCount();
        ::PostMessageW(preview.Handle(), WM_CLOSE, 0, 0);
    });
    EXPECT_NE(note.find(L"打印机纸张：A4，600 dpi"), std::wstring::npos);
    EXPECT_EQ(pages, printed);
    EXPECT_EQ(::GetFileAttributesW(output.c_str()), INVALID_FILE_ATTRIBUTES);  // nothing printed
}

// The job's progress window, answered from a timer while the pages go out: Cancel once it
// says the given page.
struct ProgressAnswer {
    std::wstring cancelAt;
    std::wstring seen;  // the page line when Cancel was pressed
    bool ownerEnabled = true;
    HWND owner = nullptr;
};
ProgressAnswer* g_progress = nullptr;

void CALLBACK AnswerProgress(HWND, UINT, UINT_PTR, DWORD) {
    HWND window = ::FindWindowW(platform::PrintProgressWindow::kClassName, nullptr);
    if (window == nullptr || g_progress == nullptr || !g_progress->seen.empty()) return;
    wchar_t page[64] = {};
    ::GetDlgItemTextW(window, platform::PrintProgressWindow::kPage, page, 64);
    if (g_progress->cancelAt != page) return;
    g_progress->seen = page;
    g_progress->ownerEnabled = ::IsWindowEnabled(g_progress->owner) != 0;
    ::SendMessageW(::GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
}

TEST_F(Win32PrinterDriver, CancelInTheProgressWindowStopsTheJobWithoutFailing) {
    ASSERT_TRUE(View().OnFilePrint(/*direct=*/true));
    const int all = static_cast<int>(service.LastJob().toPage);
    ASSERT_GE(all, 3);
    ::DeleteFileW(output.c_str());
    ProgressAnswer answer;
    answer.cancelAt = L"第 2 页";
    answer.owner = top.hwnd;
    g_progress = &answer;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &AnswerProgress);
    EXPECT_TRUE(View().OnFilePrint(/*direct=*/true));
    ::KillTimer(nullptr, timer);
    g_progress = nullptr;
    EXPECT_EQ(answer.seen, L"第 2 页");
    EXPECT_FALSE(answer.ownerEnabled);  // the editor waited for the job
    EXPECT_TRUE(::IsWindowEnabled(top.hwnd));
    EXPECT_EQ(::FindWindowW(platform::PrintProgressWindow::kClassName, nullptr), nullptr);
    EXPECT_LT(ReadPostScript(output).pages, all);
}

}  // namespace
