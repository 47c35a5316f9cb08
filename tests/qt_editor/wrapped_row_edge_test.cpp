// Rows wrapped at the window width with a real font end inside the text area, whatever the
// window width and the width of the line-number column.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "editor/document/edit_info.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/view/pfx_edit_view.h"
#include "editor/view/view_globals.h"
#include "platform/code_page.h"
#include "platform/qt/qt_editor_host.h"
#include "tests/document/doc_test_support.h"

namespace {

// One parameter of the wrapped-row tests: a font family and pixel size, a window width, and the
// document's line count.
struct EdgeCase {
    const char* family;
    int pixels;
    int windowWidth;
    int lineCount;  // 1 to 1,000,000: number columns of 1 to 7 digits
};

// Google Test uses this to print a parameter readably in failure messages instead of as raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.family << " " << c.pixels << " px, window " << c.windowWidth << ", " << c.lineCount
         << " lines";
}

// This builds 3 fonts × 3 widths × 7 line counts (1, 10, … 1,000,000), which makes 63 cases.
std::vector<EdgeCase> Cases() {
    std::vector<EdgeCase> cases;
    for (const auto& [family, pixels] :
         {std::pair{"WenQuanYi Zen Hei", 13}, std::pair{"DejaVu Sans Mono", 13},
          std::pair{"DejaVu Sans", 13}}) {
        for (const int width : {1200, 900, 733}) {
            for (int lines = 1; lines <= 1000000; lines *= 10) {
                cases.push_back(EdgeCase{family, pixels, width, lines});
            }
        }
    }
    return cases;
}

// Long lines that wrap, Chinese at the ends of rows included, then one-character lines up to
// the line count.
std::string Document(int lineCount) {
    const std::u16string chinese = u"计算两个数之和，结果放在寄存器里；再把它写回内存。";
    return LongLinesThenShortOnes({chinese + chinese + chinese + chinese + chinese,
                                   u"mov eax, 1 ; 把一放进 EAX，then add ebx 到它上面。" + chinese +
                                       u" jmp short 标号_" + chinese + chinese,
                                   u"\tdb \"字符串\", 0\t; 以零结尾的字符串 " + chinese + chinese},
                                  lineCount);
}

platform::LogFont FontFor(const EdgeCase& c) {
    platform::LogFont font;
    font.lfHeight = -c.pixels;
    // At most size−1 bytes are copied, so a long family name never reaches the array's last byte.
    std::strncpy(font.lfFaceName, c.family, sizeof font.lfFaceName - 1);
    return font;
}

struct WrappedRowEdge : testing::TestWithParam<EdgeCase> {
    CPfxEditDoc doc;
    CPfxEditView view;
    EditInfo language;
    std::unique_ptr<platform::QtEditorHost> host;

    void SetUp() override {
        // When the family is missing, the test is skipped before host is created. TearDown sees
        // the null host and returns at once.
        if (!QFontDatabase::hasFamily(QString::fromLatin1(GetParam().family))) {
            GTEST_SKIP() << GetParam().family << " is not installed (fc-list shows the faces)";
        }
        language.NoCurrentRowHighlight = 1;
        doc.OnNewDocument();
        doc.AddView(&view);
        host = std::make_unique<platform::QtEditorHost>();
        host->resize(GetParam().windowWidth, 300);
        host->SetClient(&view);
        // The window must be shown before the font is measured and the text loaded, so the wrap
        // width comes from the real viewport size.
        host->show();  // a hidden widget's viewport takes its size only when shown
        view.SetEditInfo(&language);
        const platform::LogFont font = FontFor(GetParam());
        // The font is measured on the host's own surface, so wrapping and painting use the same
        // metrics. TearDown passes nullptr to undo this.
        MeasureFont(&font, *host->MeasuringSurface(), 1);
        const std::string text = Document(GetParam().lineCount);
        doc.DeleteContents();
        doc.LoadText(text.data(), static_cast<int64_t>(text.size()));
        doc.OnContentReady(nullptr);
        view.OnInitialUpdate();
        view.SetShowLineNumbers(true);
        view.SetShowLineBreaks(false);  // marks may stand after a row; glyphs may not
        // Wrapping is set last, after the line numbers are on. The wrap column must equal the text
        // area's final width, which the test asserts.
        view.SetWrapMode(1, 0);
    }
    void TearDown() override {
        if (host == nullptr) return;
        MeasureFont(nullptr, *host->MeasuringSurface(), 1);
        host->SetClient(nullptr);
        doc.RemoveView(&view);
    }
};

TEST_P(WrappedRowEdge, EveryRowEndsInsideTheTextArea) {
    ASSERT_EQ(doc.lineCount, GetParam().lineCount);
    ASSERT_GT(doc.rowCount, doc.lineCount) << "the long lines did not wrap";
    const platform::Rect text = view.m_rcText;
    ASSERT_EQ(doc.wrapColumn, text.Width()) << "wrapped for another width";
    // Only the three long lines wrap. They therefore fill rows 0 to rowCount−lineCount+2. min
    // keeps the bound within rowCount when fewer than three lines exist.
    const int wrappedRows = std::min(doc.rowCount, doc.rowCount - doc.lineCount + 3);
    for (int r = 0; r < wrappedRows; ++r) {
        TextPos end{doc.rows[r].rowLength, r};
        // XOfPosition gives the row end's x relative to the text area's left edge.
        const int extent = view.XOfPosition(end);
        EXPECT_LE(text.left + extent, text.right) << "row " << r << " passes the right edge";
    }
}

TEST_P(WrappedRowEdge, NoGlyphIsPaintedBeyondItsRowsMeasuredEnd) {
    const QImage image = host->viewport()->grab().toImage();
    const platform::Rect text = view.m_rcText;
    const int lineHeight = EditorFontMetrics().LineHeight;
    // The text area's top-right pixel gives the background colour that every pixel past a row's
    // end must match.
    const QRgb background = image.pixel(text.right - 1, text.top);
    for (int r = 0; r < view.m_nVisibleRows && r < doc.rowCount; ++r) {
        TextPos end{doc.rows[r].rowLength, r};
        const int rowEnd = text.left + view.XOfPosition(end);
        const int top = text.top + r * lineHeight;
        for (int y = top; y < top + lineHeight && y < image.height(); ++y) {
            // Each pixel from the row's end (never left of the text area) to the image's right
            // edge is checked. The first ink pixel found stops the test.
            for (int x = std::max(rowEnd, text.left); x < image.width(); ++x) {
                ASSERT_EQ(image.pixel(x, y), background)
                    << "ink at x " << x << " on row " << r << " which ends at " << rowEnd;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowsAndNumberColumns, WrappedRowEdge, testing::ValuesIn(Cases()));

}  // namespace
