// Printing on Win32: a 300-line GBK document printed into enhanced metafiles and read back
// from their text records, the preview window (caption, page count, counter, paging keys and
// buttons, its print button), greys and colours, and a memory bitmap as the printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/edit_info.h"
#include "editor/view/kiv_code_editor_view.h"
#include "editor/view/view_globals.h"
#include "platform/code_page.h"
#include "platform/headless/headless_editor.h"
#include "platform/preview_print.h"
#include "platform/win32/native_window.h"
#include "platform/win32/print_preview_window.h"
#include "platform/win32/win32_printing.h"
#include "tests/win32/printing_test_printer.h"
// The print dialog's control names; after windows.h, which it needs.
#include <dlgs.h>

namespace {

using platform::PrintPreviewWindow;
using platform::PrintSheet;
using platform::Win32PrintService;

constexpr int kLines = 300;
constexpr UINT kRunCheck = WM_APP + 7;

std::u16string Number(int n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// Line n (1-based): an instruction with a Chinese comment naming its number.
std::u16string SourceLine(int n) {
    return u"mov eax, " + Number(n) + u" ; 注释第" + Number(n) + u"行";
}

// ---- Reading pages back ----------------------------------------------------------------------

struct TextRun {
    int x = 0;
    int y = 0;
    std::u16string text;
    COLORREF colour = 0;
};

struct RunReader {
    std::vector<TextRun> runs;
    COLORREF colour = 0;
};

int CALLBACK ReadRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto& reader = *reinterpret_cast<RunReader*>(data);
    if (record->iType == EMR_SETTEXTCOLOR) {
        reader.colour = reinterpret_cast<const EMRSETTEXTCOLOR*>(record)->crColor;
    } else if (record->iType == EMR_EXTTEXTOUTW) {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* units = reinterpret_cast<const char16_t*>(
            reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
        reader.runs.push_back(TextRun{static_cast<int>(text->emrtext.ptlReference.x),
                                      static_cast<int>(text->emrtext.ptlReference.y),
                                      std::u16string(units, text->emrtext.nChars), reader.colour});
    }
    return 1;
}

std::vector<TextRun> RunsOf(HENHMETAFILE page) {
    RunReader reader;
    ::EnumEnhMetaFile(nullptr, page, &ReadRecord, &reader, nullptr);
    return reader.runs;
}

// The page's rows top down, each the text of its runs joined from left to right (the line
// number first).
std::vector<std::u16string> RowsOf(HENHMETAFILE page) {
    std::map<int, std::vector<TextRun>> byTop;
    for (TextRun& run : RunsOf(page)) byTop[run.y].push_back(std::move(run));
    std::vector<std::u16string> rows;
    for (auto& [y, runs] : byTop) {
        std::sort(runs.begin(), runs.end(),
                  [](const TextRun& a, const TextRun& b) { return a.x < b.x; });
        std::u16string row;
        for (const TextRun& run : runs) row += run.text;
        rows.push_back(row);
    }
    return rows;
}

std::u16string Printed(int line) {
    return Number(line) + SourceLine(line);
}

// Whether the control's font has a glyph of its own for every character of its caption.
bool DrawsItsCaption(HWND control) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    std::erase(text, L'&');
    HDC dc = ::GetDC(control);
    HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    std::vector<WORD> glyphs(text.size());
    ::GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                       GGI_MARK_NONEXISTING_GLYPHS);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return !text.empty() && std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) == glyphs.end();
}

// The print dialog, answered by a timer that fires inside its modal loop.
struct DialogAnswer {
    enum class Button { Ok, Cancel } button = Button::Ok;
    int fromPage = 0;  // 0: all pages
    int toPage = 0;
    bool answered = false;
};
DialogAnswer* g_answer = nullptr;

BOOL CALLBACK FindPrintDialog(HWND hwnd, LPARAM found) {
    wchar_t name[16] = {};
    ::GetClassNameW(hwnd, name, 16);
    if (std::wstring(name) != L"#32770" || !::IsWindowVisible(hwnd)) return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
}

void CALLBACK AnswerPrintDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindPrintDialog,
                        reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr || g_answer == nullptr) return;
    ::KillTimer(nullptr, timer);
    g_answer->answered = true;
    if (g_answer->fromPage > 0) {
        ::SendMessageW(::GetDlgItem(dialog, rad3), BM_CLICK, 0, 0);
        ::SetDlgItemInt(dialog, edt1, static_cast<UINT>(g_answer->fromPage), FALSE);
        ::SetDlgItemInt(dialog, edt2, static_cast<UINT>(g_answer->toPage), FALSE);
    }
    const int button = g_answer->button == DialogAnswer::Button::Ok ? IDOK : IDCANCEL;
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

// ---- Windows ---------------------------------------------------------------------------------

// A shown top-level window standing in for the editor's frame; a posted kRunCheck message
// runs the check it holds (from inside whatever message loop dispatches it).
class TopWindow {
public:
    TopWindow() {
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &Procedure;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"PellicorPrintTestTop";
            return ::RegisterClassW(&wc);
        }();
        EXPECT_NE(atom, 0);
        hwnd = ::CreateWindowExW(0, L"PellicorPrintTestTop", L"top", WS_OVERLAPPEDWINDOW, 0, 0, 640,
                                 480, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~TopWindow() { ::DestroyWindow(hwnd); }
    TopWindow(const TopWindow&) = delete;
    TopWindow& operator=(const TopWindow&) = delete;

    // Runs `check` once the messages posted before it were handled.
    void PostCheck(std::function<void()> check) {
        m_check = std::move(check);
        ::PostMessageW(hwnd, kRunCheck, 0, 0);
    }

    HWND hwnd = nullptr;

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<TopWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == kRunCheck && self != nullptr && self->m_check) {
            auto check = std::move(self->m_check);
            check();
            return 0;
        }
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    std::function<void()> m_check;
};

// The view's window as the Win32 host would give it: a headless window whose handle is a
// real top-level window.
class NativeHeadlessWindow : public platform::HeadlessWindow, public platform::NativeWindow {
public:
    explicit NativeHeadlessWindow(HWND hwnd) : m_hwnd(hwnd) {}
    HWND Handle() const override { return m_hwnd; }

private:
    HWND m_hwnd;
};

// The host-embedded view showing a Chinese-commented GBK source of kLines lines, line numbers
// on, ruler off, in a fixed-pitch CJK font; the print service writes metafiles on an A4 sheet.
class Win32Printing : public ::testing::Test {
protected:
    void SetUp() override {
        editor = HeadlessEditor::CreateWithView(std::make_unique<CKivCodeEditorView>(), 640, 400);
        std::u16string text;
        for (int n = 1; n <= kLines; ++n) text += (n > 1 ? u"\r\n" : u"") + SourceLine(n);
        editor->SetText(platform::AnsiCodePage().FromUtf16(text));
        language.SetRule(0, ";", "");
        language.SetClassColour(14, platform::Rgb(0, 128, 0));
        language.AddKeyword(language.AddKeywordClass("instructions", platform::Rgb(0, 0, 255)),
                            "mov");
        View().SetEditInfo(&language);
        editor->Doc().ShowRuler = 0;
        editor->Doc().ShowLineNumbers = 1;
        editor->Doc().SetTitle("源程序.asm");
        platform::LogFont font;
        font.lfHeight = -16;
        font.lfCharSet = 134;  // GB2312
        std::strncpy(font.lfFaceName, "WenQuanYi Micro Hei Mono", sizeof font.lfFaceName - 1);
        EditorFontMetrics().CurrentFont = font;
        View().Layout();
        View().AttachWindow(&window);
        ::ShowWindow(top.hwnd, SW_SHOW);
        service.SetMetafileOutput(Win32PrintService::MetafileOutput{});
    }
    void TearDown() override { View().AttachWindow(&editor->Window()); }

    CPfxEditView& View() { return editor->View(); }

    // Prints the document through the view's print command; the number of pages the job
    // predicted.
    int Print(unsigned from = 1, unsigned to = platform::PrintInfo::kNoLimit,
              PrintSheet sheet = PrintSheet::DefaultA4()) {
        service.SetMetafileOutput(Win32PrintService::MetafileOutput{sheet, from, to});
        EXPECT_EQ(View().PrintDocument(), 1);
        return static_cast<int>(service.LastJob().toPage);
    }

    // Opens the preview; `shown` runs once it is up and must close it (or leave that to
    // a check it posts).
    void Preview(std::function<void(PrintPreviewWindow&)> shown) {
        service.SetPreviewShownHook(std::move(shown));
        EXPECT_EQ(View().StartPrintPreview(), 1);
        service.SetPreviewShownHook(nullptr);
    }

    TopWindow top;
    NativeHeadlessWindow window{top.hwnd};
    std::unique_ptr<HeadlessEditor> editor;
    EditInfo language;
    Win32PrintService service;
};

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
    platform::ChosenPrinter probe;
    if (probe.UseDefault()) GTEST_SKIP() << "a printer is installed: this checks its absence";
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
    platform::ChosenPrinter probe;
    if (probe.UseDefault()) GTEST_SKIP() << "a printer is installed: the preview uses its sheet";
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

// ---- A printer driver ----------------------------------------------------------------------

// What a PostScript job holds: its page count and the colours it sets (red, green, blue).
struct PostScriptJob {
    int pages = -1;
    std::vector<std::array<double, 3>> colours;
    std::string title;
};

PostScriptJob ReadPostScript(const std::wstring& path) {
    PostScriptJob job;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) return job;
    char line[4096];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        int pages = 0;
        double red = 0;
        double green = 0;
        double blue = 0;
        if (std::sscanf(line, "%%%%Pages: %d", &pages) == 1) job.pages = pages;
        int end = 0;  // set only when the operator's name matched too
        if (std::sscanf(line, "%lf %lf %lf setrgbcolor%n", &red, &green, &blue, &end) == 3 &&
            end > 0) {
            job.colours.push_back({red, green, blue});
        } else if (std::sscanf(line, "%lf setgray%n", &red, &end) == 1 && end > 0) {
            job.colours.push_back({red, red, red});
        }
        if (std::strncmp(line, "%%Title:", 8) == 0) job.title = line + 8;
    }
    std::fclose(file);
    return job;
}

std::wstring TempFile(const wchar_t* name) {
    wchar_t directory[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, directory);
    const std::wstring path = std::wstring(directory) + name;
    ::DeleteFileW(path.c_str());
    return path;
}

// The fixture's document on a PostScript printer of the system's own driver, A4 at 600 dpi
// with a quarter-inch border it cannot print on; jobs are written to a file.
class Win32PrinterDriver : public Win32Printing {
protected:
    void SetUp() override {
        Win32Printing::SetUp();
        if (!printer.Ready()) GTEST_SKIP() << printer.Why();
        service.SetMetafileOutput(std::nullopt);
        service.SetPrinterOutputFile(output);
    }
    void TearDown() override {
        ::DeleteFileW(output.c_str());
        Win32Printing::TearDown();
    }
    // The printer's sheet as its driver reports it.
    static PrintSheet DriverSheet() {
        HDC dc = ::CreateDCW(L"WINSPOOL", printing_test::TestPrinter::kName, nullptr, nullptr);
        EXPECT_NE(dc, nullptr);
        const PrintSheet sheet = PrintSheet::OfPrinter(dc);
        ::DeleteDC(dc);
        return sheet;
    }

    printing_test::TestPrinter printer;
    std::wstring output = TempFile(L"pellicor_print_test.ps");
};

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
