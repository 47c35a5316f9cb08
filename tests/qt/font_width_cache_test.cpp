// The per-font width cache behind QtSurface: extents that add up, drawing at the cached widths,
// sharing, and the fallback for fonts whose advances do not add up.
#include "platform/qt/font_width_cache.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/qt/qt_surface.h"
#include "tests/qt/real_fonts.h"

namespace {

using platform::FontWidthCache;
using platform::LogFont;
using platform::QtSurface;
using platform::Rect;

// A negative lfHeight is taken as the font's pixel size, as LogFontFieldsBecomeQFontProperties
// checks. strncpy copies at most one byte less than the field size, so the copy never writes the
// field's last byte.
LogFont FontFor(const FontCase& c) {
    LogFont font;
    font.lfHeight = -c.pixels;
    std::strncpy(font.lfFaceName, c.family, sizeof font.lfFaceName - 1);
    return font;
}

// GBK bytes of mixed ASCII, punctuation and Chinese text.
std::string MixedText() {
    // The conversion uses whichever ANSI code page is current, so the bytes are GBK only while
    // page 936 is selected.
    return platform::AnsiCodePage().FromUtf16(u"mov eax, 1 ; 计算两个数之和，结果在 EAX。");
}

// Offsets where characters start, and the end.
std::vector<int> CharacterBoundaries(const std::string& bytes) {
    // Each lead byte steps two bytes and any other byte steps one. For example, "a\xD6\xD0b" gives
    // 0, 1, 3 and 4. A lead byte at the very end steps past the size: "ab\xD6" walks 0, 1, 2, then
    // reaches 4 and stops, and the final push adds 3.
    std::vector<int> boundaries;
    const platform::CodePage& page = platform::AnsiCodePage();
    int at = 0;
    while (at < static_cast<int>(bytes.size())) {
        boundaries.push_back(at);
        at += page.IsLeadByte(static_cast<uint8_t>(bytes[at])) ? 2 : 1;
    }
    boundaries.push_back(static_cast<int>(bytes.size()));
    return boundaries;
}

// The fixture runs once per entry of kAddingFonts. SetUp skips a case whose family is not
// installed, then clears the shared 400x40 image to white.
struct FontWidthCacheTest : testing::TestWithParam<FontCase> {
    QImage image{400, 40, QImage::Format_RGB32};

    void SetUp() override {
        if (!QFontDatabase::hasFamily(QString::fromLatin1(GetParam().family))) {
            GTEST_SKIP() << GetParam().family << " is not installed (fc-list shows the faces)";
        }
        image.fill(Qt::white);
    }
};

// The expected extent is built the way the cache is meant to work: each decoded QChar's advance in
// whole pixels, added up. The ASSERT makes sure the surface really takes the cached path for these
// fonts.
TEST_P(FontWidthCacheTest, ExtentsAreSumsOfEachCharactersWholeAdvance) {
    QtSurface surface(&image);
    surface.SelectFont(FontFor(GetParam()));
    ASSERT_TRUE(surface.UsesCachedWidths());
    const QFontMetrics fm(surface.Font(), &image);
    const std::string text = MixedText();
    const QString drawn = QtSurface::DecodeForDrawing(text.data(), static_cast<int>(text.size()));
    int sum = 0;
    for (const QChar ch : drawn) sum += fm.horizontalAdvance(QString(ch));
    EXPECT_EQ(surface.TextExtent(text.data(), static_cast<int>(text.size())), sum);
    // However the text is cut, the pieces add up to the whole: wrapping measures pieces,
    // painting measures other pieces, and the caret measures the row from its start.
    for (const int cut : CharacterBoundaries(text)) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(surface.TextExtent(text.data(), cut) +
                      surface.TextExtent(text.data() + cut, static_cast<int>(text.size()) - cut),
                  sum);
    }
}

// The whole text is drawn once through TextOut, and then each character alone at x = 5 plus the
// cached extent of the bytes before it. Identical images prove that TextOut places every glyph at
// its cached prefix width.
TEST_P(FontWidthCacheTest, GlyphsAreDrawnWhereThePrefixExtentsPutThem) {
    const std::string text = MixedText();
    QImage expected(image.size(), image.format());
    expected.fill(Qt::white);
    int ascent = 0;
    {
        QPainter painter(&image);
        QtSurface surface(painter, Rect{0, 0, image.width(), image.height()});
        surface.SelectFont(FontFor(GetParam()));
        surface.SetOpaque(false);
        surface.SetTextColour(platform::Rgb(0, 0, 0));
        surface.TextOut(5, 5, text.data(), static_cast<int>(text.size()));
        ascent = surface.GetTextMetrics().ascent;
        // Each character alone, at the extent of the bytes before it.
        QPainter reference(&expected);
        reference.setFont(surface.Font());
        reference.setPen(Qt::black);
        const std::vector<int> boundaries = CharacterBoundaries(text);
        for (size_t i = 0; i + 1 < boundaries.size(); ++i) {
            const int at = boundaries[i];
            const int x = 5 + surface.TextExtent(text.data(), at);
            reference.drawText(
                QPoint(x, 5 + ascent),
                QtSurface::DecodeForDrawing(text.data() + at, boundaries[i + 1] - at));
        }
    }
    EXPECT_EQ(image, expected) << "glyphs drawn away from their measured positions";
}

// gtest needs parameter names without spaces, so "DejaVu Sans Mono" at 13 pixels becomes
// "DejaVuSansMono13".
INSTANTIATE_TEST_SUITE_P(Fonts, FontWidthCacheTest, testing::ValuesIn(kAddingFonts),
                         [](const testing::TestParamInfo<FontCase>& info) {
                             std::string name = info.param.family;
                             std::erase(name, ' ');
                             return name + std::to_string(info.param.pixels);
                         });

// The test compares the fractional advance of "AV" with A plus V, and skips when they are equal
// because that font does not kern. For a kerning font the surface must leave the cache and measure
// the stretch whole, matching Qt's advance of the full string.
TEST(FontWidthCache, AKerningFontMeasuresWholeStretches) {
    const QString family = QStringLiteral("DejaVu Sans");
    if (!QFontDatabase::hasFamily(family)) GTEST_SKIP() << "DejaVu Sans is not installed";
    QImage image(10, 10, QImage::Format_RGB32);
    QtSurface surface(&image);
    surface.SelectFont(FontFor(FontCase{"DejaVu Sans", 13}));
    const QFontMetricsF exact(surface.Font(), &image);
    if (exact.horizontalAdvance(QStringLiteral("AV")) ==
        exact.horizontalAdvance(QStringLiteral("A")) +
            exact.horizontalAdvance(QStringLiteral("V"))) {
        GTEST_SKIP() << "this DejaVu Sans does not kern";
    }
    EXPECT_FALSE(surface.UsesCachedWidths());
    const std::string text = "AVATAR To Wa";
    EXPECT_EQ(surface.TextExtent(text.data(), static_cast<int>(text.size())),
              QFontMetrics(surface.Font(), &image).horizontalAdvance(QString::fromLatin1(text)));
}

// The same font on two images of equal resolution shares one cache. Doubling the dots per metre,
// or changing the pixel size from 13 to 14, gives a different one. A QPicture gets none at all.
TEST(FontWidthCache, OneCachePerFontResolutionAndScreenDevice) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(13);
    QImage a(1, 1, QImage::Format_RGB32);
    QImage b(1, 1, QImage::Format_RGB32);
    QImage sharper(1, 1, QImage::Format_RGB32);
    sharper.setDotsPerMeterX(a.dotsPerMeterX() * 2);
    sharper.setDotsPerMeterY(a.dotsPerMeterY() * 2);
    const auto first = FontWidthCache::For(font, &a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FontWidthCache::For(font, &b), first);
    EXPECT_NE(FontWidthCache::For(font, &sharper), first);
    QFont bigger = font;
    bigger.setPixelSize(14);
    EXPECT_NE(FontWidthCache::For(bigger, &a), first);
    QPicture picture;
    EXPECT_EQ(FontWidthCache::For(font, &picture), nullptr) << "only screen-like devices";
}

// These are malformed lead bytes. Whatever DecodeForDrawing turns them into, the measured extent
// must equal the sum of the decoded characters' advances, so measuring and drawing agree even on
// bad input. The skip covers a missing font that leaves the surface off the cached path.
TEST(FontWidthCache, LeadBytesWithoutTheirTrailMeasureAsTheyDecode) {
    QImage image(10, 10, QImage::Format_RGB32);
    QtSurface surface(&image);
    surface.SelectFont(FontFor(FontCase{"DejaVu Sans Mono", 13}));
    if (!surface.UsesCachedWidths()) GTEST_SKIP() << "DejaVu Sans Mono is not installed";
    const QFontMetrics fm(surface.Font(), &image);
    // A lead byte before a byte that cannot trail it, before a space, in a pair the page does
    // not assign, and at the end of the text.
    const std::string cases[] = {
        "\x81\x7F"
        "a",
        "\xD6 \xD0\xCE",
        "\xA2\xA0"
        "b",
        "ab\xD6"};
    for (const std::string& bytes : cases) {
        const int length = static_cast<int>(bytes.size());
        const QString drawn = QtSurface::DecodeForDrawing(bytes.data(), length);
        int sum = 0;
        for (const QChar ch : drawn) sum += fm.horizontalAdvance(QString(ch));
        EXPECT_EQ(surface.TextExtent(bytes.data(), length), sum) << drawn.toStdString();
    }
}

}  // namespace
