// The two build commands through the real window and the real assembler: the statement in the
// result window, the caret and the output window after a failed build, the binary file.
#include <QAbstractScrollArea>
#include <QClipboard>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "app/logic/build_commands.h"
#include "app/qt/qt_build_windows.h"
#include "app/nasm/output_window.h"
#include "app/nasm/qt_build_messages.h"
#include "app/nasm/result_window.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using app::MessageAnswer;

struct Build : AppWindow {
    // Runs the inline build and returns the result window's text (empty when none opened).
    QString CompileAndReadResult() {
        QString shown;
        WithModal<nasm::ResultWindow>([this] { window->CompileToInlineCode(); },
                                      [&](nasm::ResultWindow& result) {
                                          shown = result.TextBox()->toPlainText();
                                          result.accept();
                                      });
        return shown;
    }
};

TEST_F(Build, OpenEditCompileShowsTheExactStatement) {
    const QString path = WriteFile("frame.asm", "push ebp\r\nmov ebp, esp\r\n");
    dialogs.QueueOpenFile(path);
    window->OpenDocument();
    // The user adds a line through the keyboard's way in.
    Editor().GoToPosition(2, 0);
    Editor().InsertTextAt(-1, -1, "ret");
    dialogs.QueueAnswer(MessageAnswer::No);  // no comment lines
    const QString shown = CompileAndReadResult();
    EXPECT_EQ(window->Build().LastStatement(),
              app::ToEditorText(QStringLiteral("置入代码 ({85,137,229,195})\r\n")));
    EXPECT_EQ(shown, QStringLiteral("置入代码 ({85,137,229,195})\n"));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("是否将汇编代码作为注释行加入到易源码？"));
    EXPECT_EQ(dialogs.Messages()[0].buttons, app::MessageButtons::YesNo);
}

TEST_F(Build, CommentLinesFollowTheStatementInGbk) {
    SetText(app::ToEditorText(QStringLiteral("  ret ; 返回\r\n\r\n\tnop\r\n")));
    dialogs.QueueAnswer(MessageAnswer::Yes);
    CompileAndReadResult();
    EXPECT_EQ(window->Build().LastStatement(),
              app::ToEditorText(QStringLiteral("置入代码 ({195,144})\r\n'ret ; 返回\r\n'\tnop\r\n")));
}

TEST_F(Build, CopyButtonPutsStatementAndCommentLinesOnTheClipboard) {
    SetText(app::ToEditorText(QStringLiteral("ret\t; 返回\r\nnop\t; 空\r\n")));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    dialogs.QueueAnswer(MessageAnswer::Yes);
    QString copied;
    QFont font;
    int semicolonX = -1;
    WithModal<nasm::ResultWindow>(
        [this] { window->CompileToInlineCode(); },
        [&](nasm::ResultWindow& result) {
            EXPECT_EQ(result.CopyButton()->text(), QStringLiteral("复制(&C)"));
            result.CopyButton()->click();
            copied = QApplication::clipboard()->text();
            font = result.TextBox()->font();
            // The ";" after "'ret" and a tab stands in column 8.
            QTextCursor cursor(result.TextBox()->document());
            cursor.setPosition(result.TextBox()->toPlainText().indexOf(';'));
            semicolonX =
                result.TextBox()->cursorRect(cursor).x() -
                result.TextBox()->cursorRect(QTextCursor(result.TextBox()->document())).x();
            EXPECT_TRUE(result.isVisible()) << "copying keeps the window";
            result.accept();
        });
    EXPECT_EQ(copied, QStringLiteral("置入代码 ({195,144})\n'ret\t; 返回\n'nop\t; 空\n"));
    // Fixed pitch with Chinese two columns wide: the comment columns line up as in the editor.
    const QFontMetrics metrics(font);
    const int column = metrics.horizontalAdvance(QLatin1Char('M'));
    EXPECT_GT(column, 0);
    for (const char* ascii : {"i", "l", ".", " ", "'"})
        EXPECT_EQ(metrics.horizontalAdvance(QLatin1String(ascii)), column) << ascii;
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("返")), 2 * column);
    EXPECT_EQ(semicolonX, 8 * column);
}

// The hot keys reach the commands from the editor, as a user presses them. (Ctrl+F7 first:
// offscreen, closing a modal window leaves no window active for the next key.)
TEST_F(Build, CtrlF7CompilesToAFileAndF7ToTheStatement) {
    SetText("ret");
    QWidget* view = window->EditorWidget()->findChild<QAbstractScrollArea*>();
    ASSERT_NE(view, nullptr);
    const QString target = folder.filePath("hot.bin");
    dialogs.QueueSaveFile(target);
    QTest::keyClick(view, Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(target), "\xc3");
    EXPECT_EQ(dialogs.SaveRequests().size(), 1u);

    dialogs.QueueAnswer(MessageAnswer::No);
    QString shown;
    WithModal<nasm::ResultWindow>([view] { QTest::keyClick(view, Qt::Key_F7); },
                                  [&](nasm::ResultWindow& result) {
                                      shown = result.TextBox()->toPlainText();
                                      result.accept();
                                  });
    EXPECT_EQ(shown, QStringLiteral("置入代码 ({195})\n"));
}

TEST_F(Build, FailedBuildPutsTheCaretOnTheErrorLineAndFillsTheOutputWindow) {
    SetText("nop\r\nnop\r\nnot_an_instruction eax\r\nnop");
    Editor().GoToPosition(0, 0);
    window->CompileToInlineCode();
    EXPECT_EQ(Caret().line, 2);
    EXPECT_EQ(Caret().column, 0);
    nasm::OutputWindow* output = window->BuildWindows().Windows().CurrentOutputWindow();
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->isVisible());
    const QString text = output->TextBox()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("第3行出错："))) << text.toStdString();
    EXPECT_TRUE(window->Build().LastStatement().empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no result window";
}

TEST_F(Build, CompileToFileWritesTheBinaryAndReportsTheQuotedPath) {
    SetText("db 0, 255, 'A'");
    const QString target = folder.filePath("输出 文件.bin");
    dialogs.QueueSaveFile(target);
    window->CompileToFile();
    EXPECT_EQ(ReadFile(target), std::string("\x00\xff" "A", 3));
    ASSERT_EQ(dialogs.SaveRequests().size(), 1u);
    EXPECT_EQ(dialogs.SaveRequests()[0].title, QStringLiteral("请选择或输入要编译到二进制文件"));
    EXPECT_TRUE(dialogs.SaveRequests()[0].filter.contains(QStringLiteral("*.bin")));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text,
              QStringLiteral("编译到文件\"%1\"成功！").arg(target));
    EXPECT_EQ(dialogs.Messages()[0].icon, app::MessageIcon::Information);

    // Cancelling the dialog builds nothing.
    dialogs.ClearRecords();
    dialogs.QueueSaveFile(std::nullopt);
    window->CompileToFile();
    EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
}  // namespace apptest
