// Find, mark-all, replace-all and its undo, and replace-one on a big GBK document, each set
// beside a floor measured in the same run: memmem over the same line bytes for the finds,
// the document's own load time for replace-all, a 1 MB document for replace-one.
// Usage: bench_search [MEGABYTES]   (default 16; the figures quoted are for 100)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/bench_timing.h"
#include "platform/headless/headless_editor.h"

namespace {

// Three fixed patterns drive all the tests below. The absent pattern gives the finds a full pass
// with no early stop. Its mixed-case form differs only in case, so only an ignore-case find can
// match it. The register name is common, so mark-all and replace-all have many hits.
constexpr const char* kAbsent = "edx_never_used";      // no line holds it
constexpr const char* kAbsentMixed = "Edx_Never_Used";  // the same, to fold
constexpr const char* kRegister = "ebx";                // hundreds of thousands per 100 MB

// Keeps the fastest of the rounds; the 1e30 start is replaced by the first round's time.
template <typename Body>
double Best(int rounds, Body&& body) {
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) best = std::min(best, bench::Seconds(body));
    return best;
}

// The floor of a whole-text find: memmem over every line's bytes, nothing else.
size_t MemmemOverLines(const CPfxEditDoc& doc, const char* pattern) {
    // Counts rows that contain the pattern, not individual occurrences, and skips rows whose text
    // pointer is null.
    const size_t n = std::strlen(pattern);
    size_t hits = 0;
    for (int r = 0; r < doc.rowCount; ++r) {
        const LineRecord& row = doc.rows[r];
        if (row.text != nullptr && memmem(row.text, static_cast<size_t>(row.rowLength), pattern, n)) {
            ++hits;
        }
    }
    return hits;
}

bool FindFromTop(CPfxEditView& view, const char* pattern, bool matchCase, bool markAll) {
    // Searches from the start of the document; end starts value-initialised and is passed by
    // reference.
    TextPos start{0, 0};
    TextPos end{};
    return view.FindText(start, end, pattern, matchCase, false, true, markAll, false);
}

// Median cost of replacing three bytes in the middle of the document by four, each undone
// again outside the measured time.
double ReplaceOneSeconds(HeadlessEditor& editor, int rounds) {
    CPfxEditView& view = editor.View();
    // Uses the same middle line in every round, so each replacement hits the same first three
    // bytes.
    const int line = editor.Doc().lineCount / 2;
    std::vector<double> costs;
    int done = 0;
    for (int i = 0; i < rounds; ++i) {
        TextPos start{0, line};
        TextPos end{3, line};
        const int64_t before = editor.Doc().textLength;
        costs.push_back(bench::Seconds(
            [&] { view.ReplaceText(start, end, nullptr, "abcd", true, false, true, false); }));
        // Only a change in text length counts as a successful replacement. Replacing 3 bytes with
        // 4 should add 1 byte.
        if (editor.Doc().textLength != before) ++done;
        // Runs after the timed replacement, so the next round finds the original text again.
        view.Undo();
    }
    if (done != rounds) std::printf("replace one changed the text %d times of %d\n", done, rounds);
    // With 201 costs, the median is the 101st smallest value.
    return bench::Median(costs);
}

}  // namespace

int main(int argc, char** argv) {
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 16;
    const std::string source = bench::MakeNasmSource(megabytes << 20);
    auto editor = HeadlessEditor::Create(800, 600);
    CPfxEditView& view = editor->View();
    CPfxEditDoc& doc = editor->Doc();
    // Load time is one SetText call, and it serves as the floor for replace-all.
    const double load = bench::Seconds([&] { editor->SetText(source); });
    const int64_t lengthBefore = doc.textLength;
    std::printf("document: %zu MB, %d lines, loaded in %.1f ms\n", megabytes, doc.lineCount,
                load * 1e3);

    size_t floorHits = 0;
    const double floor = Best(3, [&] { floorHits = MemmemOverLines(doc, kAbsent); });
    bool found = true;
    const double findCase = Best(3, [&] { found = FindFromTop(view, kAbsent, true, false); });
    // An absent result counts only when the view's find fails and memmem also found nothing, so a
    // failed find cannot be mistaken for a correct one.
    const bool absentCase = !found && floorHits == 0;
    const double findNoCase =
        Best(3, [&] { found = FindFromTop(view, kAbsentMixed, false, false); });
    const bool absentNoCase = !found;

    bool marked = false;
    // Mark-all is measured once, because it leaves bookmarks behind; they are counted, then
    // cleared before replace-all.
    const double markAll = bench::Seconds([&] { marked = FindFromTop(view, kRegister, true, true); });
    const int bookmarks = doc.bookmarkCount;
    view.ClearBookmarks();

    // The change in record count gives the number of records that replace-all added.
    const int recordsBefore = doc.recordCount;
    TextPos start{};
    TextPos end{};
    bool replaced = false;
    const double replaceAll = bench::Seconds([&] {
        replaced = view.ReplaceText(start, end, kRegister, "r11d", true, true, false, false);
    });
    const int records = doc.recordCount - recordsBefore;
    // Each "ebx" to "r11d" replacement adds one byte, so the growth equals the number of
    // replacements; for example, 300000 replacements add 300000 bytes.
    const int64_t grown = doc.textLength - lengthBefore;
    const double undo = bench::Seconds([&] { view.Undo(); });
    // Only the length is checked after undo, not the bytes themselves.
    const bool restored = doc.textLength == lengthBefore;

    const double replaceOneLarge = ReplaceOneSeconds(*editor, 201);
    auto small = HeadlessEditor::Create(800, 600);
    // A 1 MB editor of the same generated text is the floor for replace-one, so the ratio shows
    // how the cost grows with document size.
    small->SetText(bench::MakeNasmSource(size_t{1} << 20));
    const double replaceOneSmall = ReplaceOneSeconds(*small, 201);

    std::printf("%-34s %12s %12s %8s %8s\n", "operation", "ms", "floor ms", "ratio", "goal");
    auto row = [](const char* name, double seconds, double floorSeconds, const char* goal) {
        std::printf("%-34s %12.2f %12.2f %8.2f %8s\n", name, seconds * 1e3, floorSeconds * 1e3,
                    seconds / floorSeconds, goal);
    };
    row("find absent, match case", findCase, floor, "<= 3");
    row("find absent, ignore case", findNoCase, floor, "<= 6");
    row("mark all (vs memmem floor)", markAll, floor, "-");
    row("replace all (vs load)", replaceAll, load, "<= 3");
    row("undo replace all (vs replace all)", undo, replaceAll, "<= 2");
    // Replace-one is printed in microseconds, because its times are far smaller than the others.
    std::printf("%-34s %12.2f %12.2f %8.2f %8s\n", "replace one, us (vs 1 MB)",
                replaceOneLarge * 1e6, replaceOneSmall * 1e6, replaceOneLarge / replaceOneSmall,
                "<= 1.5");
    std::printf("checks: absent %s/%s, %d lines marked (%s), replaced %s in %d records "
                "(text +%lld bytes), undo %s\n",
                absentCase ? "yes" : "NO", absentNoCase ? "yes" : "NO", bookmarks,
                marked ? "ok" : "NONE", replaced ? "yes" : "NO", records,
                static_cast<long long>(grown), restored ? "restored the length" : "DID NOT RESTORE");
    return 0;
}
