// The editor view in a real Qt widget (offscreen): rendering GBK text in colour, typing
// through real key and input-method events, and scrolling while a drag hovers at an edge.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>

#include "editor/document/edit_info.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/code_page.h"
#include "platform/qt/qt_editor_host.h"

namespace {

constexpr platform::COLORREF kKeywordColour = platform::Rgb(0, 0, 255);
constexpr platform::COLORREF kCommentColour = platform::Rgb(0, 160, 0);
constexpr platform::COLORREF kStringColour = platform::Rgb(200, 0, 0);

QRgb ToQRgb(platform::COLORREF c) {
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A document and a view shown in a Qt host, with a small language: "mov" a keyword,
// ";" line comments and double-quoted strings.
struct EditorWidget : ::testing::Test {
    CPfxEditDoc doc;
    CPfxEditView view;
    EditInfo language;
    std::unique_ptr<platform::QtEditorHost> host;

    void SetUp() override {
        language.SetRule(0, ";", "");
        language.SetRule(4, "\"", "\"");
        language.SetClassColour(14, kCommentColour);
        language.SetClassColour(12, kStringColour);
        language.AddKeyword(language.AddKeywordClass("instructions", kKeywordColour), "mov");
        language.NoCurrentRowHighlight = 1;
        doc.OnNewDocument();
        doc.AddView(&view);
        host = std::make_unique<platform::QtEditorHost>();
        host->resize(640, 300);
        host->SetClient(&view);
        view.SetEditInfo(&language);
        view.OnInitialUpdate();
    }
    void TearDown() override {
        host->SetClient(nullptr);
        doc.RemoveView(&view);
    }
    std::string LineBytes(int line) {
        const LineRecord& row = doc.rows[line];
        return row.text == nullptr ? std::string() : std::string(row.text, row.lineLengthOrBack);
    }
};

TEST_F(EditorWidget, RendersAGbkFileWithKeywordCommentAndStringColours) {
    const platform::CodePage& gbk = platform::AnsiCodePage();
    const std::string bytes =
        gbk.FromUtf16(u"; 注释：计算两个数之和\r\n    mov eax, 1\r\nmsg db \"你好\", 0\r\n");
    const std::string path = QDir::temp().filePath("pellicor-widget-test.asm").toStdString();
    {
        std::ofstream file(path, std::ios::binary);
        file << bytes;
    }
    ASSERT_TRUE(doc.OnOpenDocument(path)) << doc.LastError();
    std::remove(path.c_str());
    EXPECT_EQ(doc.encoding, kEncodingAnsi);
    view.OnInitialUpdate();
    view.UpdateViews(kHintEverything, 0, -1);
    host->show();
    const QImage image = host->viewport()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y) & 0xFFFFFF);
    }
    EXPECT_GT(colours.size(), 3u) << "the image is blank";
    EXPECT_TRUE(colours.count(ToQRgb(kKeywordColour) & 0xFFFFFF)) << "no keyword colour";
    EXPECT_TRUE(colours.count(ToQRgb(kCommentColour) & 0xFFFFFF)) << "no comment colour";
    EXPECT_TRUE(colours.count(ToQRgb(kStringColour) & 0xFFFFFF)) << "no string colour";
}

TEST_F(EditorWidget, TypesMixedAsciiAndChineseThroughRealEventsAndUndoesInOneStep) {
    host->show();
    host->activateWindow();
    host->setFocus();
    QWidget* target = host.get();  // the focus widget: keys and input methods go there
    QTest::keyClicks(target, "mov al, ");
    // A character typed on the keyboard arrives as one key event with text.
    QKeyEvent han(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf16(u"汉"));
    QCoreApplication::sendEvent(target, &han);
    // An input method commits a finished string in one piece.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf16(u"字abc"));
    QCoreApplication::sendEvent(target, &commit);
    const std::string expected = platform::AnsiCodePage().FromUtf16(u"mov al, 汉字abc");
    EXPECT_EQ(LineBytes(0), expected);
    EXPECT_EQ(doc.lineCount, 1);
    EXPECT_EQ(view.CaretPos().offset, static_cast<int>(expected.size()));
    EXPECT_EQ(view.Undo(), 1);
    EXPECT_EQ(LineBytes(0), "");
    EXPECT_FALSE(doc.IsModified());
}

// Text dragged from another program hovers just above the viewport's bottom edge: the view
// scrolls on its timer while the drag stays there and stops when the drag leaves.
TEST_F(EditorWidget, DragHoveringAtTheBottomEdgeScrollsUntilItLeaves) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "mov eax, " + std::to_string(i) + "\r\n";
    doc.LoadText(text.data(), static_cast<int64_t>(text.size()));
    view.OnInitialUpdate();
    host->show();
    QMimeData mime;
    mime.setText("x");
    const QPoint nearBottom(40, host->viewport()->height() - 3);
    QDragEnterEvent enter(nearBottom, Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(host->viewport(), &enter);
    QDragMoveEvent move(nearBottom, Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(host->viewport(), &move);
    ASSERT_TRUE(view.IsDragScrolling());
    QTest::qWait(10 * CPfxEditView::kDragScrollMilliseconds);
    const int scrolled = view.m_nTopRow;
    EXPECT_GE(scrolled, 3);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(host->viewport(), &leave);
    EXPECT_FALSE(view.IsDragScrolling());
    QTest::qWait(4 * CPfxEditView::kDragScrollMilliseconds);
    EXPECT_EQ(view.m_nTopRow, scrolled);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const platform::ScopedAnsiCodePage gbk(936);
    return RUN_ALL_TESTS();
}
