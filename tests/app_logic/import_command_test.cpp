// 从置入代码导入 through the shared logic with scripted dialogs: the dialog pre-filled from the
// clipboard, the new document, what the user is told, malformed input and unsaved work.
#include "tests/app_logic/logic_fixture.h"

namespace logictest {
namespace {

using app::Command;
using app::EditorFlag;
using app::MessageAnswer;
using app::MessageButtons;
using app::MessageIcon;

// Five byte values in a statement; each test uses it both as clipboard text and as what the dialog
// is expected to show.
constexpr const char* kStatement = "置入代码 ({85, 139, 236, 93, 195})";

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(Logic, AStatementOnTheClipboardBecomesANewDocument) {
    logic->NewDocument();
    dialogs.SetClipboardText(kStatement);
    // The queued nullopt has the dialog return the clipboard text unchanged.
    dialogs.QueueImport(std::nullopt);  // the user takes what the dialog shows

    ASSERT_TRUE(logic->RunMenuId(static_cast<int>(Command::ImportStatements)));

    ASSERT_EQ(dialogs.ImportRequests().size(), 1u);
    EXPECT_EQ(dialogs.ImportRequests()[0].text, kStatement);
    const std::string text = Editor().GetText();
    EXPECT_TRUE(Holds(text, "push ebp")) << text;
    EXPECT_TRUE(Holds(text, "db 0x8B, 0xEC")) << text;
    // 0x8B 0xEC come out as a db line carrying the instruction's text as a comment, not as the
    // instruction itself.
    EXPECT_TRUE(Holds(text, "; mov ebp,esp")) << text;
    EXPECT_TRUE(Editor().Flag(EditorFlag::Modified));
    // The import is a new, unsaved, modified document: no path, a bare title, and a length panel
    // giving the text's size in bytes.
    EXPECT_EQ(logic->CurrentPath(), "");
    EXPECT_EQ(shell.title, "Pellicor V1.0");
    EXPECT_EQ(shell.statusTexts[app::kLengthPanel],
              "文件长度:" + std::to_string(text.size()));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].icon, MessageIcon::Information);
    // The single report is informational, gives a count of one, and says the result is the same.
    EXPECT_TRUE(Holds(dialogs.Messages()[0].text, "其中 1 条指令")) << dialogs.Messages()[0].text;
    EXPECT_TRUE(Holds(dialogs.Messages()[0].text, "完全相同")) << dialogs.Messages()[0].text;
    EXPECT_EQ(dialogs.Unanswered(), 0);
}

// The clipboard pre-fills the dialog only when it parses: bare hex or a statement does; assembly
// text, a byte of 300 and empty text give an empty dialog.
TEST_F(Logic, TheDialogIsPreFilledOnlyWithWhatCanBeImported) {
    const struct {
        const char* clipboard;
        const char* shown;
    } cases[] = {
        {"55 8B EC", "55 8B EC"},
        {kStatement, kStatement},
        {"mov eax, 1", ""},
        {"置入代码 ({300})", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard);
        dialogs.ClearRecords();
        dialogs.SetClipboardText(c.clipboard);
        dialogs.QueueImportCancel();
        logic->Run(Command::ImportStatements);
        ASSERT_EQ(dialogs.ImportRequests().size(), 1u);
        EXPECT_EQ(dialogs.ImportRequests()[0].text, c.shown);
        // Cancelling the dialog shows no message at all.
        EXPECT_TRUE(dialogs.Messages().empty());
    }
}

TEST_F(Logic, MalformedInputIsNamedByPositionAndCreatesNothing) {
    logic->NewDocument();
    Type("mov eax, 1");
    dialogs.QueueImport(std::string("置入代码 ({85, 139,\r\n 256})"));
    // The bad input brings the dialog back, so a second dialog result is queued; cancelling it
    // ends the command.
    dialogs.QueueImportCancel();

    logic->Run(Command::ImportStatements);

    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, "第 2 行第 2 列：数字 256 超过 255");
    EXPECT_EQ(dialogs.Messages()[0].icon, MessageIcon::Warning);
    // The dialog came back with the text to correct; cancelling it leaves the work alone,
    // without a question about saving it.
    ASSERT_EQ(dialogs.ImportRequests().size(), 2u);
    EXPECT_EQ(dialogs.ImportRequests()[1].text, "置入代码 ({85, 139,\r\n 256})");
    // The editor is modified, yet the failure changes nothing and asks no save question.
    EXPECT_EQ(Editor().GetText(), "mov eax, 1");
    EXPECT_EQ(dialogs.Unanswered(), 0);
}

TEST_F(Logic, UnsavedWorkIsAskedAboutBeforeTheImportReplacesIt) {
    const struct {
        const char* name;
        MessageAnswer answer;
        bool imported;
    } cases[] = {{"no: discarded", MessageAnswer::No, true},
                 {"cancel: kept", MessageAnswer::Cancel, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Editor().SetFlag(EditorFlag::Modified, false);
        logic->NewDocument();
        Type("mov eax, 1");
        dialogs.ClearRecords();
        dialogs.QueueImport(std::string("55 C3"));
        // The import replaces modified work, so the save question comes once the dialog has
        // returned.
        dialogs.QueueAnswer(c.answer);

        logic->Run(Command::ImportStatements);

        ASSERT_GE(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].text, "当前文档已经修改，是否保存？");
        EXPECT_EQ(dialogs.Messages()[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(Holds(Editor().GetText(), "push ebp"), c.imported) << Editor().GetText();
        EXPECT_EQ(Holds(Editor().GetText(), "mov eax, 1"), !c.imported);
        // No gives the question plus the import's report; Cancel stops after the question.
        EXPECT_EQ(dialogs.Messages().size(), c.imported ? 2u : 1u);
        EXPECT_EQ(dialogs.Unanswered(), 0);
    }
}

TEST_F(Logic, TheByteCommentsChoiceIsUsedAndOfferedAgain) {
    logic->NewDocument();
    // True turns byte comments on, so each imported byte line gets its hex bytes as a comment.
    dialogs.QueueImport(std::string("55 89 E5 C3"), true);
    logic->Run(Command::ImportStatements);
    EXPECT_TRUE(Holds(Editor().GetText(), "; 89 E5")) << Editor().GetText();
    // The first dialog offers the option unchecked; once it has been used, the next dialog offers
    // it checked.
    EXPECT_FALSE(dialogs.ImportRequests()[0].byteComments);

    dialogs.QueueImportCancel();
    logic->Run(Command::ImportStatements);
    ASSERT_EQ(dialogs.ImportRequests().size(), 2u);
    EXPECT_TRUE(dialogs.ImportRequests()[1].byteComments);
}

}  // namespace
}  // namespace logictest
