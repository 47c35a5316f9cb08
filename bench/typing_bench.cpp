// Typing 100,000 characters one at a time into the middle of a 100 MB and a 1 MB document,
// then one Undo: the cost per keystroke must not grow with the document.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/bench_support.h"
#include "platform/headless/headless_editor.h"

namespace {

struct Figures {
    double medianKeystrokeNs;
    double meanKeystrokeNs;
    double undoMs;
};

Figures TypeIntoMiddle(size_t documentBytes, int keystrokes) {
    auto editor = HeadlessEditor::Create(800, 600);
    editor->SetText(bench::MakeNasmSource(documentBytes));
    CPfxEditView& view = editor->View();
    view.MoveCaret(0, editor->Doc().rowCount / 2);
    std::vector<double> costs;
    costs.reserve(static_cast<size_t>(keystrokes));
    const char letters[] = "mov eax, ebx ; ";
    for (int i = 0; i < keystrokes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        view.TypeText(&letters[i % 15], 1);
        costs.push_back(
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                .count());
    }
    const int typedLength = editor->Doc().rows[view.CaretPos().line].rowLength;
    double total = 0;
    for (double c : costs) total += c;
    std::nth_element(costs.begin(), costs.begin() + costs.size() / 2, costs.end());
    // The headless window keeps every invalidation; start the undo rounds with an empty record.
    editor->Window().Clear();
    // Undo and Redo the whole run a few times; the fastest undo is the least disturbed.
    double undoMs = 1e9;
    for (int round = 0; round < 25; ++round) {
        const auto start = std::chrono::steady_clock::now();
        view.Undo();
        undoMs = std::min(undoMs, std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count());
        if (round == 0) {
            std::printf("typed row %d bytes, %d undo records, after Undo %d bytes\n", typedLength,
                        editor->Doc().recordCount,
                        editor->Doc().rows[view.CaretPos().line].rowLength);
        }
        view.Redo();
    }
    return Figures{costs[costs.size() / 2], total / keystrokes, undoMs};
}

}  // namespace

int main() {
    const int keystrokes = 100000;
    // The small document first and last, so neither size is favoured by warming up.
    const Figures small = TypeIntoMiddle(size_t{1} << 20, keystrokes);
    const Figures large = TypeIntoMiddle(size_t{100} << 20, keystrokes);
    const Figures smallAgain = TypeIntoMiddle(size_t{1} << 20, keystrokes);
    const double smallMedian = std::min(small.medianKeystrokeNs, smallAgain.medianKeystrokeNs);
    const double smallUndo = std::min(small.undoMs, smallAgain.undoMs);
    std::printf("%-8s %16s %16s %12s\n", "document", "median ns/key", "mean ns/key", "undo us");
    std::printf("%-8s %16.0f %16.0f %12.1f\n", "1 MB", smallMedian, small.meanKeystrokeNs,
                smallUndo * 1e3);
    std::printf("%-8s %16.0f %16.0f %12.1f\n", "100 MB", large.medianKeystrokeNs,
                large.meanKeystrokeNs, large.undoMs * 1e3);
    std::printf("ratios 100 MB / 1 MB: keystroke %.2f, undo %.2f (goal: both <= 1.5)\n",
                large.medianKeystrokeNs / smallMedian, large.undoMs / smallUndo);
    return 0;
}
