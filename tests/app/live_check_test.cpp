// The background check in the Qt window, as the user meets it: type a routine with an error,
// stop typing, and the line is marked and the status bar says why; fix it and the mark goes
// and the size shows. Alt+M shows the bytes beside each line.
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include "app/logic/editor_text.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using LiveCheck = AppWindow;

// Runs the event loop until `done`; a minute is far beyond any run, so reaching it fails.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60000) return false;
        QTest::qWait(20);
    }
    return true;
}

TEST_F(LiveCheck, TypingAnErrorMarksItsLineAndFixingItShowsTheSize) {
    QWidget* view = window->EditorWidget()->findChild<QAbstractScrollArea*>();
    ASSERT_NE(view, nullptr);
    const app::AppLogic& logic = window->Logic();
    QTest::keyClicks(view, QStringLiteral("nop"));
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view, QStringLiteral("mov eax,"));
    ASSERT_TRUE(WaitFor([&] { return !logic.LastCheck().marks.empty(); }))
        << logic.LastCheck().summary;
    const std::vector<app::LineMark>& marks = logic.LastCheck().marks;
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].line, 2);
    EXPECT_EQ(marks[0].kind, app::LineMark::Kind::Error);
    // The caret is on the marked line: the first panel gives its message.
    EXPECT_TRUE(
        window->StatusPanel(0)->text().startsWith(QStringLiteral("错误: invalid combination")))
        << window->StatusPanel(0)->text().toStdString();
    EXPECT_EQ(app::Utf8FromEditorText(Editor().GetText()), "nop\r\nmov eax,");  // untouched

    QTest::keyClicks(view, QStringLiteral(" 1"));
    ASSERT_TRUE(WaitFor([&] { return logic.LastCheck().marks.empty(); }));
    EXPECT_EQ(window->StatusPanel(0)->text(), QStringLiteral("机器码: 6 字节"));
    const std::vector<std::pair<int, std::string>>& bytes = logic.LastCheck().bytesTexts;
    ASSERT_EQ(bytes.size(), 2u);
    EXPECT_EQ(app::Utf8FromEditorText(bytes[1].second), "0001  B8 01 00 00 00");
    EXPECT_TRUE(Editor().Flag(app::EditorFlag::Modified));  // the user's edit, not the check's
}

TEST_F(LiveCheck, AltMShowsTheBytesBesideEachLine) {
    QWidget* view = window->EditorWidget()->findChild<QAbstractScrollArea*>();
    ASSERT_NE(view, nullptr);
    QAction* item = window->BytesMarginItem();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(window->Logic().BytesMarginShown());
    QTest::keyClick(view, Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(window->Logic().BytesMarginShown());
    EXPECT_TRUE(item->isChecked());
    QTest::keyClick(view, Qt::Key_M, Qt::AltModifier);
    EXPECT_FALSE(window->Logic().BytesMarginShown());
}

}  // namespace
}  // namespace apptest
