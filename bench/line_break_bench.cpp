// Line breaks on a small and a large document, wrap off and at the window width: typing with an
// Enter every 26 keys and undoing it all, Backspace joining 1,000 lines, pasting 1,000 lines.
// The large size is 10 MB by default; PELLICOR_BENCH_MB=100 measures 100 MB, and
// PELLICOR_BENCH_ROUNDS sets how many rounds each figure takes the best of (3).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/bench_timing.h"
#include "platform/headless/headless_editor.h"
#include "platform/keys.h"

namespace {

// Sizes of the work per round: keys typed, Backspace joins, and lines pasted.
constexpr int kKeys = 10000;
constexpr int kJoins = 1000;
constexpr int kPastedLines = 1000;

struct Figures {
    double medianKeyUs = 0;
    double meanKeyUs = 0;
    double undoAllMs = 0;
    double medianJoinUs = 0;
    double meanJoinUs = 0;
    double pasteMs = 0;
    int undoSteps = 0;
    double slowestKeyUs = 0;  // the gap's first move to the middle lands on one key
};

// Returns 0 for an empty list rather than dividing by zero.
double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// Records are cleared after loading and wrapping, so the measured editing starts with nothing kept
// from setting up.
std::unique_ptr<HeadlessEditor> EditorFor(const std::string& text, bool wrap) {
    auto editor = HeadlessEditor::Create(800, 600);
    editor->SetText(text);
    if (wrap) editor->View().SetWrapMode(1, 0);
    editor->ClearRecords();
    return editor;
}

// The head row of the logical line in the middle of the document.
int MiddleHeadRow(CPfxEditDoc& doc) {
    // Maps column 0 of the middle logical line to its row. Under wrap this is the first of that
    // line's rows.
    return doc.LogicalToRow(TextPos{0, doc.lineCount / 2}).line;
}

void TypeWithLineBreaks(HeadlessEditor& editor, Figures& f) {
    CPfxEditView& view = editor.View();
    view.MoveCaret(0, MiddleHeadRow(editor.Doc()));
    const char letters[] = "mov eax, ebx ; ";
    std::vector<double> costs;
    costs.reserve(kKeys);
    for (int i = 0; i < kKeys; ++i) {
        // Enter falls on keys 25, 51, 77 and so on, every 26th key, which gives 384 Enters in
        // 10,000 keys. The other keys cycle through the 15 characters of `letters`.
        if (i % 26 == 25) {
            costs.push_back(bench::Seconds([&] { editor.PressKey(platform::VK_RETURN); }));
        } else {
            costs.push_back(bench::Seconds([&] { editor.TypeChar(letters[i % 15]); }));
        }
        if (i % 256 == 0) editor.ClearRecords();  // the headless window keeps every call
    }
    f.medianKeyUs = bench::Median(costs) * 1e6;
    f.slowestKeyUs = *std::max_element(costs.begin(), costs.end()) * 1e6;
    f.meanKeyUs = Mean(costs) * 1e6;
    editor.ClearRecords();
    double undo = 0;
    int steps = 0;
    // Undo runs until it returns anything but 1, and `steps` counts the successful calls. The time
    // includes the final call that had nothing left to undo.
    for (;;) {
        int result = 0;
        undo += bench::Seconds([&] { result = view.Undo(); });
        if (result != 1) break;
        if (++steps % 256 == 0) editor.ClearRecords();
    }
    f.undoAllMs = undo * 1e3;
    f.undoSteps = steps;
}

void JoinLines(HeadlessEditor& editor, Figures& f) {
    CPfxEditDoc& doc = editor.Doc();
    CPfxEditView& view = editor.View();
    int head = MiddleHeadRow(doc);
    std::vector<double> costs;
    // Backspace at column 0 of a head row joins that line to the one above. Afterwards the caret's
    // line is mapped back to its head row, so under wrap the next press also starts at the
    // beginning of a line and not inside a wrapped row.
    for (int i = 0; i < kJoins; ++i) {
        view.MoveCaret(0, head);
        costs.push_back(bench::Seconds([&] { editor.PressKey(platform::VK_BACK); }));
        head = doc.HeadRowOf(view.CaretPos().line);
        if (i % 256 == 0) editor.ClearRecords();
    }
    f.medianJoinUs = bench::Median(costs) * 1e6;
    f.meanJoinUs = Mean(costs) * 1e6;
}

void PasteLines(HeadlessEditor& editor, Figures& f) {
    std::string text;
    for (int i = 0; i < kPastedLines; ++i) text += "    mov eax, [ebp+8]    ; pasted line\r\n";
    const int line = editor.Doc().lineCount / 2;
    CPfxEditView& view = editor.View();
    // All 1,000 CR LF lines go in with a single insertion, timed as a whole.
    f.pasteMs = bench::Seconds([&] {
        view.InsertTextAt(line, 0, text.data(), static_cast<int>(text.size()));
    }) * 1e3;
}

// Typing gets a fresh editor because undoing it all should leave the original text. Joining and
// pasting share a second editor, so the paste meets a document 1,000 lines shorter.
Figures MeasureOnce(const std::string& text, bool wrap) {
    Figures f;
    {
        auto editor = EditorFor(text, wrap);
        TypeWithLineBreaks(*editor, f);
    }
    auto editor = EditorFor(text, wrap);
    JoinLines(*editor, f);
    PasteLines(*editor, f);
    return f;
}

// The least disturbed of a few rounds, figure by figure: other work on a shared machine only
// ever adds time.
Figures Measure(const std::string& text, bool wrap, int rounds) {
    // Only the timed figures take the minimum over rounds. undoSteps and slowestKeyUs keep the
    // first round's values.
    Figures best = MeasureOnce(text, wrap);
    for (int i = 1; i < rounds; ++i) {
        const Figures f = MeasureOnce(text, wrap);
        best.medianKeyUs = std::min(best.medianKeyUs, f.medianKeyUs);
        best.meanKeyUs = std::min(best.meanKeyUs, f.meanKeyUs);
        best.undoAllMs = std::min(best.undoAllMs, f.undoAllMs);
        best.medianJoinUs = std::min(best.medianJoinUs, f.medianJoinUs);
        best.meanJoinUs = std::min(best.meanJoinUs, f.meanJoinUs);
        best.pasteMs = std::min(best.pasteMs, f.pasteMs);
    }
    return best;
}

void Print(const char* name, const Figures& f) {
    std::printf("%-22s %10.2f %10.2f %12.2f %10.2f %10.2f %10.2f\n", name, f.medianKeyUs,
                f.meanKeyUs, f.undoAllMs, f.medianJoinUs, f.meanJoinUs, f.pasteMs);
}

}  // namespace

int main() {
    const char* mb = std::getenv("PELLICOR_BENCH_MB");
    // The large size is held to at least 2 MB so it stays above the 1 MB small document.
    const int largeMb = mb != nullptr ? std::max(2, std::atoi(mb)) : 10;
    const char* r = std::getenv("PELLICOR_BENCH_ROUNDS");
    const int rounds = r != nullptr ? std::max(1, std::atoi(r)) : 3;
    const std::string small = bench::MakeNasmSource(size_t{1} << 20);
    const std::string large = bench::MakeNasmSource(static_cast<size_t>(largeMb) << 20);
    std::printf("%-22s %10s %10s %12s %10s %10s %10s\n", "document", "key med us", "key mean us",
                "undo all ms", "join med us", "join mean", "paste ms");
    // Each wrap mode measures both sizes. Each ratio divides the large figure by the small one, so
    // 1.0 means the cost does not grow with the document.
    for (bool wrap : {false, true}) {
        const Figures s = Measure(small, wrap, rounds);
        const Figures l = Measure(large, wrap, rounds);
        const std::string suffix = wrap ? ", wrapped" : "";
        Print(("1 MB" + suffix).c_str(), s);
        Print((std::to_string(largeMb) + " MB" + suffix).c_str(), l);
        std::printf("undo steps: %d and %d; slowest key: %.0f and %.0f us\n", s.undoSteps,
                    l.undoSteps, s.slowestKeyUs, l.slowestKeyUs);
        std::printf(
            "ratios large/small%s: key median %.2f, key mean %.2f, undo all %.2f, join median "
            "%.2f, join mean %.2f, paste %.2f (goal <= 1.5)\n",
            suffix.c_str(), l.medianKeyUs / s.medianKeyUs, l.meanKeyUs / s.meanKeyUs,
            l.undoAllMs / s.undoAllMs, l.medianJoinUs / s.medianJoinUs,
            l.meanJoinUs / s.meanJoinUs, l.pasteMs / s.pasteMs);
    }
    return 0;
}
