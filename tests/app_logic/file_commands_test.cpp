// The shared logic's file commands without a toolkit: the questions of new, open, save and
// close with each answer, failed opens, the lossy-save consent, the caption and recent files.
#include "app/logic/editor_text.h"
#include "tests/app_logic/logic_fixture.h"

namespace logictest {
namespace {

using app::Command;
using app::EditorFlag;
using app::MessageAnswer;
using app::MessageButtons;
using app::MessageIcon;

// UTF-8 with Korean text and a Chinese comment: under GBK the Korean syllables are lost.
const std::string kLossySource = "mov eax, 1 ; \xED\x95\x9C\xEA\xB8\x80 \xE4\xB8\xAD\xE6\x96\x87\n";

// The window title a document with a path is expected to give: the fixed name, then the path with
// native separators in square brackets.
std::string Caption(const std::string& path) {
    return "Pellicor V1.0 - [" + app::NativeSeparators(path) + "]";
}

// One answer to the close question: what the user clicks, whether the save dialog that a Yes opens
// is cancelled, what QueryClose must return, and whether the target file must exist afterwards.
struct CloseCase {
    const char* name;
    MessageAnswer answer;
    bool saveDialogCancelled;
    bool mayClose;
    bool saved;
};

// Yes only allows closing once the save has succeeded; a cancelled save dialog vetoes the close
// just as Cancel does, while No allows it without writing.
TEST_F(Logic, TheCloseQuestionSavesDiscardsOrKeepsTheWork) {
    const CloseCase cases[] = {
        {"yes, saved", MessageAnswer::Yes, false, true, true},
        {"yes, but the save dialog cancelled", MessageAnswer::Yes, true, false, false},
        {"no", MessageAnswer::No, false, true, false},
        {"cancel", MessageAnswer::Cancel, false, false, false},
    };
    // Numbers the target files so that a file saved in one case cannot make IsFile true in a later
    // one.
    int caseNumber = 0;
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = folder.File("closing" + std::to_string(++caseNumber) + ".asm");
        // Clears Modified first so that NewDocument asks nothing about the previous case's text
        // and consumes none of this case's queued answers.
        Editor().SetFlag(EditorFlag::Modified, false);
        logic->NewDocument();
        Type("mov eax, 1");
        ASSERT_TRUE(Editor().Flag(EditorFlag::Modified));
        dialogs.ClearRecords();
        shell.replaceClosings = 0;
        dialogs.QueueAnswer(c.answer);
        // A new document has no path, so a Yes opens the save dialog; only then is a dialog result
        // queued, and Unanswered below proves that it was used.
        if (c.answer == MessageAnswer::Yes)
            dialogs.QueueSaveFile(c.saveDialogCancelled ? std::nullopt : std::optional(target));

        EXPECT_EQ(logic->QueryClose(), c.mayClose);
        ASSERT_GE(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].text, "当前文档已经修改，是否保存？");
        EXPECT_EQ(dialogs.Messages()[0].title, "询问");
        EXPECT_EQ(dialogs.Messages()[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(dialogs.Unanswered(), 0);
        // The file exists only when the Yes was followed by a completed save.
        EXPECT_EQ(app::IsFile(target), c.saved);
        if (c.saved) {
            EXPECT_EQ(TempFolder::Read(target), "mov eax, 1");
        }
        // The Replace window goes with the main window, and only then.
        EXPECT_EQ(shell.replaceClosings, c.mayClose ? 1 : 0);
        // No allows the close but leaves the document marked modified, because nothing was
        // written.
        EXPECT_EQ(Editor().Flag(EditorFlag::Modified), !c.saved);
    }
}

TEST_F(Logic, NewAndOpenAskOnlyAboutModifiedWorkAndKeepItOnCancel) {
    const std::string path = folder.Write("a.asm", "nop\r\n");
    // Unmodified: no question at all.
    dialogs.QueueOpenFile(path);
    logic->Run(Command::Open);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(logic->CurrentPath(), path);
    EXPECT_EQ(shell.title, Caption(path));

    // The caret is at the start after the open, so the typed x goes in front: "xnop\r\n".
    Type("x");
    dialogs.QueueAnswer(MessageAnswer::Cancel);
    // Cancel keeps the text and the path, and no new document is made.
    logic->Run(Command::New);
    EXPECT_EQ(Editor().GetText(), "xnop\r\n");
    EXPECT_EQ(logic->CurrentPath(), path);

    dialogs.QueueAnswer(MessageAnswer::No);
    // No discards the work: the text is empty, the path is gone, the title loses its bracketed
    // part and Modified is clear.
    logic->Run(Command::New);
    EXPECT_EQ(Editor().GetText(), "");
    EXPECT_TRUE(logic->CurrentPath().empty());
    EXPECT_EQ(shell.title, "Pellicor V1.0");
    EXPECT_FALSE(Editor().Flag(EditorFlag::Modified));
    EXPECT_EQ(dialogs.Unanswered(), 0);
}

// The path is made by a function of the fixture's folder, because that folder is only known once
// the test runs; the reason is the text that follows the fixed prefix of the message.
struct OpenFailure {
    const char* name;
    std::function<std::string(const TempFolder&)> path;
    const char* reason;
};

TEST_F(Logic, AFailedOpenKeepsTheDocumentAndItsCaptionAndSaysWhy) {
    const std::string good = folder.Write("good.asm", "nop\r\n");
    ASSERT_TRUE(logic->OpenPath(good));
    // The good document is made modified here, yet the only message each failed open gives is the
    // error; no save question comes before it.
    Editor().InsertTextAt(0, 0, "int3\r\n");
    const OpenFailure failures[] = {
        {"missing", [](const TempFolder& f) { return f.File("missing.asm"); }, "文件不存在。"},
        {"folder", [](const TempFolder& f) { return f.Path(); }, "这是一个文件夹，不是文件。"},
    };
    for (const OpenFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        dialogs.ClearRecords();
        const std::string path = failure.path(folder);
        EXPECT_FALSE(logic->OpenPath(path));
        EXPECT_EQ(shell.title, Caption(good));
        EXPECT_EQ(logic->CurrentPath(), good);
        EXPECT_EQ(Editor().GetText(), "int3\r\nnop\r\n");
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].text,
                  "无法打开文件“" + app::NativeSeparators(path) + "”：\n" + failure.reason);
        EXPECT_EQ(dialogs.Messages()[0].title, "出错");
        EXPECT_EQ(dialogs.Messages()[0].icon, MessageIcon::Error);
    }
}

TEST_F(Logic, SaveAsAddsTheFiltersExtensionAndAsksBeforeReplacingWhatThatNames) {
    Type("ret");
    const std::string existing = folder.Write("prog.asm", "old");
    // "prog" under the 汇编文件 filter means prog.asm, which exists: the dialog did not ask.
    dialogs.QueueSaveFile(folder.File("prog"));
    dialogs.QueueAnswer(MessageAnswer::No);
    // Declining the replace question means the save fails: the old file keeps its text and the
    // document stays without a path.
    EXPECT_FALSE(logic->SaveDocument(true));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text,
              "“" + app::NativeSeparators(existing) + "”已经存在。\n要替换它吗？");
    EXPECT_EQ(dialogs.Messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(TempFolder::Read(existing), "old");
    EXPECT_TRUE(logic->CurrentPath().empty());

    dialogs.ClearRecords();
    dialogs.QueueSaveFile(folder.File("prog"));
    dialogs.QueueAnswer(MessageAnswer::Yes);
    // Yes overwrites prog.asm, and the document now takes that file's path.
    EXPECT_TRUE(logic->SaveDocument(true));
    EXPECT_EQ(TempFolder::Read(existing), "ret");
    EXPECT_EQ(logic->CurrentPath(), existing);
    ASSERT_EQ(dialogs.SaveRequests().size(), 1u);
    EXPECT_EQ(dialogs.SaveRequests()[0].title, "请输入要保存的文件名:");
    EXPECT_EQ(dialogs.SaveRequests()[0].filter, "汇编文件(*.asm *.inc);;所有文件(*)");

    // Under 所有文件 a bare name stays bare; a plain save asks nothing.
    dialogs.ClearRecords();
    // The second argument is the filter the user picked; under the all-files filter "raw" is saved
    // with no extension added.
    dialogs.QueueSaveFile(folder.File("raw"), "所有文件(*)");
    EXPECT_TRUE(logic->SaveDocument(true));
    EXPECT_EQ(TempFolder::Read(folder.File("raw")), "ret");
    // Now the document has a path, so a plain save opens no dialog and asks nothing: SaveRequests
    // stays at one and no message appears.
    EXPECT_TRUE(logic->SaveDocument(false));
    EXPECT_EQ(dialogs.SaveRequests().size(), 1u);
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(Logic, AFailedSaveSaysSoAndTheDocumentStaysUnsaved) {
    Type("ret");
    // The folder does not exist, so the write fails after the dialog has returned a path.
    dialogs.QueueSaveFile(folder.File("no/such/folder/x.asm"));
    EXPECT_FALSE(logic->SaveDocument(false));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].title, "出错");
    EXPECT_EQ(dialogs.Messages()[0].icon, MessageIcon::Error);
    // The failed save changes nothing: there is still no path, the title is bare and Modified
    // stays set.
    EXPECT_TRUE(logic->CurrentPath().empty());
    EXPECT_EQ(shell.title, "Pellicor V1.0");
    EXPECT_TRUE(Editor().Flag(EditorFlag::Modified));
}

TEST_F(Logic, ALossyFileWarnsOnOpenAndIsSavedOverOnlyWithConsent) {
    const std::string path = folder.Write("korean.asm", kLossySource);
    ASSERT_TRUE(logic->OpenPath(path));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    // Opening a file that cannot be held in the editor's code page warns once, and the warning
    // gives the count of lost characters, two here.
    EXPECT_EQ(dialogs.Messages()[0].icon, MessageIcon::Warning);
    EXPECT_NE(dialogs.Messages()[0].text.find(" 2 个字符"), std::string::npos)
        << dialogs.Messages()[0].text;

    struct Case {
        const char* name;
        MessageAnswer answer;
        bool written;
    };
    for (const Case& c :
         {Case{"no", MessageAnswer::No, false}, Case{"yes", MessageAnswer::Yes, true}}) {
        SCOPED_TRACE(c.name);
        dialogs.ClearRecords();
        // A plain save back over the lossy file needs consent: No returns false and writes
        // nothing, Yes returns true and writes.
        dialogs.QueueAnswer(c.answer);
        EXPECT_EQ(logic->SaveDocument(false), c.written);
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].buttons, MessageButtons::YesNo);
        // The file still equals the original exactly when nothing was written; a Yes replaces it
        // with the lossy text.
        EXPECT_NE(TempFolder::Read(path) == kLossySource, c.written);
    }
}

TEST_F(Logic, ALossyFileSavedElsewhereAsksNothing) {
    const std::string path = folder.Write("korean.asm", kLossySource);
    ASSERT_TRUE(logic->OpenPath(path));
    dialogs.ClearRecords();
    dialogs.QueueSaveFile(folder.File("copy.asm"));
    // Saving under another name puts the original at no risk, so no consent question is asked, the
    // original keeps its bytes and the document moves to the copy.
    EXPECT_TRUE(logic->SaveDocument(true));
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(TempFolder::Read(path), kLossySource);
    EXPECT_EQ(logic->CurrentPath(), folder.File("copy.asm"));
}

TEST_F(Logic, RecentFilesFollowOpensAndSavesAndForgetFilesThatAreGone) {
    const std::string a = folder.Write("a.asm", "a\r\n");
    const std::string b = folder.Write("sub/b.asm", "b\r\n");
    ASSERT_TRUE(logic->OpenPath(a));
    ASSERT_TRUE(logic->OpenPath(b));
    // The most recently opened file comes first, and the last folder follows the latest open.
    EXPECT_EQ(shell.recentFiles, (std::vector<std::string>{b, a}));
    EXPECT_EQ(logic->LastFolder(), folder.File("sub"));

    // Unsaved changes: Cancel keeps them and opens nothing; No opens the entry.
    Type("x");
    dialogs.QueueAnswer(MessageAnswer::Cancel);
    // Entry 1 is the second in the list, a; Cancel on the save question leaves b open.
    logic->OpenRecentFile(1);
    EXPECT_EQ(logic->CurrentPath(), b);
    dialogs.QueueAnswer(MessageAnswer::No);
    logic->OpenRecentFile(1);
    EXPECT_EQ(logic->CurrentPath(), a);
    EXPECT_EQ(Editor().GetText(), "a\r\n");
    // Opening a from the list moves it to the front.
    EXPECT_EQ(shell.recentFiles, (std::vector<std::string>{a, b}));

    std::filesystem::remove(platform::PathFromUtf8(b));
    dialogs.ClearRecords();
    // Entry 1 is now b, which was deleted: the open fails with an error, a stays open, and b is
    // dropped from the list.
    logic->OpenRecentFile(1);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].icon, MessageIcon::Error);
    EXPECT_EQ(logic->CurrentPath(), a);
    EXPECT_EQ(shell.recentFiles, (std::vector<std::string>{a}));
}

TEST_F(Logic, FileDialogsStartInTheLastFolderElseTheDocumentsFolder) {
    dialogs.QueueOpenFile(std::nullopt);
    logic->Run(Command::Open);
    ASSERT_EQ(dialogs.OpenRequests().size(), 1u);
    // With no earlier folder, the open dialog starts in the shell's documents folder.
    EXPECT_EQ(dialogs.OpenRequests()[0].initialName, shell.documentsFolder);
    EXPECT_EQ(dialogs.OpenRequests()[0].title, "请选择要打开的ASM源码文件:");

    const std::string source = folder.Write("src/one.asm", "nop\r\n");
    dialogs.QueueOpenFile(source);
    logic->Run(Command::Open);
    dialogs.QueueOpenFile(std::nullopt);
    logic->Run(Command::Open);
    // After opening a file, the next open dialog starts in that file's folder.
    EXPECT_EQ(dialogs.OpenRequests().back().initialName, folder.File("src"));

    // A new document's save dialog starts in that folder; a saved one offers its own path.
    dialogs.QueueAnswer(MessageAnswer::No);
    logic->Run(Command::New);
    dialogs.QueueSaveFile(std::nullopt);
    logic->Run(Command::SaveAs);
    // A new document's save dialog starts in the last folder; once the document has a path, the
    // dialog offers that path itself.
    EXPECT_EQ(dialogs.SaveRequests().back().initialName, folder.File("src"));
    ASSERT_TRUE(logic->OpenPath(source));
    dialogs.QueueSaveFile(std::nullopt);
    logic->Run(Command::SaveAs);
    EXPECT_EQ(dialogs.SaveRequests().back().initialName, source);
}

TEST_F(Logic, WordWrapStaysChosenAcrossNewOpenAndSave) {
    // Turning wrap on clears WrapOff and checks the menu item; the setting must survive each open,
    // save and new below.
    logic->Run(Command::ToggleWordWrap);
    EXPECT_FALSE(Editor().Flag(EditorFlag::WrapOff));
    EXPECT_TRUE(shell.menuChecked[Command::ToggleWordWrap]);
    const std::string path = folder.Write("w.asm", "mov eax, 1\r\n");
    ASSERT_TRUE(logic->OpenPath(path));
    EXPECT_FALSE(Editor().Flag(EditorFlag::WrapOff)) << "after open";
    ASSERT_TRUE(logic->SaveDocument(false));
    EXPECT_FALSE(Editor().Flag(EditorFlag::WrapOff)) << "after save";
    logic->Run(Command::New);
    EXPECT_FALSE(Editor().Flag(EditorFlag::WrapOff)) << "after new";

    // Turning wrap off again must persist too: opening a file leaves WrapOff set.
    logic->Run(Command::ToggleWordWrap);
    EXPECT_TRUE(Editor().Flag(EditorFlag::WrapOff));
    EXPECT_FALSE(shell.menuChecked[Command::ToggleWordWrap]);
    ASSERT_TRUE(logic->OpenPath(path));
    EXPECT_TRUE(Editor().Flag(EditorFlag::WrapOff)) << "unwrapped stays unwrapped";
}

TEST_F(Logic, ExitAndAboutGoToTheShell) {
    logic->Run(Command::Exit);
    EXPECT_EQ(shell.closeRequests, 1);
    logic->Run(Command::About);
    EXPECT_EQ(shell.aboutShown, 1);
}

// A shell whose menus carry numbers (a Win32 menu's ids) runs them through one call.
TEST_F(Logic, MenuIdsRunTheirCommandsAndRecentFiles) {
    // The command's enum value is its menu id, and a known id returns true.
    EXPECT_TRUE(logic->RunMenuId(static_cast<int>(Command::New)));
    EXPECT_TRUE(logic->RunMenuId(static_cast<int>(Command::About)));
    EXPECT_EQ(shell.aboutShown, 1);
    const std::string a = folder.Write("a.asm", "a\r\n");
    const std::string b = folder.Write("b.asm", "b\r\n");
    ASSERT_TRUE(logic->OpenPath(a));
    ASSERT_TRUE(logic->OpenPath(b));
    // kFirstRecentFileId + 1 is the second recent entry; with the list {b, a} that is a.
    EXPECT_TRUE(logic->RunMenuId(app::kFirstRecentFileId + 1));
    EXPECT_EQ(logic->CurrentPath(), a);
    // Numbers that are none of the application's, and an entry past the list's end.
    for (const int id :
         {0, 1, static_cast<int>(Command::New) - 1, static_cast<int>(app::kLastCommand) + 1,
          app::kFirstRecentFileId + app::RecentFiles::kCapacity}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(logic->RunMenuId(id));
    }
    // This id lies within the capacity but past the two entries in the list: it is accepted, yet
    // opens nothing and shows no message.
    EXPECT_TRUE(logic->RunMenuId(app::kFirstRecentFileId + 5));
    EXPECT_EQ(logic->CurrentPath(), a);
    EXPECT_TRUE(dialogs.Messages().empty());
    // None of the rejected ids ran About a second time.
    EXPECT_EQ(shell.aboutShown, 1);
}

}  // namespace
}  // namespace logictest
