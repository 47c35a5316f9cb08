// Printing for real: a GBK document with Chinese comments printed to PDF through Qt print
// support, read back with pdfinfo and pdftotext; and the print preview opened and closed.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "editor/document/edit_info.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/view/kiv_code_editor_view.h"
#include "platform/code_page.h"
#include "platform/qt/qt_editor_host.h"
#include "platform/qt/qt_printing.h"

namespace {

constexpr int kLines = 300;

// Line n (1-based): an instruction with a Chinese comment naming its number.
std::u16string SourceLine(int n) {
    const std::u16string number(QString::number(n).toStdU16String());
    return u"mov eax, " + number + u" ; 注释第" + number + u"行";
}

// A Chinese-commented source of kLines lines in the ANSI code page (GBK), shown in the
// host-embedded view, which prints with 1.2 cm margins; line numbers on, ruler off.
struct PrintToPdf : ::testing::Test {
    QTemporaryDir dir;
    CPfxEditDoc doc;
    CKivCodeEditorView view;
    EditInfo language;
    std::unique_ptr<platform::QtEditorHost> host;
    platform::QtPrintService service;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        std::u16string text;
        for (int n = 1; n <= kLines; ++n) text += (n > 1 ? u"\r\n" : u"") + SourceLine(n);
        const std::string bytes = platform::AnsiCodePage().FromUtf16(text);
        const QString source = dir.filePath("gbk.asm");
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        // The path goes through toLocal8Bit because OnOpenDocument takes a byte string. The
        // temporary directory may hold characters outside ASCII.
        ASSERT_TRUE(doc.OnOpenDocument(source.toLocal8Bit().toStdString()));
        language.SetRule(0, ";", "");
        language.SetClassColour(14, platform::Rgb(0, 128, 0));
        language.AddKeyword(language.AddKeywordClass("instructions", platform::Rgb(0, 0, 255)),
                            "mov");
        doc.AddView(&view);
        host = std::make_unique<platform::QtEditorHost>();
        host->resize(640, 400);
        host->SetClient(&view);
        view.SetEditInfo(&language);
        view.OnInitialUpdate();
        view.SetShowRuler(false);
        host->show();
    }
    void TearDown() override {
        host->SetClient(nullptr);
        doc.RemoveView(&view);
    }

    // A run that times out after 30 s or exits non-zero yields an empty string. PdfPages then
    // returns -1 and PageText returns nothing, so a broken tool shows up as a mismatch rather than
    // a crash.
    static QString Run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(30000) || process.exitCode() != 0) return QString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // Reads the "Pages: N" field of pdfinfo's report and returns -1 when no such field is found.
    static int PdfPages(const QString& pdf) {
        const QString info = Run("pdfinfo", {pdf});
        const QRegularExpressionMatch m =
            QRegularExpression(R"(Pages:\s+(\d+))").match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // Passing the same page to -f and -l extracts one page. -layout keeps a line number and its
    // text on one output line for the row pattern, and "-" writes to standard output.
    static QString PageText(const QString& pdf, int page) {
        return Run("pdftotext", {"-layout", "-f", QString::number(page), "-l",
                                 QString::number(page), pdf, "-"});
    }
};

TEST_F(PrintToPdf, PagesAndTheirLinesAreWhereTheViewPutThem) {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty() ||
        QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) are not installed";
    }
    const QString pdf = dir.filePath("out.pdf");
    service.SetPdfOutput(platform::QtPrintService::PdfOutput{pdf, QPageSize(QPageSize::A4)});
    ASSERT_EQ(view.PrintDocument(), 1);

    // toPage of the last job is the page count the view worked out for itself. It must agree with
    // the pages the PDF really has.
    const int predicted = static_cast<int>(service.LastJob().toPage);
    ASSERT_GT(predicted, 1);
    EXPECT_EQ(PdfPages(pdf), predicted);

    // Every printed row: its line number, then the instruction of the same line; the rows of
    // page 1 give the rows per page (no line is wrapped: the view does not wrap).
    const QRegularExpression row(R"(^\s*(\d+)\s+mov eax, (\d+) ; 注释第(\d+)行\s*$)");
    // This stays 0 until page 1 has been read. Every later page's first line number is derived
    // from it.
    int perPage = 0;
    for (int page = 1; page <= predicted; ++page) {
        SCOPED_TRACE(page);
        const QStringList lines = PageText(pdf, page).split('\n', Qt::SkipEmptyParts);
        int expected = 0;
        for (const QString& line : lines) {
            if (line.trimmed().isEmpty()) continue;
            const QRegularExpressionMatch m = row.match(line);
            ASSERT_TRUE(m.hasMatch()) << line.toStdString();
            const int number = m.captured(1).toInt();
            EXPECT_EQ(m.captured(2).toInt(), number);
            EXPECT_EQ(m.captured(3).toInt(), number);
            if (expected == 0) {
                if (page == 1) {
                    EXPECT_EQ(number, 1);
                } else {
                    EXPECT_EQ(number, (page - 1) * perPage + 1);
                }
                expected = number;
            }
            EXPECT_EQ(number, expected++);
        }
        // After the loop, expected is one past page 1's last number, so 50 rows leave expected at
        // 51 and perPage at 50.
        if (page == 1) perPage = expected - 1;
        if (page == predicted) {
            EXPECT_EQ(expected - 1, kLines);  // the last line is here
        }
    }
    ASSERT_GT(perPage, 0);
    // This is a ceiling division. At 50 rows per page, (300 + 49) / 50 = 6 pages, so no page may
    // be short except the last.
    EXPECT_EQ(predicted, (kLines + perPage - 1) / perPage);
}

TEST_F(PrintToPdf, PageRangeFromTheEndPrintsOnlyThosePages) {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "no pdfinfo";
    const QString all = dir.filePath("all.pdf");
    service.SetPdfOutput(platform::QtPrintService::PdfOutput{all, QPageSize(QPageSize::A5)});
    ASSERT_EQ(view.PrintDocument(), 1);
    // The first, unrestricted A5 run gives the total page count. The range of the second run is
    // counted back from it.
    const unsigned pages = service.LastJob().toPage;
    ASSERT_GE(pages, 3u);

    const QString tail = dir.filePath("tail.pdf");
    // The range runs from page pages−1 with no upper limit. With 5 pages that is pages 4 and 5, so
    // the tail PDF has 2 pages and its second equals the full run's last.
    service.SetPdfOutput(platform::QtPrintService::PdfOutput{
        tail, QPageSize(QPageSize::A5), pages - 1, platform::PrintInfo::kNoLimit});
    ASSERT_EQ(view.PrintDocument(), 1);
    EXPECT_EQ(PdfPages(tail), 2);
    EXPECT_EQ(PageText(tail, 2), PageText(all, static_cast<int>(pages)));
}

TEST_F(PrintToPdf, PreviewOpensWithThePagesAndClosesFromCode) {
    service.SetPdfOutput(platform::QtPrintService::PdfOutput{dir.filePath("p.pdf"),
                                                             QPageSize(QPageSize::A4)});
    // A document's title is its file's name, in the file system's bytes.
    doc.SetTitle(QFile::encodeName(QStringLiteral("源程序.asm")).toStdString());
    int shownPages = -1;
    QString caption;
    // The hook runs while the dialog is up. It records the preview widget's page count and the
    // caption, then closes the dialog to end the preview. shownPages stays -1 if no preview widget
    // is found.
    service.SetPreviewShownHook([&](QPrintPreviewDialog& dialog) {
        if (auto* widget = dialog.findChild<QPrintPreviewWidget*>()) {
            shownPages = widget->pageCount();
        }
        caption = dialog.windowTitle();
        dialog.close();
    });
    EXPECT_EQ(view.StartPrintPreview(), 1);
    // The title was stored as file-system bytes, so the caption shows it decoded back to the
    // Chinese name.
    EXPECT_EQ(caption, QStringLiteral("打印预览 - 源程序.asm"));
    EXPECT_GT(shownPages, 1);
    EXPECT_EQ(shownPages, static_cast<int>(service.LastJob().toPage));
    // A PDF output is configured, yet previewing must not create that file.
    EXPECT_FALSE(QFile::exists(dir.filePath("p.pdf")));  // a preview writes no file
}

}  // namespace
