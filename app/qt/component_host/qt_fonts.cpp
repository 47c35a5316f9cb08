// Font mapping between LOGFONT records and Qt, and the fixed-pitch fallback with CJK glyphs.
#include "app/qt/component_host/qt_fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QList>
#include <QStringList>
#include <cstring>

#include "platform/code_page.h"

namespace component_host {

namespace {

// The face field need not end in a zero byte, so strnlen stops at the array's size and a
// full-length name is read whole before it is decoded from the ANSI code page to UTF-16.
QString DecodeFace(const platform::LogFont& font) {
    const size_t length = strnlen(font.lfFaceName, sizeof font.lfFaceName);
    return QString::fromStdU16String(
        platform::AnsiCodePage().ToUtf16(std::string(font.lfFaceName, length)));
}

// The face name as code-page bytes; false when it cannot be written exactly or does not fit.
bool EncodeFace(const QString& family, char (&out)[32]) {
    bool usedDefault = false;
    const std::u16string units = family.toStdU16String();
    const platform::CodePage& page = platform::AnsiCodePage();
    // With a null buffer the call only counts the bytes needed; an empty family or a failed
    // conversion gives 0 or less, and a name needing 32 bytes or more is refused so at least one
    // zero byte stays after it (31 bytes fit).
    const int needed = page.FromUtf16(units.data(), static_cast<int>(units.size()), nullptr, 0);
    if (needed <= 0 || needed >= static_cast<int>(sizeof out)) return false;
    // Zeroing first supplies the terminator, since the second call writes exactly `needed` bytes.
    std::memset(out, 0, sizeof out);
    page.FromUtf16(units.data(), static_cast<int>(units.size()), out, needed, &usedDefault);
    // usedDefault is set when some character had no mapping and became the code page's default
    // character, so the bytes would not name the real face.
    return !usedDefault;
}

// Only the four CJK code pages get their own writing system; every other code page, 1252 included,
// is checked against Latin.
QFontDatabase::WritingSystem CodePageWritingSystem() {
    switch (platform::AnsiCodePage().Number()) {
        case 936:
            return QFontDatabase::SimplifiedChinese;
        case 950:
            return QFontDatabase::TraditionalChinese;
        case 932:
            return QFontDatabase::Japanese;
        case 949:
            return QFontDatabase::Korean;
        default:
            return QFontDatabase::Latin;
    }
}

// Fixed-pitch CJK faces are often not marked fixed (their wide glyphs take two cells), so a
// family named as a mono face counts too. The system's fixed font is taken by the family it
// resolves to, not by its alias.
QString FallbackFamily() {
    const QFontDatabase::WritingSystem system = CodePageWritingSystem();
    const QString fixed = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    // First choice: the system's fixed family, kept only when it covers the code page's writing
    // system.
    if (QFontDatabase::writingSystems(fixed).contains(system)) return fixed;
    const QStringList families = QFontDatabase::families(system);
    // Second choice: the first family of that writing system that Qt reports as fixed pitch,
    // skipping families Qt reports as private.
    for (const QString& family : families) {
        if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family)) {
            return family;
        }
    }
    // Third choice: the first family of that writing system whose name contains "Mono" in any
    // letter case.
    for (const QString& family : families) {
        if (family.contains(QLatin1String("Mono"), Qt::CaseInsensitive)) return family;
    }
    // Nothing matched, so the system's fixed family is returned even without the code page's
    // characters.
    return fixed;
}

}  // namespace

// Code pages not listed here get 1, whatever their script.
uint8_t CodePageCharSet() {
    switch (platform::AnsiCodePage().Number()) {
        case 932:
            return 128;  // SHIFTJIS_CHARSET
        case 936:
            return 134;  // GB2312_CHARSET
        case 949:
            return 129;  // HANGUL_CHARSET
        case 950:
            return 136;  // CHINESEBIG5_CHARSET
        case 1252:
            return 0;  // ANSI_CHARSET
        default:
            return 1;  // DEFAULT_CHARSET
    }
}

QFont QFontFromLogFont(const platform::LogFont& logFont) {
    QFont font;
    const QString face = DecodeFace(logFont);
    // An empty face keeps QFont's default family.
    if (!face.isEmpty()) font.setFamily(face);
    // Only the low two bits hold the pitch; any value other than 1 leaves pitch and style hint at
    // Qt's defaults, and the TypeWriter hint lets Qt pick a monospace substitute when the face is
    // missing.
    if ((logFont.lfPitchAndFamily & 3) == 1) {  // FIXED_PITCH
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
    }
    // Height 0 keeps Qt's default size; -12 and 12 both become 12 pixels.
    if (logFont.lfHeight != 0) font.setPixelSize(std::abs(logFont.lfHeight));
    // Zero or negative weights become Normal; larger ones pass through as numbers capped at 1000,
    // so 700 stays 700 and 1200 becomes 1000.
    font.setWeight(logFont.lfWeight <= 0
                       ? QFont::Normal
                       : static_cast<QFont::Weight>(std::min<int32_t>(logFont.lfWeight, 1000)));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    return font;
}

platform::LogFont LogFontFromQFont(const QFont& font) {
    platform::LogFont logFont;
    // pixelSize() is -1 for a font sized in points, so the resolved pixel size is asked of
    // QFontInfo instead.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // Stored negative, as a character height; the max keeps it at -1 or below when the size
    // resolves to 0.
    logFont.lfHeight = -std::max(1, pixels);
    logFont.lfWeight = static_cast<int32_t>(font.weight());
    logFont.lfItalic = font.italic() ? 1 : 0;
    logFont.lfUnderline = font.underline() ? 1 : 0;
    logFont.lfStrikeOut = font.strikeOut() ? 1 : 0;
    logFont.lfCharSet = CodePageCharSet();
    // Fixed when asked for or when the font Qt resolves to is fixed.
    const bool fixed = font.fixedPitch() || QFontInfo(font).fixedPitch();
    logFont.lfPitchAndFamily = fixed ? 0x31 : 0x22;  // FIXED_PITCH|FF_MODERN, VARIABLE|FF_SWISS
    // A face that fails EncodeFace is replaced by the face of platform::SystemFontDescription().
    if (!EncodeFace(font.family(), logFont.lfFaceName)) {
        std::memcpy(logFont.lfFaceName, platform::SystemFontDescription().lfFaceName,
                    sizeof logFont.lfFaceName);
    }
    return logFont;
}

bool HasFontFamily(const std::string& faceName) {
    const QString family = QString::fromStdU16String(platform::AnsiCodePage().ToUtf16(faceName));
    // An empty decoded name returns false without asking the font database.
    return !family.isEmpty() && QFontDatabase::hasFamily(family);
}

platform::LogFont EditorFallbackFont() {
    // The family comes from FallbackFamily's three-step choice.
    QFont font(FallbackFamily());
    font.setFixedPitch(true);
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const int pixels = system.pixelSize() > 0 ? system.pixelSize() : QFontInfo(system).pixelSize();
    // Sized from the system's fixed font but never under 12 pixels: a 10-pixel system font gives
    // 12, a 15-pixel one gives 15.
    font.setPixelSize(std::max(pixels, 12));
    font.setWeight(QFont::Normal);
    // Passing through LogFontFromQFont encodes the face in the code page and sets the code page's
    // character set.
    return LogFontFromQFont(font);
}

}  // namespace component_host
