// The Win32 print preview: its caption, its pages against the view's pagination, the default
// sheet without a printer, paging keys and buttons and the counter, its own message loop, the
// page drawn on the sheet, and its print button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/preview_print.h"
#include "tests/win32/printing_test_fixture.h"
#include "tests/win32/win32_host_fixture.h"

namespace {

using namespace printing_test;

// ---- The preview -----------------------------------------------------------------------------

TEST_F(Win32Printing, PreviewShowsTheViewsPagesUnderItsCaptionWhileTheOwnerWaits) {
    const int printed = Print();
    std::wstring caption;
    std::wstring counter;
    int pages = -1;
    bool ownerEnabled = true;
    Preview([&](PrintPreviewWindow& preview) {
        // Chinese captions and digits alike come out in glyphs, not in boxes.
        for (int id :
             {PrintPreviewWindow::kPrint, PrintPreviewWindow::kFirst, PrintPreviewWindow::kClose,
              PrintPreviewWindow::kCounter, PrintPreviewWindow::kNote}) {
            EXPECT_TRUE(DrawsItsCaption(preview.Button(id))) << id;
        }
        caption = preview.Caption();
        counter = preview.CounterText();
        pages = preview.PageCount();
        ownerEnabled = ::IsWindowEnabled(top.hwnd) != 0;
        ::PostMessageW(preview.Handle(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(caption, L"打印预览 - 源程序.asm");
    EXPECT_GT(pages, 1);
    EXPECT_EQ(pages, static_cast<int>(service.LastJob().toPage));
    EXPECT_EQ(pages, printed);
    EXPECT_EQ(counter, L"第 1 页，共 " + std::to_wstring(pages) + L" 页");
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(::IsWindowEnabled(top.hwnd));
}

TEST_F(Win32Printing, PreviewWithoutAPrinterUsesTheDefaultSheetAndSaysSo) {
    if (AnyPrinterInstalled()) GTEST_SKIP() << "a printer is installed: the preview uses its sheet";
    const int onA4 = Print();
    service.SetMetafileOutput(std::nullopt);
    std::wstring note;
    int pages = -1;
    Preview([&](PrintPreviewWindow& preview) {
        note = preview.NoteText();
        pages = preview.PageCount();
        ::PostMessageW(preview.Handle(), WM_CLOSE, 0, 0);
    });
    EXPECT_NE(note.find(L"没有打印机"), std::wstring::npos);
    EXPECT_NE(note.find(L"A4，600 dpi"), std::wstring::npos);
    EXPECT_EQ(pages, onA4);
}

TEST_F(Win32Printing, PagingKeysAndButtonsMoveThePageAndItsCounter) {
    enum class Via { Key, Button };
    struct Step {
        Via via;
        int what;      // a virtual key or a button
        int expected;  // the page after it; 0 stands for the last page, -1 for the one before
    };
    const Step steps[] = {
        {Via::Key, VK_PRIOR, 1},  // nothing before the first page
        {Via::Key, VK_NEXT, 2},
        {Via::Key, VK_END, 0},
        {Via::Key, VK_NEXT, 0},  // nothing after the last
        {Via::Key, VK_PRIOR, -1},
        {Via::Key, VK_HOME, 1},
        {Via::Button, PrintPreviewWindow::kNext, 2},
        {Via::Button, PrintPreviewWindow::kLast, 0},
        {Via::Button, PrintPreviewWindow::kPrevious, -1},
        {Via::Button, PrintPreviewWindow::kFirst, 1},
    };
    Preview([&](PrintPreviewWindow& preview) {
        ::PostMessageW(preview.Handle(), WM_CLOSE, 0, 0);  // handled once the checks are done
        const int count = preview.PageCount();
        ASSERT_GE(count, 3);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            if (step.via == Via::Key) {
                ::SendMessageW(preview.Handle(), WM_KEYDOWN, step.what, 0);
            } else {
                ::SendMessageW(preview.Button(step.what), BM_CLICK, 0, 0);
            }
            const int page = step.expected > 0 ? step.expected : count + step.expected;
            EXPECT_EQ(preview.CurrentPage(), page);
            EXPECT_EQ(preview.CounterText(), PrintPreviewWindow::CounterFor(page, count));
        }
    });
}

// Keys reach the preview through its own message loop even while a button has the focus, and
// Esc closes it.
TEST_F(Win32Printing, PreviewLoopTakesPagingKeysFromItsButtonsAndClosesOnEscape) {
    int count = 0;
    int afterEnd = 0;
    bool escapeIgnored = false;
    Preview([&](PrintPreviewWindow& preview) {
        count = preview.PageCount();
        HWND hwnd = preview.Handle();
        HWND button = preview.Button(PrintPreviewWindow::kNext);
        ::SetFocus(button);
        ::PostMessageW(button, WM_KEYDOWN, VK_END, 0);
        top.PostCheck([&, hwnd, button] {
            afterEnd = preview.CurrentPage();
            ::PostMessageW(button, WM_KEYDOWN, VK_ESCAPE, 0);
            // Runs after the Esc; closes the preview only when the Esc did not.
            top.PostCheck([&, hwnd] {
                if (!::IsWindow(hwnd)) return;
                escapeIgnored = true;
                ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
            });
        });
    });
    // The last check may still wait in the queue when the Esc ended the preview.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    EXPECT_GT(count, 1);
    EXPECT_EQ(afterEnd, count);
    EXPECT_FALSE(escapeIgnored);
}

TEST_F(Win32Printing, PreviewDrawsTheCurrentPageOnAWhiteSheetOverTheDesk) {
    Preview([&](PrintPreviewWindow& preview) {
        ::PostMessageW(preview.Handle(), WM_CLOSE, 0, 0);  // handled once the checks are done
        RECT client{};
        ::GetClientRect(preview.Handle(), &client);
        const int width = client.right;
        const int height = client.bottom;
        auto pixels = [&] {
            std::vector<COLORREF> out;
            HBITMAP bitmap = preview.Snapshot();
            HDC dc = ::CreateCompatibleDC(nullptr);
            HGDIOBJ old = ::SelectObject(dc, bitmap);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) out.push_back(::GetPixel(dc, x, y));
            ::SelectObject(dc, old);
            ::DeleteDC(dc);
            ::DeleteObject(bitmap);
            return out;
        };
        const std::vector<COLORREF> first = pixels();
        ::SendMessageW(preview.Handle(), WM_KEYDOWN, VK_END, 0);
        const std::vector<COLORREF> last = pixels();
        ASSERT_EQ(static_cast<int>(first.size()), width * height);
        // The desk's grey at the bottom-left corner; in the middle rows white paper and ink
        // (anything neither desk, shadow, paper nor tool row); the last page (a short one)
        // looks different from the first.
        EXPECT_EQ(first[(height - 1) * width], RGB(128, 128, 128));
        const COLORREF plain[] = {RGB(128, 128, 128), RGB(64, 64, 64), RGB(255, 255, 255),
                                  ::GetSysColor(COLOR_BTNFACE)};
        int white = 0;
        int ink = 0;
        for (int y = height / 4; y < height * 3 / 4; ++y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF c = first[y * width + x];
                white += c == RGB(255, 255, 255) ? 1 : 0;
                ink += std::find(std::begin(plain), std::end(plain), c) == std::end(plain);
            }
        }
        EXPECT_GT(white, 0);
        EXPECT_GT(ink, 0);
        EXPECT_NE(first, last);
    });
}

TEST_F(Win32Printing, PrintButtonOfThePreview) {
    struct Case {
        const char* name;
        bool handler;
        bool handlerAgrees;
        bool closes;
        bool prints;
    };
    const Case cases[] = {
        {"without a handler the preview prints and closes", false, false, true, true},
        {"a handler that agrees closes the preview, nothing printed", true, true, true, false},
        {"a handler that refuses keeps it open", true, false, false, false},
    };
    const size_t allPages = static_cast<size_t>(Print());
    ASSERT_GT(allPages, 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Print(1, 1);  // one page on record: a print from the preview replaces it with all
        service.SetMetafileOutput(Win32PrintService::MetafileOutput{});
        int handlerCalls = 0;
        platform::PreviewPrintHandler previous;
        if (c.handler) {
            previous = platform::SetPreviewPrintHandler([&] {
                ++handlerCalls;
                return c.handlerAgrees;
            });
        }
        bool closedByButton = false;
        Preview([&](PrintPreviewWindow& preview) {
            HWND hwnd = preview.Handle();
            ::SendMessageW(preview.Button(PrintPreviewWindow::kPrint), BM_CLICK, 0, 0);
            closedByButton = !::IsWindow(hwnd);
            if (!closedByButton) ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
        });
        if (c.handler) platform::SetPreviewPrintHandler(std::move(previous));
        EXPECT_EQ(closedByButton, c.closes);
        EXPECT_EQ(handlerCalls, c.handler ? 1 : 0);
        EXPECT_EQ(service.PrintedPages().size(), c.prints ? allPages : 1u);
    }
}

// The view in the Win32 window host: its window is the one printing asks about, the preview's
// owner waits under it, and print and preview show the same pages.
TEST(Win32HostedPrinting, PreviewAndPrintOfAViewInTheWindowHost) {
    win32_host_test::HostedEditor editor;
    std::string text;
    for (int n = 1; n <= kLines; ++n) {
        text += (n > 1 ? "\r\n" : "") + platform::AnsiCodePage().FromUtf16(SourceLine(n));
    }
    editor.SetText(text);
    editor.Doc().SetTitle("hosted.asm");
    Win32PrintService service;
    service.SetMetafileOutput(Win32PrintService::MetafileOutput{});
    EXPECT_TRUE(service.HasVisibleTopLevel(editor.View()));
    ASSERT_EQ(editor.View().PrintDocument(), 1);
    const size_t printed = service.PrintedPages().size();
    EXPECT_GT(printed, 1u);

    int shown = -1;
    bool hostEnabled = true;
    std::wstring caption;
    service.SetPreviewShownHook([&](PrintPreviewWindow& preview) {
        ::PostMessageW(preview.Handle(), WM_CLOSE, 0, 0);
        shown = preview.PageCount();
        caption = preview.Caption();
        hostEnabled = ::IsWindowEnabled(editor.Window()) != 0;
    });
    EXPECT_EQ(editor.View().StartPrintPreview(), 1);
    EXPECT_EQ(shown, static_cast<int>(printed));
    EXPECT_EQ(caption, L"打印预览 - hosted.asm");
    EXPECT_FALSE(hostEnabled);
    EXPECT_TRUE(::IsWindowEnabled(editor.Window()));
}

}  // namespace
