// Undo and redo through the view: groups, folding, the modified flag and the record limit.
#include "tests/view/view_test_support.h"

namespace {

struct UndoFixture : ::testing::Test {
    std::unique_ptr<HeadlessEditor> editor = EditorWith("ab\r\ncd");
    CPfxEditView& view() { return editor->View(); }
    CPfxEditDoc& doc() { return editor->Doc(); }
    void Type(const std::string& text) {
        for (char c : text) view().TypeText(&c, 1);
    }
};

TEST_F(UndoFixture, TypedCharactersOnOneLineUndoAtOnce) {
    PutCaret(*editor, 2, 0);
    Type("xyz");
    EXPECT_EQ(doc().recordCount, 1);
    EXPECT_EQ(view().Undo(), 1);
    EXPECT_EQ(Lines(doc()), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(view().CaretPos(), (TextPos{2, 0}));
    EXPECT_EQ(view().Redo(), 1);
    EXPECT_EQ(Lines(doc()), (std::vector<std::string>{"abxyz", "cd"}));
    EXPECT_EQ(view().CaretPos(), (TextPos{5, 0}));
}

TEST_F(UndoFixture, FoldingComparesPositionsOnly) {
    PutCaret(*editor, 0, 0);
    Type("12");
    PutCaret(*editor, 1, 1);
    PutCaret(*editor, 2, 0);
    Type("3");
    EXPECT_EQ(doc().recordCount, 1);
    view().Undo();
    EXPECT_EQ(Lines(doc()).front(), "ab");
}

TEST_F(UndoFixture, TypingOverASelectionIsOneGroupOfTwoRecords) {
    view().SelectRange(0, 1, 1, 1);
    Type("Q");
    EXPECT_EQ(Lines(doc()), (std::vector<std::string>{"aQd"}));
    ASSERT_EQ(doc().recordCount, 2);
    EXPECT_EQ(doc().records[0].flags, kUndoGroupStart | kUndoGroupMember | kUndoDeletion);
    EXPECT_EQ(doc().records[1].flags, kUndoGroupMember | kUndoInsertion);
    EXPECT_EQ(doc().records[0].kind, kUndoTyping);
    view().Undo();
    EXPECT_EQ(Lines(doc()), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(doc().undoPosition, 0);
}

TEST_F(UndoFixture, EnterStartsANewRecord) {
    PutCaret(*editor, 2, 0);
    Type("x");
    view().NewLine();
    Type("y");
    EXPECT_EQ(doc().recordCount, 3);
    view().Undo();
    EXPECT_EQ(Lines(doc()), (std::vector<std::string>{"abx", "", "cd"}));
    view().Undo();
    EXPECT_EQ(Lines(doc()), (std::vector<std::string>{"abx", "cd"}));
}

TEST_F(UndoFixture, ModifiedFlagFollowsTheSavedPosition) {
    doc().SetModifiedFlag(false);
    PutCaret(*editor, 0, 1);
    Type("z");
    EXPECT_TRUE(doc().IsModified());
    view().Undo();
    EXPECT_FALSE(doc().IsModified());
    view().Redo();
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(UndoFixture, TypingRightAfterASaveDoesNotFoldAcrossIt) {
    PutCaret(*editor, 2, 0);
    Type("x");
    doc().SetModifiedFlag(false);  // saved with "abx"
    Type("y");
    view().Undo();
    EXPECT_EQ(Lines(doc()).front(), "abx");
    EXPECT_FALSE(doc().IsModified());
    view().Undo();
    EXPECT_EQ(Lines(doc()).front(), "ab");
    EXPECT_TRUE(doc().IsModified());
    view().Redo();
    view().Redo();
    EXPECT_EQ(Lines(doc()).front(), "abxy");
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(UndoFixture, DroppingTheRedoTailWithTheSavedPositionMakesItUnreachable) {
    PutCaret(*editor, 2, 0);
    Type("x");
    doc().SetModifiedFlag(false);  // saved with "abx"
    view().Undo();                 // "ab", modified
    Type("y");                     // a different future: the saved text is gone
    view().Undo();
    EXPECT_EQ(Lines(doc()).front(), "ab");
    EXPECT_TRUE(doc().IsModified());
    view().Redo();
    EXPECT_EQ(Lines(doc()).front(), "aby");
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(UndoFixture, UndoOnEmptyHistoryReturns0AndKeepsTheCaret) {
    PutCaret(*editor, 1, 1);
    EXPECT_FALSE(view().CanUndo());
    EXPECT_EQ(view().Undo(), 0);
    EXPECT_EQ(view().Redo(), 0);
    EXPECT_EQ(view().CaretPos(), (TextPos{1, 1}));
}

TEST_F(UndoFixture, AtTheLimitTheOldestHalfIsDropped) {
    doc().recordLimit = 16;
    doc().growStep = 4;
    for (int i = 0; i < 17; ++i) {
        PutCaret(*editor, 0, 0);
        view().NewLine();  // each Enter is a record of its own
    }
    EXPECT_EQ(doc().recordCount, 9);
    EXPECT_NE(doc().records[0].flags & kUndoGroupStart, 0);
    int undone = 0;
    while (view().Undo() == 1) ++undone;
    EXPECT_EQ(undone, 9);
    EXPECT_EQ(doc().lineCount, 2 + 17 - 9);
    EXPECT_TRUE(doc().IsModified());  // the original text is out of reach
}

TEST_F(UndoFixture, TinyUndoBlocksCompactWhileRecordsComeAndGo) {
    doc().undoBlockUnit = 64 + static_cast<int>(sizeof(TextBlock));
    editor->SetText("0123456789abcdefghij");
    for (int i = 0; i < 10; ++i) {
        PutCaret(*editor, 0, 0);
        view().DeleteForward(false);  // ten deletion records, one byte of text each
    }
    ASSERT_EQ(Lines(doc()).front(), "abcdefghij");
    int undone = 0;
    while (view().Undo() == 1) ++undone;  // undoing releases the texts: blocks compact
    EXPECT_EQ(undone, 10);
    EXPECT_EQ(Lines(doc()).front(), "0123456789abcdefghij");
    while (view().Redo() == 1) {
    }
    EXPECT_EQ(Lines(doc()).front(), "abcdefghij");
    for (int i = 0; i < 4; ++i) view().Undo();
    EXPECT_EQ(Lines(doc()).front(), "6789abcdefghij");
}

}  // namespace
