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
