// The background check's schedule with a stand-in assembler the test releases by hand: the
// idle time before a run, a run overtaken by typing cancelled and its result dropped, never two
// runs at once, closing during a run, and the document left untouched.
#include "tests/app_logic/live_fixture.h"

namespace logictest {
namespace {

using app::Command;
using app::EditorFlag;

TEST_F(LiveLogic, TypingStartsTheIdleTimerAndTheRunComesAfterIt) {
    EnableGated();
    Type("nop");
    EXPECT_EQ(liveShell.timerMs, app::kLiveCheckIdleMs);
    EXPECT_EQ(liveShell.timerStarts, 3);  // each key restarts it
    EXPECT_EQ(runner->Starts(), 0u);      // nothing before the idle time
    ASSERT_TRUE(liveShell.FireTimer());
    ASSERT_TRUE(runner->WaitForStarts(1));
    EXPECT_EQ(runner->Source(0), "nop");
    EXPECT_NE(runner->WorkDir(0).find("check"), std::string::npos) << runner->WorkDir(0);
    EXPECT_TRUE(logic->LastCheck().summary.empty());  // not before the run ends
    runner->Release();
    ASSERT_TRUE(liveShell.RunNextPost());
    EXPECT_EQ(logic->LastCheck().summary, "机器码: 3 字节");
    EXPECT_EQ(Remark(), "机器码: 3 字节");
    EXPECT_EQ(runner->Starts(), 1u);
}

// The run under way is cancelled by the next key; the idle time passing while it is still
// ending starts nothing until it has ended; its result is never shown.
TEST_F(LiveLogic, TypingCancelsTheRunAndTheNextWaitsForItsEnd) {
    EnableGated();
    runner->lingerAfterCancel = true;
    Type("a");
    ASSERT_TRUE(liveShell.FireTimer());
    ASSERT_TRUE(runner->WaitForStarts(1));
    Type("b");
    EXPECT_EQ(runner->Cancels(), 1);
    ASSERT_TRUE(liveShell.FireTimer());  // the cancelled run has not ended yet
    EXPECT_EQ(runner->Starts(), 1u);
    runner->Release();  // it ends now
    ASSERT_TRUE(liveShell.RunNextPost());
    EXPECT_EQ(recorder->marksSet, 0);  // the cancelled run showed nothing
    EXPECT_TRUE(logic->LastCheck().summary.empty());
    ASSERT_TRUE(runner->WaitForStarts(2));  // and the waiting one followed at once
    EXPECT_EQ(runner->Source(1), "ab");
    runner->Release();
    ASSERT_TRUE(liveShell.RunNextPost());
    EXPECT_EQ(logic->LastCheck().summary, "机器码: 2 字节");
    EXPECT_EQ(runner->MostAtOnce(), 1);
    EXPECT_EQ(runner->Starts(), 2u);
}

// A run that ends by itself after the text changed (the cancel came too late) is dropped too:
// it describes a text that no longer exists.
TEST_F(LiveLogic, ARunThatEndsAfterTheTextChangedIsDropped) {
    EnableGated();
    Type("a");
    ASSERT_TRUE(liveShell.FireTimer());
    ASSERT_TRUE(runner->WaitForStarts(1));
    runner->Release();
    ASSERT_TRUE(liveShell.WaitForPost());  // it has ended; its end is not yet handed over
    Type("b");
    ASSERT_TRUE(liveShell.RunNextPost());
    EXPECT_TRUE(logic->LastCheck().summary.empty());
    EXPECT_EQ(recorder->marksSet, 0);
    EXPECT_EQ(runner->Starts(), 1u);  // the next waits for its idle time
    ASSERT_TRUE(CheckNowAfterRelease());
    EXPECT_EQ(logic->LastCheck().summary, "机器码: 2 字节");
}

TEST_F(LiveLogic, ABurstOfTypingGivesOneRunAndManyBurstsNeverOverlap) {
    EnableGated();
    runner->lingerAfterCancel = true;
    for (int burst = 0; burst < 20; ++burst) {
        Type("x");
        if (burst % 3 == 0) liveShell.FireTimer();
        if (burst % 4 == 0) runner->Release();
        while (liveShell.PostsWaiting() > 0) liveShell.RunNextPost();
    }
    // A run of an earlier text may have been shown already, when its end was handed back
    // before the next key; the last text's own run still follows.
    liveShell.FireTimer();
    for (int i = 0; i < 40 && logic->LastCheck().summary != "机器码: 20 字节"; ++i) {
        runner->Release();
        ASSERT_TRUE(liveShell.RunNextPost());
    }
    EXPECT_EQ(logic->LastCheck().summary, "机器码: 20 字节");
    EXPECT_EQ(runner->MostAtOnce(), 1);
}

TEST_F(LiveLogic, ClosingDuringARunCancelsItAndItsEndFindsNobody) {
    EnableGated();
    Type("nop");
    ASSERT_TRUE(liveShell.FireTimer());
    ASSERT_TRUE(runner->WaitForStarts(1));
    logic.reset();  // cancels the run and waits for its thread
    EXPECT_EQ(liveShell.timerMs, std::nullopt);
    while (liveShell.PostsWaiting() > 0) liveShell.RunNextPost();  // a no-op, not a crash
    EXPECT_EQ(recorder->marksSet, 0);
}

// Checking never touches the document: no change of text, no undo step, no modified flag.
TEST_F(LiveLogic, TheCheckLeavesTheDocumentAlone) {
    EnableGated();
    runner->answer = ErrorOnLineOne("parser: instruction expected");
    Type("foo");
    Editor().SetFlag(EditorFlag::Modified, false);
    const bool canUndo = Editor().Flag(EditorFlag::CanUndo);
    ASSERT_TRUE(CheckNowAfterRelease());
    EXPECT_EQ(Editor().GetText(), "foo");
    EXPECT_FALSE(Editor().Flag(EditorFlag::Modified));
    EXPECT_EQ(Editor().Flag(EditorFlag::CanUndo), canUndo);
    EXPECT_FALSE(Editor().Flag(EditorFlag::CanRedo));
    ASSERT_EQ(recorder->marks.size(), 1u);
    EXPECT_EQ(liveShell.timerMs, std::nullopt);  // showing marks is no change of the text
}

// A new document or another file: the old marks and bytes go at once, the run under way is
// dropped, and the new text is checked after the idle time.
TEST_F(LiveLogic, ANewDocumentClearsTheMarksAndDropsTheRunUnderWay) {
    EnableGated();
    runner->answer = ErrorOnLineOne("symbol `x' not defined");
    Type("x");
    ASSERT_TRUE(CheckNowAfterRelease());
    ASSERT_EQ(recorder->marks.size(), 1u);
    Type("y");
    ASSERT_TRUE(liveShell.FireTimer());
    ASSERT_TRUE(runner->WaitForStarts(2));
    const std::string path = folder.Write("other.asm", "ret\r\n");
    Editor().SetFlag(EditorFlag::Modified, false);
    ASSERT_TRUE(logic->OpenPath(path));
    EXPECT_TRUE(recorder->marks.empty());
    EXPECT_TRUE(recorder->bytesTexts.empty());
    EXPECT_EQ(Remark(), "");
    ASSERT_TRUE(liveShell.RunNextPost());  // the run for "xy" was cancelled
    EXPECT_TRUE(recorder->marks.empty());
    runner->answer = nullptr;
    ASSERT_TRUE(CheckNowAfterRelease());
    EXPECT_EQ(runner->Source(2), "ret\r\n");
    EXPECT_EQ(logic->LastCheck().summary, "机器码: 5 字节");
}

// An imported routine is a new document too: the old text's bytes and marks go at once.
TEST_F(LiveLogic, AnImportClearsWhatTheOldTextShowedAndChecksTheNewOne) {
    EnableGated();
    runner->answer = ErrorOnLineOne("symbol `x' not defined");
    Type("x");
    ASSERT_TRUE(CheckNowAfterRelease());
    ASSERT_EQ(recorder->marks.size(), 1u);
    ASSERT_NE(Remark(), "");
    runner->answer = nullptr;
    Editor().SetFlag(EditorFlag::Modified, false);
    dialogs.QueueImport(std::string("55 C3"));
    ASSERT_TRUE(logic->RunMenuId(static_cast<int>(Command::ImportStatements)));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    ASSERT_NE(dialogs.Messages()[0].text.find("完全相同"), std::string::npos)
        << dialogs.Messages()[0].text;
    EXPECT_TRUE(recorder->marks.empty());
    EXPECT_EQ(Remark(), "");
    ASSERT_TRUE(CheckNowAfterRelease());
    EXPECT_NE(runner->Source(1).find("push ebp"), std::string::npos) << runner->Source(1);
}

TEST_F(LiveLogic, WithoutTheCheckEnabledNothingRuns) {
    Type("nop");
    EXPECT_EQ(liveShell.timerStarts, 0);
    EXPECT_EQ(Remark(), "");
}

}  // namespace
}  // namespace logictest
