// After typing mixed ASCII and Chinese text in the widget, the caret stands where the drawn
// glyphs end: at the sum of the characters' advances, and every glyph is drawn at the sum of
// the advances before it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QInputMethodEvent>
#include <QPainter>
#include <QTest>
#include <cstring>
#include <memory>
#include <ostream>

#include "editor/document/edit_info.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/view/pfx_edit_view.h"
#include "editor/view/view_globals.h"
#include "platform/qt/qt_editor_host.h"
#include "platform/qt/qt_surface.h"
#include "tests/qt/real_fonts.h"

namespace {

constexpr int kTextSlot = 2;
constexpr int kBackgroundSlot = 5;

struct CaretAdvance : testing::TestWithParam<FontCase> {
    CPfxEditDoc doc;
    CPfxEditView view;
    EditInfo language;
    platform::LogFont font;
    std::unique_ptr<platform::QtEditorHost> host;

    void SetUp() override {
        if (!QFontDatabase::hasFamily(QString::fromLatin1(GetParam().family))) {
            GTEST_SKIP() << GetParam().family << " is not installed (fc-list shows the faces)";
        }
        language.NoCurrentRowHighlight = 1;
        language.SetClassColour(kTextSlot, platform::Rgb(0, 0, 0));
        language.SetClassColour(kBackgroundSlot, platform::Rgb(255, 255, 255));
        doc.OnNewDocument();
        doc.AddView(&view);
        host = std::make_unique<platform::QtEditorHost>();
        host->resize(640, 200);
        host->SetClient(&view);
        view.SetEditInfo(&language);
        font.lfHeight = -GetParam().pixels;
        std::strncpy(font.lfFaceName, GetParam().family, sizeof font.lfFaceName - 1);
        MeasureFont(&font, *host->MeasuringSurface(), 1);
        view.OnInitialUpdate();
        view.SetShowLineBreaks(false);  // space and end-of-text marks are no glyphs
        view.SetShowWhitespace(false);
        host->show();
        host->activateWindow();
        host->setFocus();
    }
    void TearDown() override {
        if (host == nullptr) return;
        MeasureFont(nullptr, *host->MeasuringSurface(), 1);
        host->SetClient(nullptr);
        doc.RemoveView(&view);
    }

    // Types through real key and input-method events; returns what was typed.
    QString TypeMixedText() {
        QTest::keyClicks(host.get(), "mov al, ");
        QKeyEvent han(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf16(u"汉"));
        QCoreApplication::sendEvent(host.get(), &han);
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf16(u"字，Wide ok! 标点。x"));
        QCoreApplication::sendEvent(host.get(), &commit);
        return QString::fromUtf16(u"mov al, 汉字，Wide ok! 标点。x");
    }
};

TEST_P(CaretAdvance, CaretEndsTheDrawnGlyphsAndEachGlyphStandsAtItsAdvanceSum) {
    const QString typed = TypeMixedText();
    ASSERT_EQ(view.CaretPos().offset, doc.rows[0].rowLength) << "the caret is not after the text";
    const QFont qfont = platform::QtSurface::FontFromLogFont(font, host->viewport());
    const QFontMetrics metrics(qfont, host->viewport());
    std::vector<int> glyphX;  // each character's x from the text area's left edge
    int advanceSum = 0;
    for (const QChar ch : typed) {
        glyphX.push_back(advanceSum);
        advanceSum += metrics.horizontalAdvance(QString(ch));
    }
    EXPECT_EQ(view.m_ptCaret.x, advanceSum);

    // The row as painted, against the same characters drawn one by one at their advance sums.
    const QImage painted = host->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const platform::Rect text = view.m_rcText;
    const int rowTop = text.top;
    const int rowBottom = rowTop + EditorFontMetrics().LineHeight;
    QImage expected = painted;
    {
        QPainter painter(&expected);
        painter.fillRect(QRect(text.left, rowTop, text.Width(), rowBottom - rowTop), Qt::white);
        painter.setFont(qfont);
        painter.setPen(Qt::black);
        const int baseline = rowTop + EditorFontMetrics().LineSpacing / 2 + metrics.ascent();
        for (int i = 0; i < typed.size(); ++i) {
            painter.drawText(QPoint(text.left + glyphX[i], baseline), QString(typed[i]));
        }
    }
    // Inked pixels are compared, not their shades: where neighbouring glyphs overlap, a run
    // drawn in one piece blends them differently from glyphs drawn one by one. The caret may
    // be drawn into the pixels: its columns are left out.
    const int caretLeft = text.left + view.m_ptCaret.x - 1;
    const int caretRight = caretLeft + EditorFontMetrics().CaretWidth + 2;
    const QRgb white = qRgb(255, 255, 255);
    int differing = 0;
    for (int y = rowTop; y < rowBottom; ++y) {
        for (int x = text.left; x < text.right; ++x) {
            if (x >= caretLeft && x < caretRight) continue;
            const bool inkedPainted = painted.pixel(x, y) != white;
            const bool inkedExpected = expected.pixel(x, y) != white;
            if (inkedPainted != inkedExpected && differing++ < 5) {
                ADD_FAILURE() << "ink differs at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "glyphs drawn away from their advance sums";
}

INSTANTIATE_TEST_SUITE_P(Fonts, CaretAdvance, testing::ValuesIn(kAddingFonts));

}  // namespace
