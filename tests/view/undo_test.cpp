// Undo and redo through the view: groups, folding, the modified flag and the record limit.
#include <random>

#include "tests/test_seed.h"
#include "tests/view/view_test_support.h"

namespace {

// Each test gets a fresh headless editor holding the two lines "ab" and "cd"; Type sends one
// character per TypeText call, so consecutive typing goes through record folding the way
// keystrokes do.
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
    // Three one-character insertions at consecutive offsets 2, 3 and 4 fold into one record, so a
    // single Undo removes "xyz" and puts the caret back at offset 2, and Redo leaves it after the
    // text at 2 + 3 = 5.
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
    // The caret leaves and comes back to offset 2, where "12" ended; folding looks only at where
    // the new character goes, so "3" joins the "12" record and one Undo removes all three
    // characters.
    PutCaret(*editor, 1, 1);
    PutCaret(*editor, 2, 0);
    Type("3");
    EXPECT_EQ(doc().recordCount, 1);
    view().Undo();
    EXPECT_EQ(Lines(doc()).front(), "ab");
}

TEST_F(UndoFixture, TypingOverASelectionIsOneGroupOfTwoRecords) {
    // Selects from offset 1 of "ab" to offset 1 of "cd", so the selection is "b", the line break
    // and "c".
    view().SelectRange(0, 1, 1, 1);
    Type("Q");
    EXPECT_EQ(Lines(doc()), (std::vector<std::string>{"aQd"}));
    ASSERT_EQ(doc().recordCount, 2);
    // Replacing the selection writes a deletion record that opens the group and an insertion
    // record that joins it; Undo reverts both, taking undoPosition from 2 back to 0.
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
    // NewLine makes a record of its own, and "y" typed after it cannot fold into the "x" record,
    // so there are three records and each Undo peels off one step.
    view().NewLine();
    Type("y");
    EXPECT_EQ(doc().recordCount, 3);
    view().Undo();
    EXPECT_EQ(Lines(doc()), (std::vector<std::string>{"abx", "", "cd"}));
    view().Undo();
    EXPECT_EQ(Lines(doc()), (std::vector<std::string>{"abx", "cd"}));
}

TEST_F(UndoFixture, ModifiedFlagFollowsTheSavedPosition) {
    // Marks the current undo position as the saved one; IsModified then follows whether undo and
    // redo have moved away from that position.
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
    // "y" lands right where "x" ended, but it must start a new record: folded into "x", undoing it
    // would also remove "x" and skip the saved text "abx".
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
    // The new edit discards the redo record that led back to the saved position, so no reachable
    // state counts as saved any more, not even "ab".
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
    // With no records, both calls return 0 and must not touch the caret.
    EXPECT_EQ(view().Undo(), 0);
    EXPECT_EQ(view().Redo(), 0);
    EXPECT_EQ(view().CaretPos(), (TextPos{1, 1}));
}

TEST_F(UndoFixture, AtTheLimitTheOldestHalfIsDropped) {
    // With a limit of 16 records, the 17th Enter drops the oldest 8 records and keeps the newest 8
    // plus the new one, 9 in all; the new first record must open a group, so undo never starts in
    // the middle of one.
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
    // Only 9 of the 17 Enters can be undone, so 8 extra lines remain: 2 + 17 - 9 = 10 lines.
    EXPECT_EQ(doc().lineCount, 2 + 17 - 9);
    EXPECT_TRUE(doc().IsModified());  // the original text is out of reach
}

TEST_F(UndoFixture, TinyUndoBlocksCompactWhileRecordsComeAndGo) {
    // Leaves only 64 bytes beyond sizeof(TextBlock) in each undo block, so the record texts spread
    // over many blocks and releasing them empties blocks.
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
    // Deletions took the bytes 0 through 9 in order, so undoing the last four restores "9", "8",
    // "7" and "6", in that order.
    for (int i = 0; i < 4; ++i) view().Undo();
    EXPECT_EQ(Lines(doc()).front(), "6789abcdefghij");
}

// Undo blocks that hold a few record texts each, so releasing and compacting happen often.
void UseTinyUndoBlocks(CPfxEditDoc& doc) {
    doc.undoBlockUnit = 48 + static_cast<int>(sizeof(TextBlock));
}

TEST_F(UndoFixture, DiscardingRedoInTheMiddleKeepsTheTextsOfEarlierRecords) {
    UseTinyUndoBlocks(doc());
    editor->SetText("0123456789\r\nABCDEFGHIJ\r\nklmnopqrst");
    std::vector<std::string> states{JoinedText(doc())};
    // Deletions keep their text from the start; insertions get theirs when undone. Alternating
    // them, then undoing and redoing part, interleaves kept and redo texts in the same blocks.
    for (int i = 0; i < 6; ++i) {
        // Removes offsets 1 to 3 of line i % 3 and then inserts a word with a line break in
        // another line, so the text and the line count keep changing; states ends with 13 entries,
        // state 0 and two per pass.
        view().DeleteRange(i % 3, 1, i % 3, 3);
        states.push_back(JoinedText(doc()));
        const std::string word = "<" + std::to_string(i) + "\r\n+>";
        view().InsertTextAt(2 - i % 3, 2, word.data(), static_cast<int>(word.size()));
        states.push_back(JoinedText(doc()));
    }
    // Nine undos take the text from state 12 to state 3, and four redos bring it to state 7.
    for (int i = 0; i < 9; ++i) ASSERT_EQ(view().Undo(), 1);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(view().Redo(), 1);
    ASSERT_EQ(JoinedText(doc()), states[7]);
    // A new edit discards the five records after the undo position.
    view().DeleteRange(0, 0, 1, 1);
    // States 8 to 12 belonged to the discarded records; the new edit becomes state 8, after seven
    // kept records, making 8 records in all.
    states.resize(8);
    states.push_back(JoinedText(doc()));
    EXPECT_EQ(doc().recordCount, 8);
    EXPECT_FALSE(view().CanRedo());
    for (int i = 8; i > 0; --i) {
        ASSERT_EQ(view().Undo(), 1);
        ASSERT_EQ(JoinedText(doc()), states[i - 1]) << "after undoing to state " << i - 1;
    }
    for (int i = 1; i <= 8; ++i) {
        ASSERT_EQ(view().Redo(), 1);
        ASSERT_EQ(JoinedText(doc()), states[i]) << "after redoing to state " << i;
    }
}

// Random insertions and deletions (each one record), undos, redos and new edits that discard
// redo history, with tiny undo blocks and a small record limit: every state reached by undo or
// redo must be the text the document had at that point.
TEST(UndoHistoryModel, UndoAndRedoReachTheRecordedStatesWhileBlocksCompact) {
    // The seed is printed in every failure message, so a failing run can be repeated with the same
    // sequence of random operations.
    const unsigned seed = TestSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with PELLICOR_TEST_SEED)");
    std::mt19937 rng(seed);
    auto editor = EditorWith("first line\r\nsecond line\r\nthird");
    CPfxEditView& view = editor->View();
    CPfxEditDoc& doc = editor->Doc();
    UseTinyUndoBlocks(doc);
    doc.recordLimit = 40;
    doc.growStep = 8;
    std::vector<std::string> states{JoinedText(doc)};
    size_t at = 0;  // index of the current state
    bool dropped = false;
    // Picks a line below lineCount and an offset from 0 to the line's length, so the end of a line
    // is a valid place too.
    auto randomPlace = [&](int& line, int& offset) {
        line = static_cast<int>(rng() % static_cast<unsigned>(doc.lineCount));
        offset = static_cast<int>(rng() % static_cast<unsigned>(doc.LineLength(line) + 1));
    };
    auto recordEdit = [&] {
        // Any states past the current one are the redo tail, which the new edit discards, so they
        // are cut before the new state is appended.
        states.resize(at + 1);
        states.push_back(JoinedText(doc));
        ++at;
        // The oldest half goes at the limit; the states before it are out of reach.
        const size_t reachable = static_cast<size_t>(doc.undoPosition);
        // When records were dropped, undoPosition falls below at; for example, with at 41 and
        // undoPosition 21, the first 20 states are erased and at becomes 21.
        if (reachable < at) {
            states.erase(states.begin(), states.begin() + static_cast<long>(at - reachable));
            at = reachable;
            dropped = true;
        }
    };
    for (int step = 0; step < 1500; ++step) {
        // Out of ten draws, four insert, three delete, two undo and one redoes.
        const unsigned op = rng() % 10;
        if (op < 4) {
            std::string text;
            const int length = 1 + static_cast<int>(rng() % 12);
            for (int i = 0; i < length; ++i) {
                // On average one piece in eight is a CRLF line break, so insertions also split
                // lines.
                text += rng() % 8 == 0 ? std::string("\r\n") : std::string(1, 'a' + rng() % 26);
            }
            int line, offset;
            randomPlace(line, offset);
            view.InsertTextAt(line, offset, text.data(), static_cast<int>(text.size()));
            recordEdit();
        } else if (op < 7) {
            int line1, offset1, line2, offset2;
            randomPlace(line1, offset1);
            randomPlace(line2, offset2);
            // Equal endpoints give nothing to delete; continue leaves the states alone and also
            // skips the position check at the end of the loop.
            if (line1 == line2 && offset1 == offset2) continue;
            view.DeleteRange(line1, offset1, line2, offset2);
            recordEdit();
        } else if (op < 9) {
            // Undoes one to four steps, but never below state 0.
            for (unsigned n = 1 + rng() % 4; n > 0 && at > 0; --n) {
                ASSERT_EQ(view.Undo(), 1) << "step " << step;
                --at;
                ASSERT_EQ(JoinedText(doc), states[at]) << "undo at step " << step;
            }
        } else {
            for (unsigned n = 1 + rng() % 3; n > 0 && at + 1 < states.size(); --n) {
                ASSERT_EQ(view.Redo(), 1) << "step " << step;
                ++at;
                ASSERT_EQ(JoinedText(doc), states[at]) << "redo at step " << step;
            }
        }
        // Each edit is a single record, so the document's undo position must match the index into
        // states after every step.
        ASSERT_EQ(doc.undoPosition, static_cast<int>(at)) << "step " << step;
    }
    // Without a drop, the record limit path would never have been checked against the model.
    EXPECT_TRUE(dropped) << "the record limit was never reached";
    // A final full sweep down to the oldest reachable state and back up to the newest checks every
    // state still held.
    while (at > 0) {
        ASSERT_EQ(view.Undo(), 1);
        ASSERT_EQ(JoinedText(doc), states[--at]);
    }
    while (at + 1 < states.size()) {
        ASSERT_EQ(view.Redo(), 1);
        ASSERT_EQ(JoinedText(doc), states[++at]);
    }
}

}  // namespace
