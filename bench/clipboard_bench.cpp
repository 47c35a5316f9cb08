// Copy and paste of a selection a tenth of the document's size (stream and column) next to
// loading the document, per MB. Argument: document size in MB (default 10; 100 for the
// figures of a 100 MB document with a 10 MB selection).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "bench/bench_timing.h"
#include "platform/headless/headless_editor.h"

namespace {

constexpr double kMB = 1024.0 * 1024.0;

// Rows from `first` on until their bytes (with CR LF) reach `bytes`; returns the last row.
int RowsCovering(const CPfxEditDoc& doc, int first, size_t bytes) {
    size_t total = 0;
    int r = first;
    for (; r < doc.rowCount - 1 && total < bytes; ++r) total += doc.rows[r].rowLength + 2;
    return r;
}

void Report(const char* what, double seconds, size_t bytes, double loadPerMB) {
    const double perMB = seconds / (static_cast<double>(bytes) / kMB) * 1000.0;
    std::printf("%-22s %8.1f ms  %7.2f ms/MB  %5.2fx load\n", what, seconds * 1000.0, perMB,
                perMB / loadPerMB);
}

}  // namespace

int main(int argc, char** argv) {
    const int documentMB = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const size_t documentBytes = static_cast<size_t>(documentMB) * 1024 * 1024;
    const std::string source = bench::MakeNasmSource(documentBytes);
    auto editor = HeadlessEditor::Create(800, 600);
    CPfxEditView& view = editor->View();
    CPfxEditDoc& doc = editor->Doc();

    const double loadSeconds = bench::Seconds([&] { editor->SetText(source); });
    const double loadPerMB = loadSeconds / (static_cast<double>(source.size()) / kMB) * 1000.0;
    std::printf("document %.1f MB, %d rows; load %.1f ms, %.2f ms/MB\n",
                static_cast<double>(source.size()) / kMB, doc.rowCount, loadSeconds * 1000.0,
                loadPerMB);

    // Stream: a tenth of the document from a third of the way down, pasted at its end.
    const size_t selectionBytes = source.size() / 10;
    const int first = doc.rowCount / 3;
    const int last = RowsCovering(doc, first, selectionBytes);
    view.SelectRange(first, 0, last, 0);
    const double streamCopy = bench::Seconds([&] { view.Copy(false); });
    const size_t streamBytes = editor->ClipboardText().size();
    Report("stream copy", streamCopy, streamBytes, loadPerMB);
    view.ClearSelection();
    view.MoveCaret(0, doc.rowCount - 1);
    const double streamPaste = bench::Seconds([&] { view.Paste(-1, -1, 0); });
    Report("stream paste", streamPaste, streamBytes, loadPerMB);
    view.Undo();

    // Column: columns 0 to 40 of as many rows as hold about the same number of bytes.
    const int columnRows = std::min(doc.rowCount - first - 1,
                                    static_cast<int>(selectionBytes / (40 + 2)));
    view.ColumnSelect(platform::Rect{0, view.RowTop(first), 40 * 8,
                                     view.RowTop(first + columnRows - 1)});
    const double columnCopy = bench::Seconds([&] { view.Copy(false); });
    const size_t columnBytes = editor->ClipboardText().size();
    Report("column copy", columnCopy, columnBytes, loadPerMB);
    view.ClearSelection();
    view.MoveCaret(0, first);
    const double columnPaste = bench::Seconds([&] { view.Paste(-1, -1, 0); });
    Report("column paste (block)", columnPaste, columnBytes, loadPerMB);
    std::printf("column block of %d rows, %.1f MB\n", columnRows,
                static_cast<double>(columnBytes) / kMB);
    return 0;
}
