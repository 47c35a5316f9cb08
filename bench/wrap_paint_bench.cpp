// Wrapping the 100 MB document (window width and column 80) against its load time, re-wrapping
// after a one-character edit at 100 MB and 1 MB, and painting a screen with and without colour.
#include <cstdio>

#include "bench/bench_support.h"
#include "bench/bench_timing.h"
#include "editor/document/edit_info.h"
#include "platform/headless/headless_editor.h"
#include "platform/headless/headless_surface.h"

namespace {

// Every headless editor here uses this client size, and each paint covers the same rectangle.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Median cost of typing one character in the middle of a document wrapped at column 80.
double RewrapAfterEditSeconds(const std::string& text) {
    // Each call gets its own editor, so the big and small runs start from the same state.
    auto editor = HeadlessEditor::Create(kWidth, kHeight);
    editor->SetText(text);
    CPfxEditView& view = editor->View();
    view.SetWrapMode(2, 80);
    // Maps the middle logical line to its row after wrapping, because MoveCaret below is given a
    // row.
    const int middle = editor->Doc().LogicalToRow(TextPos{0, editor->Doc().lineCount / 2}).line;
    std::vector<double> costs;
    for (int i = 0; i < 2000; ++i) {
        // The caret is put back at column 4 of the same row before each key, so every character
        // goes into the middle of the document.
        view.MoveCaret(4, middle);
        costs.push_back(bench::Seconds([&] { view.TypeText("x", 1); }));
        // The headless window keeps every invalidation, so its record is cleared every 256 keys,
        // outside the timed part.
        if (i % 256 == 0) editor->Window().Clear();
    }
    return bench::Median(costs);
}

// Two keyword classes, instructions and registers, give each generated line several words to
// colour.
void SetUpColouring(EditInfo& info) {
    info.SetKeywordCaseSensitive(false);
    info.SetRule(0, ";", "");
    info.SetRule(4, "\"", "\"");
    const int instructions = info.AddKeywordClass("instructions", 0xFF0000);
    const int registers = info.AddKeywordClass("registers", 0x800080);
    for (const char* w : {"mov", "add", "sub", "xor", "cmp", "push", "pop", "lea", "and", "or"}) {
        info.AddKeyword(instructions, w);
    }
    for (const char* w : {"eax", "ebx", "ecx", "edx", "esi", "edi", "ebp", "esp"}) {
        info.AddKeyword(registers, w);
    }
}

// Rows painted per second for full-screen paints in the middle of the document.
double PaintRowsPerSecond(HeadlessEditor& editor, bool colouring) {
    CPfxEditView& view = editor.View();
    // The view's EditInfo must be set before this call; main does so.
    view.GetEditInfo()->ColouringEnabled = colouring ? 1 : 0;
    const platform::Rect client{0, 0, kWidth, kHeight};
    double best = 0;
    for (int round = 0; round < 5; ++round) {
        int rows = 0;
        const double seconds = bench::Seconds([&] {
            for (int i = 0; i < 200; ++i) {
                // A new surface of the full client size is created for every paint.
                platform::HeadlessSurface surface(client);
                view.OnPaint(surface);
                // Counts one row more than the view's visible rows for each paint.
                rows += view.m_nVisibleRows + 1;
            }
        });
        // Keeps the best of five rounds; for example, 200 paints of 31 rows in 0.05 s gives 124000
        // rows per second.
        best = std::max(best, rows / seconds);
    }
    return best;
}

}  // namespace

int main() {
    const std::string big = bench::MakeNasmSource(size_t{100} << 20);
    const std::string small = bench::MakeNasmSource(size_t{1} << 20);
    // The big text is also written to a temporary file, so load time comes from opening a file.
    bench::TempFile file("wrap.asm", big);

    double loadSeconds = 1e9;
    for (int i = 0; i < 3; ++i) {
        // A new document each time, so every load starts empty; the fastest of three is kept.
        CPfxEditDoc doc;
        loadSeconds =
            std::min(loadSeconds, bench::Seconds([&] { doc.OnOpenDocument(file.Path()); }));
    }

    auto editor = HeadlessEditor::Create(kWidth, kHeight);
    editor->SetText(big);
    CPfxEditView& view = editor->View();
    const double byColumns = bench::Seconds([&] { view.SetWrapMode(2, 80); });
    const int rowsAt80 = editor->Doc().rowCount;
    // Resets to no wrap, so the window-width wrap also starts from unwrapped rows.
    view.SetWrapMode(0, 0);
    const double byWidth = bench::Seconds([&] { view.SetWrapMode(1, 0); });
    const int rowsAtWidth = editor->Doc().rowCount;
    view.SetWrapMode(0, 0);

    std::printf(
        "load %.0f ms; wrap at column 80 %.0f ms (%d rows, %.2fx load); wrap at window "
        "width %.0f ms (%d rows, %.2fx load)\n",
        loadSeconds * 1e3, byColumns * 1e3, rowsAt80, byColumns / loadSeconds, byWidth * 1e3,
        rowsAtWidth, byWidth / loadSeconds);

    const double editBig = RewrapAfterEditSeconds(big);
    const double editSmall = RewrapAfterEditSeconds(small);
    std::printf("one-character edit with re-wrap: 100 MB %.1f us, 1 MB %.1f us, ratio %.2f\n",
                editBig * 1e6, editSmall * 1e6, editBig / editSmall);

    // The EditInfo lives in main's scope, and the view's pointer to it is cleared before main
    // returns.
    EditInfo language;
    SetUpColouring(language);
    view.SetEditInfo(&language);
    // Moves the caret to the middle row, so the paints that follow draw the middle of the
    // document.
    view.MoveCaret(0, editor->Doc().rowCount / 2);
    const double plain = PaintRowsPerSecond(*editor, false);
    const double coloured = PaintRowsPerSecond(*editor, true);
    std::printf(
        "full-screen paint: %.0f rows/s plain, %.0f rows/s coloured, coloured costs %.2fx\n", plain,
        coloured, plain / coloured);
    std::printf("goals: wrap at column 80 <= 4x load; edit ratio <= 1.5; coloured <= 2x plain\n");
    view.SetEditInfo(nullptr);
    return 0;
}
