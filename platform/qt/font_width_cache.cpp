// FontWidthCache: per-character advances, measured lazily, shared per font and resolution.
#include "platform/qt/font_width_cache.h"

#include <QPaintDevice>
#include <QString>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/code_page.h"

namespace platform {

namespace {

// Latin letters that kern or join in many faces, punctuation, digits and Chinese text.
constexpr char16_t kSample[] =
    u"AV To Wa Ty fi ffl LT rn, \"quote\" (x){y}[z] 0123 mov eax; "
    u"中文汉字，标点。“引号”：计算两个数之和！";

// Advances are multiples of 1/64 pixel: closer than this is the same advance.
constexpr qreal kAdvanceTolerance = 1.0 / 128;

QString DecodeOneCharacter(const CodePage& page, const char* bytes, int length) {
    char16_t units[2];
    const int count = page.ToUtf16(bytes, length, units, 2);
    QString text = QString::fromUtf16(units, count);
    text.replace(QChar(u'\t'), QChar(u' '));
    return text;
}

// Whether the font draws the sample exactly as wide as its characters measured one by one.
// Compared before rounding: the cache rounds each advance on purpose and draws at the rounded
// positions, so only shaping between neighbours (kerning, ligatures) makes a font unfit.
bool SampleAdvancesAdd(const QFontMetricsF& metrics) {
    const QString sample = QString::fromUtf16(kSample);
    qreal sum = 0;
    for (const QChar ch : sample) sum += metrics.horizontalAdvance(QString(ch));
    return std::abs(sum - metrics.horizontalAdvance(sample)) < kAdvanceTolerance;
}

struct CacheKey {
    QString font;
    int dpiX;
    int dpiY;
    const CodePage* page;
    int codePage;
    bool operator<(const CacheKey& other) const {
        return std::tie(font, dpiX, dpiY, page, codePage) <
               std::tie(other.font, other.dpiX, other.dpiY, other.page, other.codePage);
    }
};

}  // namespace

// Printers lay text out with their own metrics and keep measuring whole stretches.
bool FontWidthCache::LaysOutLikeScreen(const QPaintDevice* device) {
    if (device == nullptr) return true;
    const int type = device->devType();
    return type == QInternal::Widget || type == QInternal::Image || type == QInternal::Pixmap;
}

std::shared_ptr<FontWidthCache> FontWidthCache::For(const QFont& font, const QPaintDevice* device) {
    if (!LaysOutLikeScreen(device)) return nullptr;
    const CodePage& page = AnsiCodePage();
    const QFont bound = device != nullptr ? QFont(font, device) : font;
    const CacheKey key{bound.key(), device != nullptr ? device->logicalDpiX() : 0,
                       device != nullptr ? device->logicalDpiY() : 0, &page, page.Number()};
    // Caches live while a surface holds them (a view's measuring surface holds its font's);
    // entries of caches nobody holds are dropped when another is added.
    static std::mutex mutex;
    static std::map<CacheKey, std::weak_ptr<FontWidthCache>> caches;
    const std::lock_guard<std::mutex> lock(mutex);
    if (auto found = caches.find(key); found != caches.end()) {
        if (auto cache = found->second.lock()) return cache;
    }
    std::erase_if(caches, [](const auto& entry) { return entry.second.expired(); });
    auto cache = std::make_shared<FontWidthCache>(font, device, page);
    caches[key] = cache;
    return cache;
}

FontWidthCache::FontWidthCache(const QFont& font, const QPaintDevice* device, const CodePage& page)
    : m_page(page),
      m_font(device != nullptr ? QFont(font, device) : font),
      m_metrics(m_font),
      m_pairs(size_t{1} << 16, kUnmeasured) {
    m_advancesAdd = SampleAdvancesAdd(m_metrics);
    for (int byte = 0; byte < 256; ++byte) {
        const char single = static_cast<char>(byte);
        m_single[byte] = MeasureEntry(&single, 1);
    }
}

int16_t FontWidthCache::MeasureEntry(const char* bytes, int length) const {
    const qreal advance = m_metrics.horizontalAdvance(DecodeOneCharacter(m_page, bytes, length));
    const long width = std::lround(advance);
    const bool whole = std::abs(advance - static_cast<qreal>(width)) < kAdvanceTolerance;
    return static_cast<int16_t>(2 * width + (whole ? 0 : 1));
}

int16_t FontWidthCache::PairEntry(uint8_t lead, uint8_t trail) {
    int16_t& entry = m_pairs[static_cast<size_t>(lead) << 8 | trail];
    if (entry == kUnmeasured) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        // A valid pair decodes to one unit; otherwise the lead byte stands alone.
        entry = m_page.ToUtf16(pair, 2, nullptr, 0) == 1 ? MeasureEntry(pair, 2) : kNotAPair;
    }
    return entry;
}

FontWidthCache::Character FontWidthCache::At(const char* bytes, int at, int length) {
    const auto byte = static_cast<uint8_t>(bytes[at]);
    if (m_page.IsLeadByte(byte) && at + 1 < length) {
        const int16_t entry = PairEntry(byte, static_cast<uint8_t>(bytes[at + 1]));
        if (entry != kNotAPair) return FromEntry(2, entry);
    }
    return FromEntry(1, m_single[byte]);
}

int FontWidthCache::Extent(const char* bytes, int length) {
    int width = 0;
    for (int at = 0; at < length;) {
        const auto byte = static_cast<uint8_t>(bytes[at]);
        if (m_page.IsLeadByte(byte) && at + 1 < length) {
            const int16_t entry = PairEntry(byte, static_cast<uint8_t>(bytes[at + 1]));
            if (entry != kNotAPair) {
                width += entry >> 1;
                at += 2;
                continue;
            }
        }
        width += m_single[byte] >> 1;
        ++at;
    }
    return width;
}

}  // namespace platform
