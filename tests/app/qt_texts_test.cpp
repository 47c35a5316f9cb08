// Qt's own texts as the user meets them: the standard buttons of a question box and the text
// boxes' context menu read Chinese, whatever the locale.
#include <QAbstractButton>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "app/nasm/result_window.h"
#include "app/qt/qt_translations.h"
#include "app/qt/qt_user_dialogs.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

// A caption without its accelerator ("是(&Y)" -> "是", "&Copy" -> "Copy") or shortcut text.
QString WithoutAccelerator(QString caption) {
    caption = caption.section(QLatin1Char('\t'), 0, 0);
    static const QRegularExpression mark(QStringLiteral("\\(&.\\)$"));
    caption.remove(mark);
    return caption.remove(QLatin1Char('&')).trimmed();
}

// The main window with the real dialogs, as the program runs it.
struct RealDialogsWindow : AppWindow {
    app::QtUserDialogs realDialogs;

    void SetUp() override {
        AppWindow::SetUp();
        window.reset();
        window = std::make_unique<app::MainWindow>(globals, realDialogs);
        window->show();
        QApplication::processEvents();
    }
};

TEST(QtTexts, ChineseCatalogueIsInstalled) {
    // The test program installs it as the real one does; Qt's own lookup shows the result.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("是(&Y)"))
        << "folders tried: " << app::QtTranslationFolders().join(", ").toStdString();
}

TEST_F(RealDialogsWindow, QuestionBoxButtonsReadYesNoCancelInChinese) {
    SetText("nop");
    QStringList captions;
    WithModal<QMessageBox>([this] { window->NewDocument(); },
                           [&](QMessageBox& box) {
                               for (QAbstractButton* button : box.buttons())
                                   captions << WithoutAccelerator(button->text());
                               box.button(QMessageBox::Cancel)->click();
                           });
    captions.sort();
    QStringList expected = {QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消")};
    expected.sort();
    EXPECT_EQ(captions, expected);
    // The Chinese 取消 still means Cancel: the new document did not replace the text.
    EXPECT_EQ(Editor().GetText(), "nop");
}

TEST(QtTexts, ResultWindowContextMenuIsInChinese) {
    nasm::ResultWindow result("x", nasm::ResultWindow::DefaultFont(), nullptr);
    std::unique_ptr<QMenu> menu(result.TextBox()->createStandardContextMenu());
    QStringList captions;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) captions << WithoutAccelerator(action->text());
    }
    EXPECT_TRUE(captions.contains(QStringLiteral("复制"))) << captions.join("|").toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("全选"))) << captions.join("|").toStdString();
    EXPECT_FALSE(captions.contains(QStringLiteral("Copy")));
}

}  // namespace
}  // namespace apptest
