// Printing from the main window's own commands: the preview shows every page the printer
// gets, and printing (to a PDF file here, so no dialog) puts the Chinese comments on paper.
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/qt/qt_printing.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

// The document is long enough that both tests can assert more than one printed page, and the
// last-page check looks for the line numbered kLines, written there as 300.
constexpr int kLines = 300;

// Returns the tool's standard output decoded as UTF-8, or an empty string if it does not finish
// within 30 seconds or exits with a non-zero code, so callers see any failure as empty text.
QString RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the "Pages: N" line that pdfinfo prints; -1 when the tool fails or no such line appears,
// so comparing it with a real page count fails instead of passing.
int PdfPages(const QString& pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression(R"(Pages:\s+(\d+))").match(RunProgram("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

struct Printing : AppWindow {
    QString pdf;

    // A GBK source of kLines instructions, each with a Chinese comment naming its line.
    void SetUp() override {
        AppWindow::SetUp();
        QString text;
        for (int n = 1; n <= kLines; ++n)
            text += QStringLiteral("mov eax, %1 ; 注释第%1行\r\n").arg(n);
        // A fatal failure here stops SetUp, and the test body then does not run.
        ASSERT_TRUE(window->OpenPath(WriteFile("打印.asm", app::ToEditorText(text))));
        pdf = folder.filePath("out.pdf");
        // Every print in these tests lands in out.pdf in the test folder on A4 paper, where
        // poppler's tools read it back.
        window->Printing().SetPdfOutput(
            platform::QtPrintService::PdfOutput{pdf, QPageSize(QPageSize::A4)});
    }

    static bool HasPoppler() {
        return !QStandardPaths::findExecutable("pdfinfo").isEmpty() &&
               !QStandardPaths::findExecutable("pdftotext").isEmpty();
    }

    // Opens the preview with `open` and returns its page count and caption; closes it.
    std::pair<int, QString> Preview(const std::function<void()>& open) {
        // Stays -1 if the hook never runs or the dialog holds no QPrintPreviewWidget.
        int pages = -1;
        QString caption;
        window->Printing().SetPreviewShownHook([&](QPrintPreviewDialog& dialog) {
            if (auto* widget = dialog.findChild<QPrintPreviewWidget*>())
                pages = widget->pageCount();
            caption = dialog.windowTitle();
            // The reject is queued with the dialog as its context, so it closes the preview from
            // the event loop after the hook returns and is dropped if the dialog is already gone.
            QTimer::singleShot(0, &dialog, &QDialog::reject);
        });
        open();
        // The hook captures pages and caption by reference, so it is cleared before they go out of
        // scope.
        window->Printing().SetPreviewShownHook({});
        return {pages, caption};
    }
};

TEST_F(Printing, EveryPrintCommandPrintsTheDocumentWithItsChineseComments) {
    if (!HasPoppler()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) are not installed";
    QAction* const commands[] = {MenuAction({"&F.文件", "&P.打印"}), window->ToolBarEntry(5)};
    for (QAction* command : commands) {
        SCOPED_TRACE(command->text().toStdString());
        // Removing the previous file makes sure each command's own output is the one measured.
        QFile::remove(pdf);
        command->trigger();
        // The last job's final page is taken as the number of pages the printer was given.
        const int pages = static_cast<int>(window->Printing().LastJob().toPage);
        ASSERT_GT(pages, 1);
        EXPECT_EQ(PdfPages(pdf), pages);
        // -f and -l limit the text to one page; "-" sends it to standard output.
        const QString first = RunProgram("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"});
        EXPECT_TRUE(first.contains(QStringLiteral("mov eax, 1 ; 注释第1行")))
            << first.toStdString();
        const QString last = RunProgram("pdftotext", {"-layout", "-f", QString::number(pages), "-l",
                                                      QString::number(pages), pdf, "-"});
        EXPECT_TRUE(last.contains(QStringLiteral("mov eax, 300 ; 注释第300行")))
            << last.toStdString();
    }
    EXPECT_EQ(MenuAction({"&F.文件", "&P.打印"})->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+P")));
}

TEST_F(Printing, PreviewShowsAsManyPagesAsThePrinterGetsUnderTheDocumentsTitle) {
    MenuAction({"&F.文件", "&P.打印"})->trigger();
    // One print first, to learn the page count the preview must match.
    const int printed = static_cast<int>(window->Printing().LastJob().toPage);
    ASSERT_GT(printed, 1);
    QAction* const commands[] = {MenuAction({"&F.文件", "&V.打印预览"}), window->ToolBarEntry(4)};
    for (QAction* command : commands) {
        SCOPED_TRACE(command->text().toStdString());
        const auto [pages, caption] = Preview([command] { command->trigger(); });
        EXPECT_EQ(pages, printed);
        EXPECT_EQ(caption, QStringLiteral("打印预览 - 打印.asm"));
    }
}

}  // namespace
}  // namespace apptest
