// Timing a window-width wrap: the best of a few from unwrapped rows, in processor time, and the
// same wrap on the headless surface as the baseline. Shared by the window benchmarks.
#pragma once

#include <algorithm>
#include <ctime>
#include <string>

#include "editor/document/pfx_edit_doc.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/headless/headless_editor.h"

namespace bench {

inline constexpr int kWrapRounds = 3;

// Processor time of this single-threaded work: other work on the machine would add wall time
// to one side of the ratio and not the other.
template <typename Body>
double CpuSeconds(Body&& body) {
    const std::clock_t start = std::clock();
    body();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// The best of a few wraps from unwrapped rows; the row count of the last one through `rows`.
inline double BestWrapSeconds(CPfxEditView& view, const CPfxEditDoc& doc, int* rows) {
    double best = 1e30;
    for (int round = 0; round < kWrapRounds; ++round) {
        view.SetWrapMode(0, 0);
        best = std::min(best, CpuSeconds([&] { view.SetWrapMode(1, 0); }));
        *rows = doc.rowCount;
    }
    view.SetWrapMode(0, 0);
    return best;
}

// The baseline: the same text wrapped on the headless surface, whose widths are arithmetic.
inline double HeadlessWrapSeconds(const std::string& text, int width, int height, int* rows) {
    auto editor = HeadlessEditor::Create(width, height);
    editor->SetText(text);
    return BestWrapSeconds(editor->View(), editor->Doc(), rows);
}

}  // namespace bench
