// The editor's font: the design face when installed, else a fixed-pitch CJK face in which a
// Chinese character is exactly two ASCII characters wide; and LOGFONT <-> QFont.
#include "app/qt/editor_font.h"

#include <QFontDatabase>
#include <QList>
#include <QStringList>
#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <cstring>

#include "app/qt/editor_text.h"

namespace app {
namespace {

// Negative, so it is a character height; its magnitude, 12, is also the pixel size FixedPitchFont
// falls back to.
constexpr int kDesignHeight = -12;

// Faces known to keep the 2:1 ratio, tried before scanning every family.
const char* const kPreferredFamilies[] = {
    "WenQuanYi Zen Hei Mono", "Noto Sans Mono CJK SC", "Sarasa Mono SC",
    "Source Han Mono SC",     "NSimSun",               "WenQuanYi Micro Hei Mono",
};

// Characters the code page lacks become its default character; the name is cut to one byte less
// than the field, so a zero byte always follows it.
void SetFaceName(platform::LogFont& font, const QString& family) {
    const std::string bytes = ToEditorText(family);
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, bytes.data(),
                std::min(bytes.size(), sizeof font.lfFaceName - 1));
}

}  // namespace

QString FaceName(const platform::LogFont& font) {
    return FromEditorText(
        std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)));
}

// The family Qt really uses for a request, so that a missing face is not taken for present.
bool IsInstalled(const QString& family) {
    // hasFamily can accept a name Qt then draws with another family, so the family QFontInfo
    // resolves to must match the name, ignoring letter case.
    if (!QFontDatabase::hasFamily(family)) return false;
    return QFontInfo(QFont(family)).family().compare(family, Qt::CaseInsensitive) == 0;
}

platform::LogFont DesignEditorFont() {
    // Fields not set here keep the LogFont defaults.
    platform::LogFont font;
    font.lfHeight = kDesignHeight;
    font.lfWeight = 400;
    font.lfCharSet = 134;  // GB2312_CHARSET
    // The face is given as text and stored as code-page bytes through SetFaceName.
    SetFaceName(font, QStringLiteral("宋体"));
    return font;
}

bool HasDoubleWidthCjk(const QString& family, int pixelSize) {
    // Each check can reject: installed, listed for Simplified Chinese, and having a glyph for 中.
    if (!IsInstalled(family)) return false;
    if (!QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese))
        return false;
    QFont font(family);
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    if (!metrics.inFont(QChar(0x4E2D))) return false;  // 中
    const int ascii = metrics.horizontalAdvance(QLatin1Char('M'));
    // Every ASCII sample must match the advance of 'M'; with 'M' at 7 pixels, each CJK sample, the
    // full-width comma included, must be exactly 14.
    for (const char* sample : {"i", "l", ".", "W", "m", " ", "0"}) {
        if (metrics.horizontalAdvance(QLatin1String(sample)) != ascii) return false;
    }
    for (const char16_t cjk : {u'中', u'文', u'汇', u'，'}) {
        if (metrics.horizontalAdvance(QChar(cjk)) != 2 * ascii) return false;
    }
    // A zero advance would pass the 2:1 test as 0 == 2 * 0, so it is rejected here.
    return ascii > 0;
}

QString CjkMonospaceFamily(int pixelSize) {
    // The preferred faces are tried in list order; then every Simplified Chinese family in
    // database order.
    for (const char* name : kPreferredFamilies) {
        const QString family = QString::fromLatin1(name);
        if (HasDoubleWidthCjk(family, pixelSize)) return family;
    }
    for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
        if (HasDoubleWidthCjk(family, pixelSize)) return family;
    }
    return QString();
}

platform::LogFont StartupEditorFont() {
    platform::LogFont font = DesignEditorFont();
    // The design font is kept unchanged, its own face name included, when that face or "SimSun" is
    // installed.
    if (IsInstalled(FaceName(font)) || IsInstalled(QStringLiteral("SimSun"))) return font;
    // The fallback is tested at the design size, 12 pixels.
    const QString fallback = CjkMonospaceFamily(-font.lfHeight);
    // With no double-width family, the editor starts with platform::SystemFontDescription() as it
    // stands.
    if (fallback.isEmpty()) return platform::SystemFontDescription();
    SetFaceName(font, fallback);
    // Only the face and pitch change; height, weight and character set stay the design font's.
    font.lfPitchAndFamily = 0x31;  // FIXED_PITCH | FF_MODERN
    return font;
}

QFont FixedPitchFont(const platform::LogFont& editorFont) {
    const QFont editor = ToQFont(editorFont);
    // A record with height 0 gives no pixel size, so 12 pixels is used.
    const int pixels = editor.pixelSize() > 0 ? editor.pixelSize() : -kDesignHeight;
    if (HasDoubleWidthCjk(editor.family(), pixels)) return editor;
    const QString family = CjkMonospaceFamily(pixels);
    // The system's fixed font is returned at its own size, not the editor's.
    if (family.isEmpty()) return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QFont ToQFont(const platform::LogFont& logFont) {
    QFont font(FaceName(logFont));
    // Height 0 sets no pixel size, leaving Qt's default.
    if (logFont.lfHeight < 0) font.setPixelSize(-logFont.lfHeight);
    if (logFont.lfHeight > 0) font.setPixelSize(logFont.lfHeight);
    // The clamp turns a weight of 0 into 1.
    font.setWeight(static_cast<QFont::Weight>(std::clamp<int32_t>(logFont.lfWeight, 1, 1000)));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    return font;
}

platform::LogFont ToLogFont(const QFont& font) {
    platform::LogFont logFont;
    int pixels = font.pixelSize();
    if (pixels <= 0) pixels = QFontInfo(font).pixelSize();
    logFont.lfHeight = -pixels;
    logFont.lfWeight = font.weight();
    logFont.lfItalic = font.italic() ? 1 : 0;
    logFont.lfUnderline = font.underline() ? 1 : 0;
    logFont.lfStrikeOut = font.strikeOut() ? 1 : 0;
    // Always DEFAULT_CHARSET, whatever the code page.
    logFont.lfCharSet = 1;  // DEFAULT_CHARSET
    // Pitch is left at the record's default unless the font is fixed pitch or passes the
    // double-width test at this size.
    if (font.fixedPitch() || HasDoubleWidthCjk(font.family(), pixels))
        logFont.lfPitchAndFamily = 0x31;
    SetFaceName(logFont, font.family());
    return logFont;
}

}  // namespace app
