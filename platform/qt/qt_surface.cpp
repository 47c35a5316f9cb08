// QtSurface: DrawSurface calls as QPainter and QFontMetrics calls.
#include "platform/qt/qt_surface.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "platform/code_page.h"
#include "platform/qt/font_width_cache.h"

namespace platform {

namespace {

constexpr uint8_t kNonAntialiasedQuality = 3;
constexpr uint8_t kAntialiasedQuality = 4;
constexpr uint8_t kClearTypeQuality = 5;
constexpr uint8_t kFixedPitch = 1;
constexpr double kMetresPerInch = 0.0254;

QColor ToQColor(COLORREF colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QRect ToQRect(const Rect& rect) {
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

QString DecodeFaceName(const LogFont& logFont) {
    const size_t length = strnlen(logFont.lfFaceName, sizeof logFont.lfFaceName);
    return QString::fromStdU16String(
        AnsiCodePage().ToUtf16(std::string(logFont.lfFaceName, length)));
}

// The largest pixel size whose cell (ascent + descent) fits in `cellHeight`: a positive
// lfHeight asks for the cell height, internal leading included.
int PixelSizeForCellHeight(QFont font, int cellHeight, const QPaintDevice* device) {
    font.setPixelSize(cellHeight);
    const int fullHeight = QFontMetrics(font, device).height();
    int size =
        fullHeight > cellHeight ? std::max(1, cellHeight * cellHeight / fullHeight) : cellHeight;
    for (; size > 1; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font, device).height() <= cellHeight) break;
    }
    return size;
}

}  // namespace

QtSurface::QtSurface(QPainter& painter, const Rect& paintRect)
    : m_painter(&painter),
      m_paintRect(paintRect),
      m_screenText(FontWidthCache::LaysOutLikeScreen(painter.device())) {
    SelectFont(SystemFontDescription());
}

QtSurface::QtSurface(const QPaintDevice* device)
    : m_measuringDevice(1, 1, QImage::Format_RGB32),
      m_screenText(FontWidthCache::LaysOutLikeScreen(device)) {
    double dpiX = 96;
    double dpiY = 96;
    if (device != nullptr) {
        dpiX = device->logicalDpiX();
        dpiY = device->logicalDpiY();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpiX = screen->logicalDotsPerInchX();
        dpiY = screen->logicalDotsPerInchY();
    }
    m_measuringDevice.setDotsPerMeterX(qRound(dpiX / kMetresPerInch));
    m_measuringDevice.setDotsPerMeterY(qRound(dpiY / kMetresPerInch));
    SelectFont(SystemFontDescription());
}

QtSurface::~QtSurface() = default;

const QPaintDevice* QtSurface::MetricsDevice() const {
    return m_painter != nullptr ? m_painter->device() : &m_measuringDevice;
}

QFont QtSurface::FontFromLogFont(const LogFont& logFont, const QPaintDevice* device) {
    QFont font = QGuiApplication::font();
    const bool fixedPitch = (logFont.lfPitchAndFamily & 3) == kFixedPitch;
    const QString face = DecodeFaceName(logFont);
    if (!face.isEmpty()) {
        font.setFamily(face);
    } else if (fixedPitch) {
        font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    }
    if (fixedPitch) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
    }
    // Qt's weights use the same 1..1000 scale; 0 means "don't care".
    font.setWeight(logFont.lfWeight <= 0
                       ? QFont::Normal
                       : static_cast<QFont::Weight>(std::min<int32_t>(logFont.lfWeight, 1000)));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    if (logFont.lfQuality == kNonAntialiasedQuality) {
        font.setStyleStrategy(QFont::NoAntialias);
    } else if (logFont.lfQuality == kAntialiasedQuality || logFont.lfQuality == kClearTypeQuality) {
        font.setStyleStrategy(QFont::PreferAntialias);
    }
    if (logFont.lfHeight < 0) {
        font.setPixelSize(-logFont.lfHeight);
    } else if (logFont.lfHeight > 0) {
        font.setPixelSize(PixelSizeForCellHeight(font, logFont.lfHeight, device));
    }
    return font;
}

QString QtSurface::DecodeForDrawing(const char* bytes, int length) {
    if (bytes == nullptr || length <= 0) return QString();
    const CodePage& page = AnsiCodePage();
    const int units = page.ToUtf16(bytes, length, nullptr, 0);
    QString text(units, Qt::Uninitialized);
    text.truncate(page.ToUtf16(bytes, length, reinterpret_cast<char16_t*>(text.data()), units));
    text.replace(QChar(u'\t'), QChar(u' '));
    return text;
}

void QtSurface::SelectFont(const LogFont& logFont) {
    m_font = FontFromLogFont(logFont, MetricsDevice());
    if (m_painter != nullptr) m_painter->setFont(m_font);
    m_widths.reset();  // fetched when first needed: a paint selects fonts it never measures
}

FontWidthCache* QtSurface::CachedWidths() {
    if (!m_screenText) return nullptr;
    // A cache decodes with the code page it was made for.
    if (m_widths == nullptr || m_widths->Page() != &AnsiCodePage()) {
        m_widths = FontWidthCache::For(m_font, MetricsDevice());
    }
    return m_widths != nullptr && m_widths->AdvancesAdd() ? m_widths.get() : nullptr;
}

bool QtSurface::UsesCachedWidths() {
    return CachedWidths() != nullptr;
}

TextMetrics QtSurface::GetTextMetrics() {
    const QFontMetrics fm(m_font, MetricsDevice());
    const int emPixels =
        m_font.pixelSize() > 0 ? m_font.pixelSize() : QFontInfo(m_font).pixelSize();
    TextMetrics m;
    m.height = fm.height();
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    m.internalLeading = std::max(0, m.height - emPixels);
    m.aveCharWidth = fm.averageCharWidth();
    m.maxCharWidth = fm.maxWidth();
    return m;
}

int QtSurface::TextExtent(const char* bytes, int length) {
    if (bytes == nullptr || length <= 0) return 0;
    if (FontWidthCache* widths = CachedWidths()) return widths->Extent(bytes, length);
    return QFontMetrics(m_font, MetricsDevice()).horizontalAdvance(DecodeForDrawing(bytes, length));
}

void QtSurface::TextOut(int x, int y, const char* bytes, int length) {
    if (m_painter == nullptr || bytes == nullptr || length <= 0) return;
    const QFontMetrics fm(m_font, MetricsDevice());
    FontWidthCache* widths = CachedWidths();
    if (m_opaque) {
        m_painter->fillRect(QRect(x, y, TextExtent(bytes, length), fm.height()),
                            ToQColor(m_backColour));
    }
    m_painter->setPen(ToQColor(m_textColour));
    if (widths != nullptr) {
        DrawAtCachedAdvances(*widths, x, y + fm.ascent(), bytes, length);
    } else {
        m_painter->drawText(QPoint(x, y + fm.ascent()), DecodeForDrawing(bytes, length));
    }
}

// The caret, hit testing and wrapping place every character at the sum of the cached whole
// advances before it. The font itself may advance by fractions of a pixel (subpixel
// positioning), so a string drawn in one piece drifts from those positions after the first
// fractional advance. A run is therefore drawn in one piece only up to and including such a
// character, and the next run starts at its cached position.
void QtSurface::DrawAtCachedAdvances(FontWidthCache& widths, int x, int baseline, const char* bytes,
                                     int length) {
    // Every character of a single- or double-byte page decodes to one UTF-16 unit.
    const QString text = DecodeForDrawing(bytes, length);
    int runX = x;
    int runStart = 0;
    int unit = 0;
    int pen = x;
    for (int at = 0; at < length && unit < text.size(); ++unit) {
        const FontWidthCache::Character character = widths.At(bytes, at, length);
        at += character.bytes;
        pen += character.width;
        if (!character.exact) {
            m_painter->drawText(QPoint(runX, baseline), text.mid(runStart, unit + 1 - runStart));
            runX = pen;
            runStart = unit + 1;
        }
    }
    if (runStart < text.size()) m_painter->drawText(QPoint(runX, baseline), text.mid(runStart));
}

void QtSurface::FillRect(const Rect& rect, COLORREF colour) {
    if (m_painter != nullptr) m_painter->fillRect(ToQRect(rect), ToQColor(colour));
}

void QtSurface::InvertRect(const Rect& rect) {
    if (m_painter == nullptr) return;
    // Difference with white is 255 - channel and keeps alpha opaque, unlike an XOR raster op
    // on a device with an alpha channel.
    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_Difference);
    m_painter->fillRect(ToQRect(rect), Qt::white);
    m_painter->restore();
}

void QtSurface::SetPen(COLORREF colour, int width) {
    m_penColour = colour;
    m_penWidth = width;
}

void QtSurface::MoveTo(int x, int y) {
    m_position = Point{x, y};
}

void QtSurface::LineTo(int x, int y) {
    const Point from = m_position;
    m_position = Point{x, y};
    if (m_painter == nullptr) return;
    const QColor colour = ToQColor(m_penColour);
    const int width = std::max(m_penWidth, 1);
    // A line stops short of its end point. Thin axis-aligned lines (rules, underlines) are
    // filled pixel-exactly; anything else goes through the pen.
    if (width == 1 && from.y == y) {
        if (x != from.x) {
            const int left = x > from.x ? from.x : x + 1;
            m_painter->fillRect(QRect(left, y, std::abs(x - from.x), 1), colour);
        }
        return;
    }
    if (width == 1 && from.x == x) {
        const int top = y > from.y ? from.y : y + 1;
        m_painter->fillRect(QRect(x, top, 1, std::abs(y - from.y)), colour);
        return;
    }
    m_painter->save();
    m_painter->setPen(
        QPen(colour, width, Qt::SolidLine, width == 1 ? Qt::FlatCap : Qt::RoundCap, Qt::RoundJoin));
    m_painter->drawLine(QPoint(from.x, from.y), QPoint(x, y));
    m_painter->restore();
}

void QtSurface::SetClip(const Rect& rect) {
    if (m_painter != nullptr) m_painter->setClipRect(ToQRect(rect), Qt::ReplaceClip);
}

}  // namespace platform
