// The editor's start-up font: the design face or a CJK face whose Chinese characters are
// exactly two ASCII characters wide; LOGFONT and QFont agree both ways.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QList>
#include <QStringList>
#include <QFontInfo>
#include <QFontMetrics>
#include <cstring>

#include "app/qt/editor_font.h"
#include "app/qt/editor_text.h"

namespace {

// Reads the face name only up to its first NUL, or the whole array when it has none, so a name
// that fills lfFaceName is never read past its end; the bytes are then turned from the editor's
// text encoding into a QString.
QString Face(const platform::LogFont& font) {
    return app::FromEditorText(
        std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)));
}

TEST(EditorFont, DesignFontIsSimSunAtTwelvePixels) {
    const platform::LogFont design = app::DesignEditorFont();
    EXPECT_EQ(Face(design), QStringLiteral("宋体"));
    // A negative LOGFONT height is a character height in pixels, so -12 means glyphs twelve pixels
    // tall.
    EXPECT_EQ(design.lfHeight, -12);
    EXPECT_EQ(design.lfWeight, 400);
}

// The test machine has no SimSun; the fallback must line Chinese and ASCII columns up.
TEST(EditorFont, FallbackDrawsChineseExactlyTwiceAsWideAsAscii) {
    // The assertions below need a face other than the design one, which is only certain when
    // SimSun is missing, so the test skips otherwise.
    if (QFontDatabase::hasFamily(QStringLiteral("SimSun"))) GTEST_SKIP() << "SimSun is installed";
    const platform::LogFont font = app::StartupEditorFont();
    const QString family = Face(font);
    ASSERT_NE(family, QStringLiteral("宋体"));
    ASSERT_FALSE(family.isEmpty());
    // QFontInfo reports the family that was actually matched, so a name the system quietly
    // substituted would differ from the requested one.
    EXPECT_EQ(QFontInfo(app::ToQFont(font)).family(), family) << "the face is really installed";

    QFont qfont(family);
    // lfHeight is negative, so negating it gives the pixel size: -12 becomes 12.
    qfont.setPixelSize(-font.lfHeight);
    const QFontMetrics metrics(qfont);
    const int ascii = metrics.horizontalAdvance(QStringLiteral("mov eax, 1"));
    const int chinese = metrics.horizontalAdvance(QStringLiteral("汇编代码注"));
    // Ten ASCII characters against five Chinese ones: the same ten columns.
    EXPECT_EQ(chinese, ascii) << family.toStdString();
    // Equal totals could hide glyphs of uneven width, so one Chinese glyph is also checked against
    // exactly two narrow ASCII glyphs.
    EXPECT_EQ(metrics.horizontalAdvance(QChar(u'汇')),
              2 * metrics.horizontalAdvance(QLatin1Char('i')));
    EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese));
}

TEST(EditorFont, RatioCheckRejectsProportionalAndLatinOnlyFaces) {
    for (const QString& family : QFontDatabase::families()) {
        const bool cjk =
            QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
        QFont font(family);
        font.setPixelSize(12);
        const QFontMetrics metrics(font);
        const bool proportional = metrics.horizontalAdvance(QLatin1Char('i')) !=
                                  metrics.horizontalAdvance(QLatin1Char('W'));
        // Only faces that must fail are checked; a monospaced face with Chinese glyphs may pass or
        // fail depending on its widths, so it is left out.
        if (!cjk || proportional) {
            EXPECT_FALSE(app::HasDoubleWidthCjk(family, 12)) << family.toStdString();
        }
    }
    // A family that does not exist must be rejected too, rather than judged by whatever face would
    // be substituted for it.
    EXPECT_FALSE(app::HasDoubleWidthCjk(QStringLiteral("No Such Family 42"), 12));
}

TEST(EditorFont, LogFontAndQFontRoundTrip) {
    platform::LogFont font = app::StartupEditorFont();
    // The height, a bold weight and italic are changed away from the defaults so that the round
    // trip has to carry each of these fields and not only the face; the face comes from
    // StartupEditorFont, so it is an installed one.
    font.lfHeight = -16;
    font.lfWeight = 700;
    font.lfItalic = 1;
    const platform::LogFont back = app::ToLogFont(app::ToQFont(font));
    EXPECT_EQ(back.lfHeight, -16);
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(Face(back), Face(font));
}

}  // namespace
