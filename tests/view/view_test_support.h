// Helpers of the view tests: a headless editor with text, and reading its lines back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_editor.h"
#include "tests/document/doc_test_support.h"

// 640 x 480 pixels: 80 columns of the 8-pixel headless font, 29 whole rows of 16 pixels.
inline std::unique_ptr<HeadlessEditor> EditorWith(const std::string& text, int width = 640,
                                                  int height = 480) {
    auto editor = HeadlessEditor::Create(width, height);
    editor->SetText(text);
    return editor;
}

inline void PutCaret(HeadlessEditor& editor, int offset, int row) {
    editor.View().MoveCaret(offset, row);
}

// Compares every row of two wrapped documents: lengths, columns, kinds, texts and numbers.
inline ::testing::AssertionResult SameRows(CPfxEditDoc& edited, CPfxEditDoc& fresh) {
    if (edited.rowCount != fresh.rowCount) {
        return ::testing::AssertionFailure()
               << edited.rowCount << " rows, a fresh wrap has " << fresh.rowCount;
    }
    constexpr uint32_t kKind = kRowContinuation | kRowLineBreak;
    for (int r = 0; r < edited.rowCount; ++r) {
        const LineRecord& a = edited.rows[r];
        const LineRecord& b = fresh.rows[r];
        const bool same = a.rowLength == b.rowLength && a.wrapIndent == b.wrapIndent &&
                          (a.flags & kKind) == (b.flags & kKind) &&
                          std::string(a.text != nullptr ? a.text : "", a.rowLength) ==
                              std::string(b.text != nullptr ? b.text : "", b.rowLength) &&
                          edited.LineNumberOf(r) == fresh.LineNumberOf(r);
        if (!same) {
            return ::testing::AssertionFailure()
                   << "row " << r << ": length " << a.rowLength << " / " << b.rowLength
                   << ", column " << a.wrapIndent << " / " << b.wrapIndent;
        }
    }
    return ::testing::AssertionSuccess();
}
