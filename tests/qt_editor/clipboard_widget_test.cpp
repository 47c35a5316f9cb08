// The clipboard through QClipboard (offscreen): GBK text out as Unicode, Unicode in as GBK,
// and the column mark that only our own, still-held data object carries.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <memory>
#include <utility>
#include <vector>

#include "editor/document/pfx_edit_doc.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/code_page.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_editor_host.h"

namespace {

class NoticeDoc : public CPfxEditDoc {
public:
    std::vector<std::pair<int, int>> notices;
    int OnNotice(int code, int value) override {
        notices.emplace_back(code, value);
        return 0;
    }
};

struct ClipboardWidget : ::testing::Test {
    NoticeDoc doc;
    CPfxEditView view;
    std::unique_ptr<platform::QtEditorHost> host;

    void SetUp() override {
        doc.OnNewDocument();
        doc.AddView(&view);
        host = std::make_unique<platform::QtEditorHost>();
        host->resize(640, 300);
        host->SetClient(&view);
        view.OnInitialUpdate();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        host->SetClient(nullptr);
        doc.RemoveView(&view);
    }
    void SetText(const std::u16string& text) {
        const std::string bytes = platform::AnsiCodePage().FromUtf16(text);
        doc.DeleteContents();
        doc.LoadText(bytes.data(), static_cast<int64_t>(bytes.size()));
        doc.OnContentReady(nullptr);
        view.OnInitialUpdate();
    }
    std::string Text() {
        std::string text;
        for (int r = 0; r < doc.rowCount; ++r) {
            if (r > 0) text += "\r\n";
            if (doc.rows[r].text != nullptr) text.append(doc.rows[r].text, doc.rows[r].rowLength);
        }
        return text;
    }
    std::string Row(int r) {
        return doc.rows[r].text == nullptr ? std::string()
                                           : std::string(doc.rows[r].text, doc.rows[r].rowLength);
    }
    static std::string Gbk(const std::u16string& text) {
        return platform::AnsiCodePage().FromUtf16(text);
    }
};

TEST_F(ClipboardWidget, CopiedGbkSelectionReadsBackAsUnicode) {
    SetText(u"mov 你好\r\n世界 db 0");
    view.SelectRange(0, 4, 1, 4);  // "你好", the line break and "世界"
    ASSERT_EQ(view.Copy(false), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("你好\n世界"));
    EXPECT_FALSE(platform::QtClipboard::Instance().HoldsOwnColumnBlock());
}

TEST_F(ClipboardWidget, UnicodeFromAnotherProgramPastesAsGbkBytes) {
    SetText(u"x");
    QGuiApplication::clipboard()->setText(QString::fromUtf8("你好\n世界\r\n!"));
    view.MoveCaret(1, 0);
    ASSERT_EQ(view.Paste(-1, -1, 0), 1);
    // Every line end of the other program became a line break of the document.
    EXPECT_EQ(Text(), Gbk(u"x你好\r\n世界\r\n!"));
    EXPECT_TRUE(doc.notices.empty());
}

TEST_F(ClipboardWidget, CharactersGbkLacksAreReplacedAndCounted) {
    SetText(u"");
    QGuiApplication::clipboard()->setText(QString::fromUtf8("a\xF0\x9F\x98\x80" "b\xE0\xB8\x81"));
    ASSERT_EQ(view.Paste(-1, -1, 0), 1);
    EXPECT_EQ(Text(), "a?b?");
    ASSERT_EQ(doc.notices.size(), 1u);
    EXPECT_EQ(doc.notices[0], (std::pair<int, int>{kNoticeCharactersReplaced, 2}));
}

TEST_F(ClipboardWidget, OnlyOurOwnColumnCopyPastesAsABlock) {
    SetText(u"中a\r\n文b\r\nxyz");
    view.ColumnSelect(platform::Rect{0, 0, view.MeasureBytes(Gbk(u"中").data(), 2),
                                     view.RowTop(1)});
    ASSERT_EQ(view.Copy(false), 1);
    EXPECT_TRUE(platform::QtClipboard::Instance().HoldsOwnColumnBlock());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("中\n文\n"));
    view.ClearSelection();
    view.MoveCaret(3, 2);
    ASSERT_EQ(view.Paste(-1, -1, 0), 1);
    // Each line of the block on its own row at the caret's x: "中" after "xyz", and "文" on a
    // new row indented with blanks to the same x (how many depends on the font).
    ASSERT_EQ(doc.rowCount, 4);
    EXPECT_EQ(Row(2), Gbk(u"xyz中"));
    const std::string last = Row(3);
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(last.substr(last.size() - 2), Gbk(u"文"));
    EXPECT_EQ(last.find_first_not_of(" \t"), last.size() - 2);

    // The same text put there by another program is ordinary text.
    SetText(u"xyz");
    QGuiApplication::clipboard()->setText(QString::fromUtf8("中\n文\n"));
    EXPECT_FALSE(platform::QtClipboard::Instance().HoldsOwnColumnBlock());
    view.MoveCaret(3, 0);
    ASSERT_EQ(view.Paste(-1, -1, 0), 1);
    EXPECT_EQ(Text(), Gbk(u"xyz中\r\n文\r\n"));
}

}  // namespace
