// After rows go away near the end of the text, the window shows a full page ending at the last
// row rather than the caret row alone at the top.
#include <gtest/gtest.h>

#include <string>

#include "tests/view/view_test_support.h"

namespace {

std::string NumberedLines(int count, int width) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += "\r\n";
        std::string line = "line " + std::to_string(i) + " ";
        while (static_cast<int>(line.size()) < width) line += "word ";
        text += line.substr(0, static_cast<size_t>(width));
    }
    return text;
}

void ExpectFullPageEndingAtLastRow(CPfxEditView& view, CPfxEditDoc& doc) {
    ASSERT_GT(doc.rowCount, view.m_nVisibleRows);
    EXPECT_EQ(view.m_nTopRow, doc.rowCount - view.m_nVisibleRows);
    const int caret = view.CaretPos().line;
    EXPECT_GE(caret, view.m_nTopRow);
    EXPECT_LT(caret, view.m_nTopRow + view.m_nVisibleRows);
}

TEST(LastPage, UnwrappingWithTheCaretAtTheEndShowsAFullPage) {
    auto editor = EditorWith(NumberedLines(200, 100));
    CPfxEditView& view = editor->View();
    CPfxEditDoc& doc = editor->Doc();
    ASSERT_EQ(view.SetWrapMode(2, 10), 1);
    view.MoveCaret(0, doc.rowCount - 1);  // scrolls to the end of the wrapped rows
    ASSERT_GT(view.m_nTopRow, 1000);
    ASSERT_EQ(view.SetWrapMode(0, 0), 1);
    ExpectFullPageEndingAtLastRow(view, doc);
}

TEST(LastPage, DeletingTheEndOfTheTextShowsAFullPage) {
    auto editor = EditorWith(NumberedLines(500, 20));
    CPfxEditView& view = editor->View();
    CPfxEditDoc& doc = editor->Doc();
    view.MoveCaret(0, 499);
    ASSERT_GT(view.m_nTopRow, 400);
    view.SelectRange(100, 0, 499, 20);
    view.DeleteSelectedText();
    ExpectFullPageEndingAtLastRow(view, doc);
}

}  // namespace
