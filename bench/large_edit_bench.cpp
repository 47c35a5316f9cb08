// Large edits against the load time in one run: deleting all but the first line and undoing it;
// wrapping the whole document at the window width, with its peak memory against the memory
// after it; the first key typed after undoing a replace-all (it discards the whole redo
// history) against the same key without redo history. 10 MB by default; PELLICOR_BENCH_MB=100
// measures 100 MB.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "bench/bench_timing.h"
#include "platform/headless/headless_editor.h"

namespace {

double LoadSeconds(const bench::TempFile& file) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        CPfxEditDoc doc;
        best = std::min(best, bench::Seconds([&] { doc.OnOpenDocument(file.Path()); }));
    }
    return best;
}

void DeleteAllButTheFirstLine(const std::string& text, double loadSeconds) {
    auto editor = HeadlessEditor::Create(800, 600);
    editor->SetText(text);
    CPfxEditView& view = editor->View();
    CPfxEditDoc& doc = editor->Doc();
    const int lines = doc.lineCount;
    const int lastLength = doc.LineLength(lines - 1);
    const double del = bench::Seconds([&] {
        view.SelectRange(0, doc.LineLength(0), lines - 1, lastLength);
        view.DeleteSelectedText();
    });
    const int linesAfter = doc.lineCount;
    const double undo = bench::Seconds([&] { view.Undo(); });
    std::printf(
        "delete lines 2..%d: %.0f ms (%.2fx load, %d line left); undo %.0f ms (%.2fx load, %d "
        "lines) (goal: each <= 2x)\n",
        lines, del * 1e3, del / loadSeconds, linesAfter, undo * 1e3, undo / loadSeconds,
        doc.lineCount);
}

// The window is narrow enough that most lines take two or three rows, so the table grows
// and a wrap that copied it would show in the peak.
void WrapAllMemory(const std::string& text, double loadSeconds) {
    auto editor = HeadlessEditor::Create(150, 600);
    editor->SetText(text);
    CPfxEditView& view = editor->View();
    const int rowsBefore = editor->Doc().rowCount;
    const int64_t before = bench::ResidentBytes();
    bench::ResetPeakResident();
    const double seconds = bench::Seconds([&] { view.SetWrapMode(1, 0); });
    const int64_t peak = bench::PeakResidentBytes();
    const int64_t after = bench::ResidentBytes();
    const double mb = 1.0 / (1 << 20);
    std::printf(
        "wrap all at window width: %.0f ms (%.2fx load, %d rows to %d); resident before %.0f "
        "MB, peak %.0f MB, after %.0f MB: peak / after %.2f (goal <= 1.3)\n",
        seconds * 1e3, seconds / loadSeconds, rowsBefore, editor->Doc().rowCount, before * mb,
        peak * mb, after * mb, static_cast<double>(peak) / static_cast<double>(after));
}

// One character typed at the caret, as a key press delivers it.
double TypeOneKey(CPfxEditView& view) {
    const char key = 'x';
    return bench::Seconds([&] { view.TypeText(&key, 1); });
}

// Replace-all leaves two records per match; undoing it turns them all into redo history, which
// the next key discards. The baseline is the same key typed again with no redo history left.
void FirstKeyAfterUndoingReplaceAll(const std::string& text) {
    auto editor = HeadlessEditor::Create(800, 600);
    editor->SetText(text);
    CPfxEditView& view = editor->View();
    CPfxEditDoc& doc = editor->Doc();
    TextPos start{};
    TextPos end{};
    bool replaced = false;
    const double replaceAll = bench::Seconds(
        [&] { replaced = view.ReplaceText(start, end, "eax", "ecx", true, true, false, false); });
    const int records = doc.recordCount;
    const double undo = bench::Seconds([&] { view.Undo(); });
    const int redoRecords = doc.recordCount - doc.undoPosition;
    view.MoveCaret(0, doc.lineCount / 2);
    const double firstKey = TypeOneKey(view);
    const int redoAfter = doc.recordCount - doc.undoPosition;
    const double baseline = TypeOneKey(view);
    // For comparison: the first key after a replace-all that stays, which pays for the text
    // waste the replace-all left (the compaction walks every row).
    view.ReplaceText(start, end, "eax", "ecx", true, true, false, false);
    const double afterReplace = TypeOneKey(view);
    std::printf("first key after a replace-all that stays: %.0f ms\n", afterReplace * 1e3);
    std::printf(
        "replace-all eax: %.0f ms (%s, %d records), undo %.0f ms; first key after the undo "
        "(discards %d redo records, %d left): %.2f ms (goal < 100 ms); same key without redo "
        "history %.3f ms: ratio %.0fx\n",
        replaceAll * 1e3, replaced ? "replaced" : "NOTHING REPLACED", records, undo * 1e3,
        redoRecords, redoAfter, firstKey * 1e3, baseline * 1e3, firstKey / baseline);
}

}  // namespace

int main() {
    const char* mb = std::getenv("PELLICOR_BENCH_MB");
    const int sizeMb = mb != nullptr ? std::max(1, std::atoi(mb)) : 10;
    const std::string text = bench::MakeNasmSource(static_cast<size_t>(sizeMb) << 20);
    bench::TempFile file("large_edit.asm", text);
    const double load = LoadSeconds(file);
    std::printf("%d MB document: load %.0f ms\n", sizeMb, load * 1e3);
    // PELLICOR_BENCH_ONLY=delete, =wrap or =redo runs one part (for a profiler).
    const char* only = std::getenv("PELLICOR_BENCH_ONLY");
    const std::string part = only != nullptr ? only : "";
    if (part.empty() || part == "wrap") WrapAllMemory(text, load);
    if (part.empty() || part == "delete") DeleteAllButTheFirstLine(text, load);
    if (part.empty() || part == "redo") FirstKeyAfterUndoingReplaceAll(text);
    return 0;
}
