// Edits inside a long wrapped line lay out only the rows around the edit and keep the rest:
// after every edit the line's rows must be exactly those of a fresh wrap of the same text.
#include <random>
#include <string>

#include "editor/document/text_types.h"
#include "platform/keys.h"
#include "tests/view/view_test_support.h"

namespace {

enum class Tabs { None, Everywhere, FirstHalf };

// Words, tabs, double-byte characters and a long unbroken run, so that rows end after blanks,
// before wide characters and in the middle of a word.
// With tabs after the edit the layouts meet again where the edit moved the columns by whole tab
// stops; without tabs after it, at the next old break.
std::string LongLine(Tabs tabs) {
    std::string line;
    for (int i = 0; line.size() < 6000; ++i) {
        const bool tab =
            tabs == Tabs::Everywhere || (tabs == Tabs::FirstHalf && line.size() < 3000);
        const char* pieces[] = {"mov eax, [ebx+4] ", tab ? "\t; note " : "  ; note ",
                                "\xB0\xA1\xB0\xA1 ",
                                "averyveryverylongidentifierwithoutanybreakatall ", "x "};
        line += pieces[(i * 7) % 5];
    }
    return line;
}

std::string DocumentText(Tabs tabs) {
    return "first line\r\n" + LongLine(tabs) + "\r\nlast line";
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
    Tabs tabs;
    // Tiny text blocks leave no room to grow a line in place, so most edits move the line's
    // bytes to a new block and compaction runs often.
    bool tinyBlocks;
};

class WrappedLineEdit : public ::testing::TestWithParam<LineCase> {};

TEST_P(WrappedLineEdit, EveryEditLeavesTheRowsOfAFreshWrap) {
    const Tabs tabLayout = GetParam().tabs;
    const bool tabs = tabLayout != Tabs::None;  // typed and inserted text holds tabs too
    auto editor = HeadlessEditor::Create(640, 480);
    if (GetParam().tinyBlocks)
        editor->Doc().arenaBlockUnit = static_cast<int>(sizeof(TextBlock)) + 8;
    editor->SetText(DocumentText(tabLayout));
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
    auto original = EditorWith(DocumentText(tabLayout));
    original->View().SetWrapMode(1, 0);
    EXPECT_TRUE(SameRows(editor->Doc(), original->Doc()));
}

std::string CaseName(const ::testing::TestParamInfo<LineCase>& info) {
    const char* names[] = {"without_tabs", "with_tabs", "tabs_in_first_half"};
    return std::string(names[static_cast<int>(info.param.tabs)]) +
           (info.param.tinyBlocks ? "_tiny_blocks" : "");
}

INSTANTIATE_TEST_SUITE_P(Lines, WrappedLineEdit,
                         ::testing::Values(LineCase{Tabs::Everywhere, false},
                                           LineCase{Tabs::None, false},
                                           LineCase{Tabs::FirstHalf, false},
                                           LineCase{Tabs::Everywhere, true},
                                           LineCase{Tabs::None, true}),
                         CaseName);

}  // namespace
