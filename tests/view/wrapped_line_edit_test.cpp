// Edits inside a long wrapped line lay out only the rows around the edit and keep the rest:
// after every edit the line's rows must be exactly those of a fresh wrap of the same text.
#include <random>
#include <string>

#include "editor/document/text_types.h"
#include "platform/keys.h"
#include "tests/view/view_test_support.h"

namespace {

// Words, tabs, double-byte characters and a long unbroken run, so that rows end after blanks,
// before wide characters and in the middle of a word.
// With tabs the layouts meet again at the next tab stop; without them, only where the edit
// moved the columns by whole tab stops.
std::string LongLine(bool tabs) {
    std::string line;
    const char* pieces[] = {"mov eax, [ebx+4] ", tabs ? "\t; note " : "  ; note ",
                            "\xB0\xA1\xB0\xA1 ", "averyveryverylongidentifierwithoutanybreakatall ",
                            "x "};
    for (int i = 0; line.size() < 6000; ++i) line += pieces[(i * 7) % 5];
    return line;
}

std::string DocumentText(bool tabs) {
    return "first line\r\n" + LongLine(tabs) + "\r\nlast line";
}

// Compares every row of two wrapped documents: lengths, columns, kinds, texts and numbers.
::testing::AssertionResult SameRows(CPfxEditDoc& edited, CPfxEditDoc& fresh) {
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

std::string TextOf(CPfxEditDoc& doc) {
    std::string text;
    for (int r = 0; r < doc.rowCount; ++r) {
        const LineRecord& row = doc.rows[r];
        if (row.text != nullptr) text.append(row.text, static_cast<size_t>(row.rowLength));
        if ((row.flags & kRowLineBreak) != 0) text += "\r\n";
    }
    return text;
}

struct LineCase {
    bool tabs;
    // Tiny text blocks leave no room to grow a line in place, so most edits move the line's
    // bytes to a new block and compaction runs often.
    bool tinyBlocks;
};

class WrappedLineEdit : public ::testing::TestWithParam<LineCase> {};

TEST_P(WrappedLineEdit, EveryEditLeavesTheRowsOfAFreshWrap) {
    const bool tabs = GetParam().tabs;
    auto editor = HeadlessEditor::Create(640, 480);
    if (GetParam().tinyBlocks)
        editor->Doc().arenaBlockUnit = static_cast<int>(sizeof(TextBlock)) + 8;
    editor->SetText(DocumentText(tabs));
    CPfxEditView& view = editor->View();
    view.SetWrapMode(1, 0);
    ASSERT_GT(editor->Doc().rowCount, 60);  // the long line takes many rows
    std::mt19937 random(20261214);
    // Eight letters move the columns after them by whole tab stops.
    const char* inserts[] = {" ",     "a",        tabs ? "\t" : "  ",     "\xB0\xA1",
                             "word ", "abcdefgh", "unbrokenrunofletters", "\xB0"};
    for (int step = 0; step < 400; ++step) {
        CPfxEditDoc& doc = editor->Doc();
        // A row of the long line (its first row is row 1) and a place in it.
        ASSERT_GT(doc.rowCount, 20) << "step " << step << ": the long line got short";
        const int row = 1 + static_cast<int>(random() % static_cast<unsigned>(doc.rowCount - 2));
        const int offset =
            static_cast<int>(random() % static_cast<unsigned>(doc.rows[row].rowLength + 1));
        view.MoveCaret(offset, row);
        const int action = static_cast<int>(random() % 5);
        std::string did;
        if (action == 0) {
            const char* text = inserts[random() % 8];
            for (const char* p = text; *p != '\0'; ++p)
                editor->TypeChar(static_cast<unsigned char>(*p));
            did = "typed";
        } else if (action == 1) {
            editor->PressKey(platform::VK_BACK);
            did = "backspace";
        } else if (action == 2) {
            editor->PressKey(platform::VK_DELETE);
            did = "delete";
        } else if (action == 3) {
            const TextPos at = doc.RowToLogical(view.CaretPos());
            const int length = doc.LineLength(at.line);
            const int end = std::min(length, at.offset + static_cast<int>(random() % 60));
            view.DeleteRange(at.line, at.offset, at.line, end);
            did = "deleted a range";
        } else {
            const TextPos at = doc.RowToLogical(view.CaretPos());
            const std::string text = std::string("push ebp ") + (tabs ? "\t" : "  ") +
                                     "\xB0\xA1 mov unbrokenrunoflettersandmore ; x";
            view.InsertTextAt(at.line, at.offset, text.data(), static_cast<int>(text.size()));
            did = "inserted";
        }
        auto fresh = EditorWith(TextOf(editor->Doc()));
        fresh->View().SetWrapMode(1, 0);
        ASSERT_TRUE(SameRows(editor->Doc(), fresh->Doc())) << "step " << step << ": " << did;
    }
    // Undoing everything lays the rows out as they first were.
    while (view.CanUndo()) view.Undo();
    auto original = EditorWith(DocumentText(tabs));
    original->View().SetWrapMode(1, 0);
    EXPECT_TRUE(SameRows(editor->Doc(), original->Doc()));
}

INSTANTIATE_TEST_SUITE_P(Lines, WrappedLineEdit,
                         ::testing::Values(LineCase{true, false}, LineCase{false, false},
                                           LineCase{true, true}, LineCase{false, true}),
                         [](const auto& info) {
                             return std::string(info.param.tabs ? "with_tabs" : "without_tabs") +
                                    (info.param.tinyBlocks ? "_tiny_blocks" : "");
                         });

}  // namespace
