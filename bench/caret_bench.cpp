// Caret keys over a wrapped 100 MB and 1 MB document: the cost per key must not grow with it.
#include <cstdio>

#include "bench/bench_support.h"
#include "bench/bench_timing.h"
#include "platform/headless/headless_editor.h"
#include "platform/keys.h"

namespace {

struct KeyCosts {
    double down, pageDown, ctrlEnd, wordRight;
};

KeyCosts Measure(const std::string& text) {
    auto editor = HeadlessEditor::Create(800, 600);
    editor->SetText(text);
    editor->View().SetWrapMode(1, 0);
    const int middle = editor->Doc().rowCount / 2;
    auto perKey = [&](int key, bool ctrl, int presses) {
        std::vector<double> costs;
        editor->View().MoveCaret(12, middle);  // a goal x inside the rows: hit testing does work
        for (int i = 0; i < presses; ++i) {
            costs.push_back(bench::Seconds([&] { editor->PressKey(key, false, ctrl); }));
            // Back to the middle now and then, so no key runs into the end of the text (where
            // it does nothing) in the small document.
            if (key == platform::VK_END || i % 50 == 49) editor->View().MoveCaret(12, middle);
            if (i % 256 == 0) editor->Window().Clear();
        }
        return bench::Median(costs);
    };
    return KeyCosts{perKey(platform::VK_DOWN, false, 5000), perKey(platform::VK_NEXT, false, 2000),
                    perKey(platform::VK_END, true, 200), perKey(platform::VK_RIGHT, true, 5000)};
}

}  // namespace

int main() {
    const KeyCosts small = Measure(bench::MakeNasmSource(size_t{1} << 20));
    const KeyCosts big = Measure(bench::MakeNasmSource(size_t{100} << 20));
    std::printf("%-12s %12s %12s %8s\n", "key", "1 MB ns", "100 MB ns", "ratio");
    auto row = [](const char* name, double a, double b) {
        std::printf("%-12s %12.0f %12.0f %8.2f\n", name, a * 1e9, b * 1e9, b / a);
    };
    row("Down", small.down, big.down);
    row("PageDown", small.pageDown, big.pageDown);
    row("Ctrl+End", small.ctrlEnd, big.ctrlEnd);
    row("Ctrl+Right", small.wordRight, big.wordRight);
    std::printf("goal: every ratio <= 1.5\n");
    return 0;
}
