// The editor in a real Win32 window (under Wine in CI's machine): wrapping a large GBK document
// at the window width with real GDI fonts against the same wrap on the headless surface, and
// typing into the middle of a large document with every key painted (median and slowest key).
// The size in MB comes from PELLICOR_BENCH_MB (default 4; the goals are for 100).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/wrap_timing.h"
#include "bench/bench_timing.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/view/pfx_edit_view.h"
#include "editor/view/view_globals.h"
#include "platform/code_page.h"
#include "platform/headless/headless_editor.h"
#include "platform/win32/gdi_font.h"
#include "platform/win32/gdi_surface.h"
#include "platform/win32/win32_editor_host.h"

namespace {

// A wide window where no source line wraps, and a narrow one where most lines do.
constexpr int kWidths[] = {1200, 200};
constexpr int kHeight = 800;
constexpr int kKeys = 200;

platform::LogFont FontOf(const char* family, int pixels) {
    platform::LogFont font;
    font.lfHeight = -pixels;
    std::strncpy(font.lfFaceName, family, sizeof font.lfFaceName - 1);
    return font;
}

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A document and a view in a top-level Win32 window with the given font.
struct WindowedEditor {
    CPfxEditDoc doc;
    CPfxEditView view;
    platform::Win32EditorHost host;
    std::unique_ptr<platform::DrawSurface> measuring;
    platform::LogFont font;

    WindowedEditor(const std::string& text, int width, const platform::LogFont& chosen)
        : host(nullptr, platform::Rect{0, 0, width, kHeight}, L"bench"), font(chosen) {
        doc.OnNewDocument();
        doc.AddView(&view);
        host.SetClient(&view);
        measuring = host.MeasuringSurface();
        MeasureFont(&font, *measuring, 1);
        doc.DeleteContents();
        doc.LoadText(text.data(), static_cast<int64_t>(text.size()));
        doc.OnContentReady(nullptr);
        view.OnInitialUpdate();
        PumpMessages();
    }
    ~WindowedEditor() {
        MeasureFont(nullptr, *measuring, 1);
        host.SetClient(nullptr);
        doc.RemoveView(&view);
    }
};

// Keys typed in the middle of the document, each delivered as WM_CHAR and painted at once.
void TypingWithPainting(const std::string& text, const char* family) {
    WindowedEditor editor(text, 900, FontOf(family, 16));
    editor.view.SetWrapMode(1, 0);
    editor.host.SetFocus();
    const int middle = editor.doc.rowCount / 2;
    editor.view.MoveCaret(0, middle);
    editor.view.EnsureCaretVisible();
    PumpMessages();
    const HWND window = editor.host.Handle();
    std::vector<double> seconds;
    const char* typed = "mov eax, ebx ; ";
    for (int key = 0; key < kKeys; ++key) {
        const wchar_t unit = static_cast<wchar_t>(typed[key % std::strlen(typed)]);
        seconds.push_back(bench::Seconds([&] {
            SendMessageW(window, WM_CHAR, unit, 1);
            ::UpdateWindow(window);
        }));
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("  typing %d keys at row %lld in %s with painting: median %.3f ms, slowest %.3f ms\n",
                kKeys, static_cast<long long>(middle), family, bench::Median(seconds) * 1e3,
                seconds.back() * 1e3);
}

}  // namespace

int wmain() {
    const platform::ScopedAnsiCodePage gbk(936);
    const char* mb = std::getenv("PELLICOR_BENCH_MB");
    const int megabytes = mb != nullptr ? std::max(1, std::atoi(mb)) : 4;
    const std::string text = bench::MakeNasmSource(static_cast<size_t>(megabytes) << 20);

    const struct {
        const char* family;
        int pixels;
    } fonts[] = {{"WenQuanYi Zen Hei Mono", 12},
                 {"WenQuanYi Zen Hei", 13},
                 {"DejaVu Sans Mono", 13},
                 {"DejaVu Sans", 13}};
    for (const int width : kWidths) {
        int headlessRows = 0;
        const double headless = bench::HeadlessWrapSeconds(text, width, kHeight, &headlessRows);
        std::printf("%d MB, window %d px: headless wrap %.0f ms (%d rows)\n", megabytes, width,
                    headless * 1e3, headlessRows);
        for (const auto& f : fonts) {
            std::wstring face(f.family, f.family + std::strlen(f.family));
            if (!platform::IsFontFamilyInstalled(face)) {
                std::printf("  %-24s not installed\n", f.family);
                continue;
            }
            WindowedEditor editor(text, width, FontOf(f.family, f.pixels));
            int rows = 0;
            const double win32 = bench::BestWrapSeconds(editor.view, editor.doc, &rows);
            std::printf("  %-24s %2d px: Win32 wrap %.0f ms (%d rows, text %d px), %.2fx headless\n",
                        f.family, f.pixels, win32 * 1e3, rows, editor.view.m_rcText.Width(),
                        win32 / headless);
        }
    }
    std::printf("goal: Win32 wrap within 3x of headless at 100 MB\n");
    TypingWithPainting(text, "WenQuanYi Zen Hei Mono");
    return 0;
}
