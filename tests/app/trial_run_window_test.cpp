// The 试运行 window in the real main window, offscreen: opened from the 编译 menu, its
// controls typed into and its buttons pressed, the report, the lists with changed values and
// the caret on the current line; the setup comes back when it is opened again.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "app/emulator/trial_run.h"
#include "app/qt/trial_run_dialog.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

struct TrialWindow : AppWindow {
    app::TrialRunDialog* OpenFromMenu() {
        QAction* item = MenuAction({"&C.编译", "&R.试运行…"});
        EXPECT_NE(item, nullptr);
        if (item == nullptr) return nullptr;
        EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("F5")));
        item->trigger();
        QApplication::processEvents();
        return window->TrialRunWindow();
    }

    // Runs go on in the background: the event loop hands their end back. A minute is far
    // beyond any run here, so reaching it fails.
    bool WaitForTheRun() {
        QElapsedTimer clock;
        clock.start();
        while (window->Logic().Trial().Running()) {
            if (clock.elapsed() > 60000) return false;
            QTest::qWait(10);
        }
        return true;
    }

    static void TypeArgument(app::TrialRunDialog& dialog, int row, int type, const QString& value) {
        dialog.TypeBox(row)->setCurrentIndex(type);
        dialog.ValueBox(row)->setText(value);
    }

    // The value column of a list's row named `name`; empty when absent.
    static QString ListValue(QTableWidget* table, const QString& name, bool* changed = nullptr) {
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text() != name) continue;
            if (changed != nullptr) *changed = table->item(row, 1)->font().bold();
            return table->item(row, 1)->text();
        }
        return QString();
    }
};

TEST_F(TrialWindow, OpensFromTheMenuModelessWithEveryControl) {
    app::TrialRunDialog* dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->parentWidget(), window.get());  // stays above the main window
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("试运行"));
    EXPECT_EQ(dialog->TypeBox(7)->count(), 4);
    EXPECT_EQ(dialog->TypeBox(0)->itemText(3), QStringLiteral("字节"));
    EXPECT_EQ(dialog->ArgumentCountBox()->maximum(), 8);
    EXPECT_TRUE(dialog->FunctionModeButton()->isChecked());
    EXPECT_TRUE(dialog->ReportBox()->isReadOnly());
    EXPECT_FALSE(dialog->ResetButton()->isEnabled());
    // Rows past the count are greyed.
    EXPECT_FALSE(dialog->ValueBox(0)->isEnabled());
    dialog->ArgumentCountBox()->setValue(2);
    EXPECT_TRUE(dialog->ValueBox(1)->isEnabled());
    EXPECT_FALSE(dialog->ValueBox(2)->isEnabled());
    // The tool-bar button runs the same command: the one window is raised, not a second one.
    for (int index = 0; index < app::MainWindow::kToolBarEntries; ++index) {
        if (app::kToolBar[index].command == app::Command::TrialRun)
            window->ToolBarEntry(index)->trigger();
    }
    EXPECT_EQ(window->TrialRunWindow(), dialog);
    dialog->CloseButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(window->Logic().Trial().Attached());
}

TEST_F(TrialWindow, RunsAWrongRetThenTheFixAndStepsWithTheCaretFollowing) {
    if (!emulator::EmulatorAvailable()) GTEST_SKIP() << "no emulator in this build";
    SetText(
        "push ebp\r\nmov ebp, esp\r\nmov eax, [ebp+8]\r\nadd eax, [ebp+12]\r\npop ebp\r\n"
        "ret 4\r\n");
    app::TrialRunDialog* dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);
    dialog->ArgumentCountBox()->setValue(2);
    TypeArgument(*dialog, 0, 0, QStringLiteral("2"));
    TypeArgument(*dialog, 1, 0, QStringLiteral("0x28"));
    dialog->RunButton()->click();
    ASSERT_TRUE(WaitForTheRun());
    const QString wrong = dialog->ReportBox()->toPlainText();
    EXPECT_TRUE(wrong.contains(QStringLiteral("ret 8"))) << wrong.toStdString();
    EXPECT_EQ(ListValue(dialog->RegisterTable(), QStringLiteral("EAX")),
              QStringLiteral("0000002A"));
    EXPECT_TRUE(dialog->ResetButton()->isEnabled());

    // Fixed in the editor, run again: every check passes now.
    SetText(
        "push ebp\r\nmov ebp, esp\r\nmov eax, [ebp+8]\r\nadd eax, [ebp+12]\r\npop ebp\r\n"
        "ret 8\r\n");
    dialog->RunButton()->click();
    ASSERT_TRUE(WaitForTheRun());
    ASSERT_NE(window->Logic().Trial().LastReport(), nullptr);
    EXPECT_TRUE(window->Logic().Trial().LastReport()->ChecksPassed())
        << dialog->ReportBox()->toPlainText().toStdString();

    // Stepping: the caret stands on the next instruction's line; EBP changes on `mov ebp, esp`.
    dialog->StepButton()->click();
    dialog->StepButton()->click();
    EXPECT_EQ(Caret().line, 2);
    bool changed = false;
    ListValue(dialog->RegisterTable(), QStringLiteral("EBP"), &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(dialog->StackTable()->rowCount(), static_cast<int>(emulator::kStackTopDwords));
    dialog->StepOverButton()->click();
    ASSERT_TRUE(WaitForTheRun());
    EXPECT_EQ(Caret().line, 3);
    dialog->RunToEndButton()->click();
    ASSERT_TRUE(WaitForTheRun());
    EXPECT_TRUE(window->Logic().Trial().LastReport()->ChecksPassed());

    // Closed and opened again: the arguments are still there.
    dialog->close();
    QApplication::processEvents();
    dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ArgumentCountBox()->value(), 2);
    EXPECT_EQ(dialog->ValueBox(1)->text(), QStringLiteral("0x28"));
}

// An endless loop runs while the window stays live: only 停止 can be pressed, and pressing it
// ends the run on the loop's line.
TEST_F(TrialWindow, StopEndsAnEndlessLoopWhileTheWindowStaysLive) {
    if (!emulator::EmulatorAvailable()) GTEST_SKIP() << "no emulator in this build";
    SetText("nop\r\nagain:\r\njmp again\r\n");
    app::TrialRunDialog* dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->StopButton()->isEnabled());
    dialog->RunButton()->click();
    QApplication::processEvents();  // the window handles its events meanwhile
    ASSERT_TRUE(window->Logic().Trial().Running());
    EXPECT_TRUE(dialog->StopButton()->isEnabled());
    EXPECT_FALSE(dialog->RunButton()->isEnabled());
    EXPECT_FALSE(dialog->StepButton()->isEnabled());
    EXPECT_TRUE(dialog->ReportBox()->toPlainText().contains(QStringLiteral("停止")));
    dialog->StopButton()->click();
    ASSERT_TRUE(WaitForTheRun());
    EXPECT_TRUE(dialog->ReportBox()->toPlainText().contains(QStringLiteral("运行被中止")))
        << dialog->ReportBox()->toPlainText().toStdString();
    EXPECT_EQ(Caret().line, 2);
    EXPECT_TRUE(dialog->RunButton()->isEnabled());
    EXPECT_FALSE(dialog->StopButton()->isEnabled());
}

TEST_F(TrialWindow, ABadArgumentIsExplainedBesideItsRow) {
    if (!emulator::EmulatorAvailable()) GTEST_SKIP() << "no emulator in this build";
    SetText("ret 4\r\n");
    app::TrialRunDialog* dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);
    dialog->ArgumentCountBox()->setValue(1);
    TypeArgument(*dialog, 0, 2, QStringLiteral("lots"));  // 缓冲区 of "lots" bytes
    dialog->RunButton()->click();
    EXPECT_FALSE(dialog->ErrorLabel(0)->text().isEmpty());
    EXPECT_TRUE(dialog->ErrorLabel(1)->text().isEmpty());
    EXPECT_EQ(window->Logic().Trial().LastReport(), nullptr);
}

}  // namespace
}  // namespace apptest
