// The two build commands through the shared logic with the real assembler: the comment
// question, the statement in the result window, a failed build's caret and output window, and
// the binary file with its dialog and report.
#include "app/logic/editor_text.h"
#include "tests/app_logic/logic_fixture.h"

namespace logictest {
namespace {

using app::Command;
using app::MessageAnswer;

TEST_F(Logic, CompileToInlineCodeAsksAboutCommentsAndShowsTheStatement) {
    struct Case {
        const char* name;
        MessageAnswer comments;
        std::string statement;  // UTF-8
    };
    const Case cases[] = {
        {"without comments", MessageAnswer::No, "置入代码 ({195,144})\r\n"},
        {"with comments", MessageAnswer::Yes, "置入代码 ({195,144})\r\n'ret ; 返回\r\n'\tnop\r\n"},
    };
    Editor().SetText(app::EditorTextFromUtf8("  ret ; 返回\r\n\r\n\tnop\r\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.ClearRecords();
        buildWindows.results.clear();
        dialogs.QueueAnswer(c.comments);
        logic->Run(Command::CompileToInlineCode);
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].text, "是否将汇编代码作为注释行加入到易源码？");
        EXPECT_EQ(dialogs.Messages()[0].buttons, app::MessageButtons::YesNo);
        EXPECT_EQ(logic->Build().LastStatement(), app::EditorTextFromUtf8(c.statement));
        ASSERT_EQ(buildWindows.results.size(), 1u);
        EXPECT_EQ(buildWindows.results[0], app::EditorTextFromUtf8(c.statement));
        // The result window lines comment columns up in the editor's size.
        EXPECT_EQ(buildWindows.resultFonts.back(), Editor().Font());
        EXPECT_TRUE(buildWindows.outputs.empty());
    }
}

TEST_F(Logic, AFailedBuildPutsTheCaretOnTheErrorLineAndFillsTheOutputWindow) {
    Editor().SetText("nop\r\nnop\r\nnot_an_instruction eax\r\nnop");
    Editor().GoToPosition(0, 0);
    logic->Run(Command::CompileToInlineCode);
    EXPECT_EQ(Caret().line, 2);
    EXPECT_EQ(Caret().column, 0);
    ASSERT_EQ(buildWindows.outputs.size(), 1u);
    EXPECT_EQ(buildWindows.outputs[0].text.rfind("第3行出错：", 0), 0u)
        << buildWindows.outputs[0].text;
    EXPECT_TRUE(buildWindows.results.empty());
    EXPECT_TRUE(logic->Build().LastStatement().empty());
    // A click on a line of the output window moves the caret there.
    ASSERT_TRUE(buildWindows.goToLine);
    buildWindows.goToLine(1);
    EXPECT_EQ(Caret().line, 0);
}

TEST_F(Logic, CompileToFileWritesTheBinaryBesideTheDocumentAndReportsIt) {
    Editor().SetText("db 0, 255, 'A'");
    // ASCII with a blank: the assembler takes its arguments in the system's ANSI code page, which
    // under Wine need not hold Chinese (the Qt end-to-end test covers a Chinese name here).
    const std::string target = folder.File("out file.bin");
    dialogs.QueueSaveFile(target);
    logic->Run(Command::CompileToFile);
    EXPECT_EQ(TempFolder::Read(target), std::string("\x00\xff"
                                                    "A",
                                                    3))
        << (buildWindows.outputs.empty() ? std::string() : buildWindows.outputs[0].text);
    ASSERT_EQ(dialogs.SaveRequests().size(), 1u);
    EXPECT_EQ(dialogs.SaveRequests()[0].title, "请选择或输入要编译到二进制文件");
    EXPECT_EQ(dialogs.SaveRequests()[0].filter, "二进制数据文件(*.bin);;所有文件(*)");
    // A new document: "code.bin" in the folder a file dialog would start in.
    EXPECT_EQ(dialogs.SaveRequests()[0].initialName, shell.documentsFolder + "/code.bin");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, "编译到文件\"" + target + "\"成功！");
    EXPECT_EQ(dialogs.Messages()[0].icon, app::MessageIcon::Information);
    EXPECT_EQ(logic->LastFolder(), folder.Path());

    // A saved document offers its own name with ".bin"; "out" under the filter is "out.bin".
    dialogs.QueueSaveFile(folder.File("sub/prog.v2.asm"));
    std::filesystem::create_directories(platform::PathFromUtf8(folder.File("sub")));
    ASSERT_TRUE(logic->SaveDocument(true));
    dialogs.ClearRecords();
    dialogs.QueueSaveFile(folder.File("out"));
    logic->Run(Command::CompileToFile);
    EXPECT_EQ(dialogs.SaveRequests().back().initialName, folder.File("sub") + "/prog.v2.bin");
    EXPECT_EQ(TempFolder::Read(folder.File("out.bin")), std::string("\x00\xff"
                                                                    "A",
                                                                    3));

    // Cancelling the dialog builds nothing and says nothing.
    dialogs.ClearRecords();
    dialogs.QueueSaveFile(std::nullopt);
    logic->Run(Command::CompileToFile);
    EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
}  // namespace logictest
