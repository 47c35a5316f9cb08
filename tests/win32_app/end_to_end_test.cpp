// The program's main work through the real Win32 window and the real assembler: a GBK file
// opened, edited by typing and built into the exact statement; a failed build; saving.
#include "tests/win32_app/main_window_fixture.h"

namespace win32apptest {
namespace {

using app::Command;
using app::MessageAnswer;

// "; 中文注释" and "; 返回" in GBK.
const std::string kGbkComment = "; \xd6\xd0\xce\xc4\xd7\xa2\xca\xcd";
const std::string kGbkReturn = "; \xb7\xb5\xbb\xd8";

struct EndToEnd : MainWindowTest {
    std::string Statement(const std::string& utf8) { return app::EditorTextFromUtf8(utf8); }
};

TEST_F(EndToEnd, OpenGbkFileTypeAndBuildTheExactStatement) {
    const std::string path = folder.FilePath("中文 例程.asm");
    WriteFile(path, kGbkComment + "\r\npush ebp\r\nmov ebp, esp\r\n");
    dialogs.QueueOpenFile(path);
    PressKey('O', {.ctrl = true});
    ASSERT_EQ(dialogs.OpenRequests().size(), 1u);
    EXPECT_EQ(Text(), "; 中文注释\r\npush ebp\r\nmov ebp, esp\r\n");
    EXPECT_NE(GetWindowTextLengthW(window->Handle()), 0);

    // The caret to the empty last line, then the user types the return.
    PressKey(VK_NEXT, {.ctrl = true});
    Type("ret ; 返回");
    dialogs.QueueAnswer(MessageAnswer::Yes);  // with the comment lines
    PressKey(VK_F7);
    ASSERT_EQ(buildWindows->results.size(), 1u) << "the result window shows the statement";
    EXPECT_EQ(buildWindows->results[0],
              Statement("置入代码 ({85,137,229,195})\r\n'; 中文注释\r\n'push ebp\r\n"
                        "'mov ebp, esp\r\n'ret ; 返回\r\n"));
    EXPECT_TRUE(buildWindows->outputs.empty());
    EXPECT_EQ(dialogs.Unanswered(), 0);
}

TEST_F(EndToEnd, FailedBuildPutsTheCaretOnTheErrorLineAndFillsTheOutputWindow) {
    Editor().SetText("nop\r\nnop\r\nnot_an_instruction eax\r\nnop");
    Editor().GoToPosition(0, 0);
    SendMessageW(window->Handle(), WM_COMMAND, static_cast<WPARAM>(Command::CompileToInlineCode),
                 0);
    PumpMessages();
    EXPECT_EQ(Caret().line, 2);
    EXPECT_EQ(Caret().column, 0);
    ASSERT_EQ(buildWindows->outputs.size(), 1u);
    EXPECT_TRUE(buildWindows->results.empty());
    EXPECT_EQ(app::Utf8FromWide(window->StatusPanelText(app::kLinePanel)), "行:2");
}

TEST_F(EndToEnd, CtrlF7BuildsTheBinaryFile) {
    Type("db 0, 255, 'A'");
    const std::string target = folder.FilePath("out file.bin");
    dialogs.QueueSaveFile(target);
    PressKey(VK_F7, {.ctrl = true});
    EXPECT_EQ(ReadFile(target), std::string("\x00\xff"
                                            "A",
                                            3));
}

TEST_F(EndToEnd, SaveWritesTheTypedTextInGbk) {
    Type("mov eax, 1 ; 中文");
    const std::string target = folder.FilePath("保存 测试.asm");
    dialogs.QueueSaveFile(target);
    PressKey('S', {.ctrl = true});
    EXPECT_EQ(ReadFile(target), "mov eax, 1 ; \xd6\xd0\xce\xc4");
    // A second save goes to the same file without asking.
    Type("!");
    PressKey('S', {.ctrl = true});
    EXPECT_EQ(ReadFile(target), "mov eax, 1 ; \xd6\xd0\xce\xc4!");
    EXPECT_EQ(dialogs.SaveRequests().size(), 1u);
    EXPECT_EQ(dialogs.Unanswered(), 0);
}

}  // namespace
}  // namespace win32apptest
