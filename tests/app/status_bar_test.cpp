// The status bar: panels that fit the largest numbers, the read-only mark, and the remarks of
// the first panel (nothing found by F3, characters a paste could not keep).
#include <QClipboard>
#include <QLabel>
#include <QMimeData>

#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using app::EditorFlag;

QString PanelText(app::MainWindow& window, int index) {
    return window.StatusPanel(index)->text();
}

TEST_F(AppWindow, LineAndColumnPanelsHoldSevenDigitNumbersSideBySide) {
    constexpr int kLines = 1234568;
    std::string text;
    text.reserve(kLines * 2);
    for (int i = 1; i < kLines; ++i) text += "\r\n";
    text += std::string(1234567, 'x');
    SetText(text);
    Editor().GoToPosition(kLines - 1, 1234567);
    window->UpdateStatus();
    QApplication::processEvents();

    QLabel* line = window->StatusPanel(1);
    QLabel* column = window->StatusPanel(2);
    QLabel* length = window->StatusPanel(3);
    EXPECT_EQ(line->text(), QStringLiteral("行:1234567"));
    EXPECT_EQ(column->text(), QStringLiteral("列:1234567"));
    for (QLabel* panel : {line, column, length}) {
        SCOPED_TRACE(panel->text().toStdString());
        EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(panel->text()));
    }
    EXPECT_LE(line->geometry().right(), column->geometry().left());
    EXPECT_LE(column->geometry().right(), length->geometry().left());
}

TEST_F(AppWindow, ReadOnlyDocumentsAreMarkedInTheStatusBar) {
    SetText("nop");
    EXPECT_FALSE(PanelText(*window, 4).contains(QStringLiteral("只读")));
    MenuAction({"&V.查看", "只读模式"})->trigger();
    EXPECT_TRUE(PanelText(*window, 4).contains(QStringLiteral("只读")));
    EXPECT_TRUE(PanelText(*window, 4).startsWith(QStringLiteral("插入")));
    MenuAction({"&V.查看", "只读模式"})->trigger();
    EXPECT_EQ(PanelText(*window, 4), QStringLiteral("插入"));
}

// F3 and Shift+F3 beep as before, and now also say why in the first panel; the remark goes
// when the caret moves on.
TEST_F(AppWindow, RepeatedSearchThatFindsNothingSaysSoInTheStatusBar) {
    SetText("mov eax, 1\r\nmov ebx, 2");
    globals.findOptions = {"ecx", app::kFindAll, false, false};
    MenuAction({"&S.搜索", "查找下一个"})->trigger();
    EXPECT_EQ(dialogs.Beeps(), 1);
    EXPECT_EQ(PanelText(*window, 0), QStringLiteral("搜索字符串未找到!"));
    EXPECT_TRUE(dialogs.Messages().empty()) << "no message box for the repeat commands";

    Editor().GoToPosition(1, 2);
    window->UpdateStatus();
    EXPECT_TRUE(PanelText(*window, 0).isEmpty());

    MenuAction({"&S.搜索", "查找上一个"})->trigger();
    EXPECT_EQ(dialogs.Beeps(), 2);
    EXPECT_EQ(PanelText(*window, 0), QStringLiteral("搜索字符串未找到!"));
}

// Hangul has no place in GBK: a paste keeps the rest and counts what became "?".
TEST_F(AppWindow, PastedCharactersTheCodePageLacksAreCountedInTheStatusBar) {
    SetText("nop");
    Editor().GoToPosition(0, 3);
    QApplication::clipboard()->setText(QStringLiteral(" ; 한국 中文"));
    MenuAction({"&E.编辑", "&P.粘贴"})->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Editor().GetText(), "nop ; ?? " + app::ToEditorText(QStringLiteral("中文")));
    EXPECT_TRUE(PanelText(*window, 0).contains(QStringLiteral("有 2 个字符")))
        << PanelText(*window, 0).toStdString();

    // A paste that keeps everything says nothing.
    window->ShowStatusMessage(QString());
    QApplication::clipboard()->setText(QStringLiteral("中文"));
    MenuAction({"&E.编辑", "&P.粘贴"})->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(PanelText(*window, 0).isEmpty()) << PanelText(*window, 0).toStdString();
}

}  // namespace
}  // namespace apptest
