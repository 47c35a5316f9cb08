// The printing tests' shared ground: the 300-line GBK document in a view whose window is a
// real top-level window, readers for printed metafiles and PostScript files, and a print
// dialog answered from a timer.
#pragma once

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
#include "platform/win32/native_window.h"
#include "platform/win32/print_preview_window.h"
#include "platform/win32/win32_printing.h"
#include "tests/win32/printing_test_printer.h"
// The print dialog's control names; after windows.h, which it needs.
#include <dlgs.h>

namespace printing_test {

using platform::PrintPreviewWindow;
using platform::PrintSheet;
using platform::Win32PrintService;

constexpr int kLines = 300;
constexpr UINT kRunCheck = WM_APP + 7;

inline std::u16string Number(int n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// Line n (1-based): an instruction with a Chinese comment naming its number.
inline std::u16string SourceLine(int n) {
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

inline int CALLBACK ReadRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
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

inline std::vector<TextRun> RunsOf(HENHMETAFILE page) {
    RunReader reader;
    ::EnumEnhMetaFile(nullptr, page, &ReadRecord, &reader, nullptr);
    return reader.runs;
}

// The page's rows top down, each the text of its runs joined from left to right (the line
// number first).
inline std::vector<std::u16string> RowsOf(HENHMETAFILE page) {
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

inline std::u16string Printed(int line) {
    return Number(line) + SourceLine(line);
}

// Whether the control's font has a glyph of its own for every character of its caption.
inline bool DrawsItsCaption(HWND control) {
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
    HWND dialog = nullptr;  // the last one answered
};
inline DialogAnswer* g_answer = nullptr;

inline BOOL CALLBACK FindPrintDialog(HWND hwnd, LPARAM found) {
    wchar_t name[16] = {};
    ::GetClassNameW(hwnd, name, 16);
    if (std::wstring(name) != L"#32770" || !::IsWindowVisible(hwnd)) return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
}

// Answers the first dialog as told and cancels any that follows it (a printer that asks for a
// file name, a message), so that no test waits on a window nobody closes.
inline void CALLBACK AnswerPrintDialog(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindPrintDialog,
                        reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr || g_answer == nullptr || dialog == g_answer->dialog) return;
    if (g_answer->answered) {
        g_answer->dialog = dialog;
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    g_answer->answered = true;
    g_answer->dialog = dialog;
    if (g_answer->fromPage > 0) {
        ::SendMessageW(::GetDlgItem(dialog, rad3), BM_CLICK, 0, 0);
        ::SetDlgItemInt(dialog, edt1, static_cast<UINT>(g_answer->fromPage), FALSE);
        ::SetDlgItemInt(dialog, edt2, static_cast<UINT>(g_answer->toPage), FALSE);
    }
    const int button = g_answer->button == DialogAnswer::Button::Ok ? IDOK : IDCANCEL;
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

// Whether any printer is installed, default or not.
inline bool AnyPrinterInstalled() {
    DWORD needed = 0;
    DWORD count = 0;
    ::EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed,
                    &count);
    return needed > 0;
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

// ---- A printer driver ----------------------------------------------------------------------

// What a PostScript job holds: its page count and the colours it sets (red, green, blue).
struct PostScriptJob {
    int pages = -1;
    std::vector<std::array<double, 3>> colours;
    std::string title;
};

inline PostScriptJob ReadPostScript(const std::wstring& path) {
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

inline std::wstring TempFile(const wchar_t* name) {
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

}  // namespace printing_test
