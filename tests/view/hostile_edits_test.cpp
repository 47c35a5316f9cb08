// Edits with bytes that do not form whole characters or that look like line breaks: the caret
// stays on character boundaries and undo brings back exactly the lines there were.
#include "platform/keys.h"
#include "tests/view/view_test_support.h"

namespace {

// GBK: D6 D0 is one character; a lead byte followed by any byte forms one.
TEST(HostileEdits, AnInputMethodStringEndingInALeadByteLeavesTheCaretBehindTheCharacter) {
    auto editor = EditorWith("xy");
    editor->CommitIme("a\xD6");  // the lead byte pairs with the x after it
    EXPECT_EQ(JoinedText(editor->Doc()), "a\xD6xy");
    EXPECT_EQ(editor->View().CaretPos(), (TextPos{3, 0}));
    editor->View().Undo();
    editor->View().Redo();
    EXPECT_EQ(editor->View().CaretPos(), (TextPos{3, 0}));
}

TEST(HostileEdits, JoiningALineThatEndsInALeadByteLeavesTheCaretBehindTheCharacter) {
    auto editor = EditorWith("ab\xD6\r\nxy");
    PutCaret(*editor, 0, 1);
    editor->PressKey(platform::VK_BACK);
    EXPECT_EQ(JoinedText(editor->Doc()), "ab\xD6xy");
    EXPECT_EQ(editor->View().CaretPos(), (TextPos{4, 0}));
}

// A lone CR typed before a lone LF makes a line that holds the bytes CR LF; undo records must
// not take them for a line break, or every later record points at the wrong place.
TEST(HostileEdits, UndoAndRedoKeepALineThatHoldsCrLfBytes) {
    auto editor = EditorWith("start");
    CPfxEditView& view = editor->View();
    view.InsertTextAt(0, 5, "\n", 1);
    view.InsertTextAt(0, 5, "x\r", 2);  // the line is now s t a r t x CR LF
    const std::vector<std::string> joined = {"startx\r\n"};
    ASSERT_EQ(Lines(editor->Doc()), joined);
    view.DeleteRange(0, 0, 0, 8);
    view.InsertTextAt(0, 0, "a\r\nb", 4);
    ASSERT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"a", "b"}));
    while (view.CanUndo()) view.Undo();
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"start"}));
    view.Redo();
    view.Redo();
    EXPECT_EQ(Lines(editor->Doc()), joined);
    view.Redo();
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{""}));
    EXPECT_TRUE(TableInvariantsHold(editor->Doc()));
}

// Replace-all puts the caret at the end of the last replacement (or of the replaced
// selection); a replacement ending in a lead byte pairs with the byte after it there.
TEST(HostileEdits, ReplaceAllWithALeadByteAtTheEndLeavesTheCaretBehindTheCharacter) {
    const struct {
        const char* name;
        const char* text;
        bool inSelection;  // the first three bytes are selected
        const char* pattern;
        const char* replacement;
        const char* result;
        TextPos caret;
    } cases[] = {
        {"whole text",
         "a Wb Wc",
         false,
         " W",
         "\xC4",
         "a\xC4"
         "b\xC4"
         "c",
         {5, 0}},
        {"whole text, last match at the end", "ab W", false, " W", "\xC4", "ab\xC4", {3, 0}},
        {"selection, lead bytes pair with each other",
         "xWWyz",
         true,
         "W",
         "\xC4",
         "x\xC4\xC4yz",
         {3, 0}},
        {"selection, lead byte pairs past its end", "xyWz", true, "W", "\xC4", "xy\xC4z", {4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = EditorWith(c.text);
        CPfxEditView& view = editor->View();
        if (c.inSelection) view.SelectRange(0, 0, 0, 3);
        TextPos start{0, 0}, end{0, 0};
        ASSERT_TRUE(view.ReplaceText(start, end, c.pattern, c.replacement, true, false, false,
                                     c.inSelection));
        EXPECT_EQ(JoinedText(editor->Doc()), c.result);
        EXPECT_EQ(view.CaretPos(), c.caret);
    }
}

// A column block goes into each row at the caret's x; a block line that ends in a lead byte
// pairs with the row's next byte.
TEST(HostileEdits, ABlockPasteEndingInALeadByteLeavesTheCaretBehindTheCharacter) {
    const struct {
        const char* name;
        const char* text;
        const char* block;
        const char* result;
        TextPos caret;
    } cases[] = {
        {"one line", "xy<(z", "a\xC4", "xy<a\xC4(z", {6, 0}},
        {"two lines, the last one pairs",
         "xy<(z\r\nxy<(z",
         "1\r\n\xC4",
         "xy<1(z\r\nxy<\xC4(z",
         {5, 1}},
        {"lead byte at the row's end stays alone", "xy<", "a\xC4", "xy<a\xC4", {5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = EditorWith(c.text);
        editor->Clipboard().SetText(platform::TransferText{c.block, true});
        ASSERT_EQ(editor->View().Paste(0, 3, 0), 1);
        EXPECT_EQ(JoinedText(editor->Doc()), c.result);
        EXPECT_EQ(editor->View().CaretPos(), c.caret);
    }
}

// A column box dragged with Alt upwards to a short top row: the top row has nothing selected
// and the caret stays where the press was, on a row the deletion shortens.
TEST(HostileEdits, DeletingAColumnBoxWithAnEmptyTopRowBringsTheCaretToItsTopLeft) {
    const struct {
        const char* name;
        void (*act)(HeadlessEditor&);
        const char* result;
        TextPos caret;
    } cases[] = {
        {"Delete key",
         [](HeadlessEditor& e) { e.PressKey(platform::VK_DELETE); },
         "ab\r\nabcf\r\nabcf",
         {2, 0}},
        {"host insert of nothing",
         [](HeadlessEditor& e) { e.View().InsertTextAt(-1, -1, "", 0); },
         "ab\r\nabcf\r\nabcf",
         {2, 0}},
        {"typing", [](HeadlessEditor& e) { e.TypeChar('x'); }, "abx\r\nabcf\r\nabcf", {3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = EditorWith("ab\r\nabcdef\r\nabcdef");
        CPfxEditView& view = editor->View();
        const platform::Point from = {view.TextToClientX(40),
                                      view.TextToClientY(view.RowTop(2)) + 4};
        const platform::Point to = {view.TextToClientX(24), view.TextToClientY(view.RowTop(0)) + 4};
        editor->LeftDown(from.x, from.y, false, false, true);
        editor->MouseMove(to.x, to.y);
        editor->LeftUp(to.x, to.y);
        ASSERT_EQ(view.CaretPos(), (TextPos{5, 2}));
        ASSERT_EQ(view.m_nSelMode, 2);
        c.act(*editor);
        EXPECT_EQ(JoinedText(editor->Doc()), c.result);
        EXPECT_EQ(view.CaretPos(), c.caret);
        EXPECT_TRUE(TableInvariantsHold(editor->Doc()));
    }
}

// Copied by dragging to the end of a line that ends in a lone lead byte, the dropped text's
// first byte pairs with that lead byte; the dropped text stays selected from behind it.
TEST(HostileEdits, ADropBehindALoneLeadByteSelectsFromACharacterBoundary) {
    auto editor = EditorWith("\xFC<ab\xFA");
    CPfxEditView& view = editor->View();
    view.SelectRange(0, 0, 0, 2);
    const int rowY = view.TextToClientY(view.RowTop(0)) + 4;
    editor->ScriptNextDrag(HeadlessEditor::DragEnd::SameView, view.TextToClientX(400), rowY, true);
    editor->LeftDown(view.TextToClientX(4), rowY);
    editor->LeftUp(view.TextToClientX(4), rowY);
    ASSERT_EQ(JoinedText(editor->Doc()), "\xFC<ab\xFA\xFC<");
    TextPos start, end;
    ASSERT_TRUE(view.GetSelectionRange(start, end));
    EXPECT_EQ(start, (TextPos{6, 0}));
    EXPECT_EQ(end, (TextPos{7, 0}));
    editor->PressKey(platform::VK_LEFT);  // collapses to the selection's start
    EXPECT_EQ(view.CaretPos(), (TextPos{6, 0}));
}

}  // namespace
