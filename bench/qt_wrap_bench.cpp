// Wrapping a large GBK document at the window width in the Qt widget with real fonts, offscreen,
// against the same wrap on the headless surface (whose widths are arithmetic), in one run.
// The size in MB comes from PELLICOR_BENCH_MB (default 4; the goal, within 3x, is for 100).
#include <QApplication>
#include <QFontDatabase>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "bench/wrap_timing.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/view/pfx_edit_view.h"
#include "editor/view/view_globals.h"
#include "platform/code_page.h"
#include "platform/headless/headless_editor.h"
#include "platform/qt/qt_editor_host.h"
#include "platform/qt/qt_surface.h"

namespace {

// A wide window where no source line wraps, and a narrow one where most lines do.
constexpr int kWidths[] = {1200, 200};
// One window height is used for both widths, for the Qt runs and for the headless baseline alike.
constexpr int kHeight = 800;

// Holds one font's result: the best wrap time, the row count, the view's text width in pixels, and
// whether the surface measured with cached widths.
struct QtWrap {
    double seconds = 0;
    int rows = 0;
    int textWidth = 0;
    bool cachedWidths = false;
};

// Builds a new document, view and host for each font and width, so every measurement starts from
// the same freshly loaded, unwrapped state.
QtWrap QtWrapSeconds(const std::string& text, int width, const char* family, int pixels) {
    CPfxEditDoc doc;
    CPfxEditView view;
    doc.OnNewDocument();
    doc.AddView(&view);
    platform::QtEditorHost host;
    host.resize(width, kHeight);
    host.SetClient(&view);
    host.show();
    platform::LogFont font;
    font.lfHeight = -pixels;
    // Copies at most one byte fewer than the buffer holds.
    std::strncpy(font.lfFaceName, family, sizeof font.lfFaceName - 1);
    auto measuring = host.MeasuringSurface();
    // The font is measured before the text is loaded and the view is initialised, so the wrap uses
    // this font's widths; the call at the end with a null font reverses it.
    MeasureFont(&font, *measuring, 1);
    doc.DeleteContents();
    doc.LoadText(text.data(), static_cast<int64_t>(text.size()));
    doc.OnContentReady(nullptr);
    view.OnInitialUpdate();
    QtWrap result;
    result.seconds = bench::BestWrapSeconds(view, doc, &result.rows);
    result.textWidth = view.m_rcText.Width();
    // The font is selected before asking whether widths are cached, because the answer concerns
    // the selected font. The cast relies on the host's measuring surface being a QtSurface.
    measuring->SelectFont(font);
    result.cachedWidths = static_cast<platform::QtSurface&>(*measuring).UsesCachedWidths();
    MeasureFont(nullptr, *measuring, 1);
    // Detaches the view from the host and the document before the locals are destroyed.
    host.SetClient(nullptr);
    doc.RemoveView(&view);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The GBK code page stays in force for the whole of main and is restored when gbk goes out of
    // scope.
    const platform::ScopedAnsiCodePage gbk(936);
    const char* mb = std::getenv("PELLICOR_BENCH_MB");
    // An unset variable gives 4, and a value below 1 is raised to 1.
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
        // The headless baseline is measured once per width and shared by every font at that width.
        const double headless = bench::HeadlessWrapSeconds(text, width, kHeight, &headlessRows);
        std::printf("%d MB, window %d px: headless wrap %.0f ms (%d rows)\n", megabytes, width,
                    headless * 1e3, headlessRows);
        for (const auto& f : fonts) {
            // A missing family is reported and skipped, so the output lists only installed fonts.
            if (!QFontDatabase::hasFamily(QString::fromLatin1(f.family))) {
                std::printf("  %-24s not installed\n", f.family);
                continue;
            }
            const QtWrap qt = QtWrapSeconds(text, width, f.family, f.pixels);
            std::printf(
                "  %-24s %2d px: Qt wrap %.0f ms (%d rows, text %d px, %s), %.2fx headless\n",
                f.family, f.pixels, qt.seconds * 1e3, qt.rows, qt.textWidth,
                qt.cachedWidths ? "cached widths" : "whole stretches measured",
                qt.seconds / headless);
        }
    }
    std::printf("goal: Qt wrap with cached widths within 3x of headless at 100 MB\n");
    return 0;
}
