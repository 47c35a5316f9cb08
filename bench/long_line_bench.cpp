// Typing and moving the caret inside one very long line (200 MB by default), unwrapped and
// wrapped at the window width, against the same on a 1 MB line, side by side in one run.
// The goal: the median cost per key on the long line within 10x of the 1 MB line.
// A line is one block of bytes, so typing into its middle moves the rest of the line; the
// "tail move" column times that move alone, as the floor a key cannot go below.
//   bench_long_line [megabytes of the long line] [keys per measurement]
//   PELLICOR_BENCH_ONLY=unwrapped or =wrapped runs one layout (for a profiler).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "platform/headless/headless_editor.h"
#include "platform/keys.h"

namespace {

// One line of assembler-like ASCII text, no line break anywhere.
std::string LongLine(size_t bytes) {
    static const std::string piece = "mov eax, [ebx+4] ; keep going\t";
    std::string line;
    line.reserve(bytes);
    while (line.size() < bytes) line += piece;
    line.resize(bytes);
    return line;
}

struct Figures {
    double wrapSeconds = 0;
    double typeUs = 0;  // median per typed character
    double slowestTypeUs = 0;
    double moveUs = 0;  // median per caret key (Right, Left, Down, Up in turn)
    double tailUs = 0;  // median of moving the second half of the line by one byte
};

double TailMoveUs(std::string& line, int keys) {
    const size_t half = line.size() / 2;
    const auto moveTail = [&] {
        std::memmove(&line[half + 1], &line[half], line.size() - half - 1);
    };
    std::vector<double> moves;
    for (int i = 0; i < keys; ++i) moves.push_back(bench::Seconds(moveTail) * 1e6);
    return bench::Median(moves);
}

Figures Measure(size_t bytes, bool wrapped, int keys) {
    Figures figures;
    auto editor = HeadlessEditor::Create(800, 600);
    {
        std::string line = LongLine(bytes);
        editor->SetText(line);
        figures.tailUs = TailMoveUs(line, keys);
    }
    CPfxEditView& view = editor->View();
    if (wrapped) figures.wrapSeconds = bench::Seconds([&] { view.SetWrapMode(1, 0); });
    // The middle of the line: the middle row when wrapped, the middle byte otherwise.
    const int row = editor->Doc().rowCount / 2;
    view.MoveCaret(wrapped ? 0 : static_cast<int>(bytes / 2), row);

    std::vector<double> typing, moving;
    for (int i = 0; i < keys; ++i) {
        typing.push_back(bench::Seconds([&] { editor->TypeChar('a' + i % 26); }) * 1e6);
    }
    static const int moves[] = {platform::VK_RIGHT, platform::VK_LEFT, platform::VK_DOWN,
                                platform::VK_UP};
    for (int i = 0; i < keys; ++i) {
        moving.push_back(bench::Seconds([&] { editor->PressKey(moves[i % 4]); }) * 1e6);
    }
    figures.typeUs = bench::Median(typing);
    figures.slowestTypeUs = *std::max_element(typing.begin(), typing.end());
    figures.moveUs = bench::Median(moving);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
    const int keys = argc > 2 ? std::atoi(argv[2]) : 40;
    const size_t large = megabytes << 20, small = size_t{1} << 20;
    const char* only = std::getenv("PELLICOR_BENCH_ONLY");
    const std::string part = only != nullptr ? only : "";
    std::printf("%-10s %-9s %12s %14s %14s %14s %14s\n", "line", "layout", "wrap s", "type us/key",
                "slowest type", "caret us/key", "tail move us");
    for (const bool wrapped : {false, true}) {
        if (!part.empty() && part != (wrapped ? "wrapped" : "unwrapped")) continue;
        const Figures a = Measure(small, wrapped, keys);
        const Figures b = Measure(large, wrapped, keys);
        const char* layout = wrapped ? "wrapped" : "unwrapped";
        std::printf("%-10s %-9s %12.3f %14.1f %14.1f %14.1f %14.1f\n", "1 MB", layout,
                    a.wrapSeconds, a.typeUs, a.slowestTypeUs, a.moveUs, a.tailUs);
        std::printf("%-10s %-9s %12.3f %14.1f %14.1f %14.1f %14.1f\n",
                    (std::to_string(megabytes) + " MB").c_str(), layout, b.wrapSeconds, b.typeUs,
                    b.slowestTypeUs, b.moveUs, b.tailUs);
        std::printf(
            "ratio %s: typing %.1f, caret %.1f (goal: both <= 10); tail move %.1f;"
            " typing per tail move: %.1f at 1 MB, %.1f at %zu MB\n",
            layout, b.typeUs / a.typeUs, b.moveUs / a.moveUs, b.tailUs / a.tailUs,
            a.typeUs / a.tailUs, b.typeUs / b.tailUs, megabytes);
    }
    return 0;
}
