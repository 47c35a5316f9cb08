// GdiFontWidthCache: per-character advances measured lazily with GetTextExtentPoint32W.
#include "platform/win32/gdi_font_width_cache.h"

#include "platform/code_page.h"

namespace platform {

GdiFontWidthCache::GdiFontWidthCache(HFONT font, const CodePage& page)
    : m_page(page), m_pairs(size_t{1} << 16, kUnmeasured) {
    m_dc = CreateCompatibleDC(nullptr);
    m_previousFont = SelectObject(m_dc, font);
    m_single.fill(kUnmeasured);
}

GdiFontWidthCache::~GdiFontWidthCache() {
    SelectObject(m_dc, m_previousFont);
    DeleteDC(m_dc);
}

// The advance of one character as the font lays it out alone (font linking included, which
// GetCharWidth32W would not see). A tab is measured as a space.
int32_t GdiFontWidthCache::Measure(const char* bytes, int length) {
    wchar_t units[2];
    int count = m_page.ToUtf16(bytes, length, reinterpret_cast<char16_t*>(units), 2);
    if (count <= 0) return 0;
    if (units[0] == L'\t') units[0] = L' ';
    SIZE size{};
    GetTextExtentPoint32W(m_dc, units, count, &size);
    return size.cx;
}

int32_t GdiFontWidthCache::SingleWidth(uint8_t byte) {
    int32_t& entry = m_single[byte];
    if (entry == kUnmeasured) {
        const char single = static_cast<char>(byte);
        entry = Measure(&single, 1);
    }
    return entry;
}

int32_t GdiFontWidthCache::PairWidth(uint8_t lead, uint8_t trail) {
    int32_t& entry = m_pairs[static_cast<size_t>(lead) << 8 | trail];
    if (entry == kUnmeasured) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        // A valid pair decodes to one unit; otherwise the lead byte stands alone.
        entry = m_page.ToUtf16(pair, 2, nullptr, 0) == 1 ? Measure(pair, 2) : kNotAPair;
    }
    return entry;
}

GdiFontWidthCache::Character GdiFontWidthCache::At(const char* bytes, int at, int length) {
    const auto byte = static_cast<uint8_t>(bytes[at]);
    if (m_page.IsLeadByte(byte) && at + 1 < length) {
        const int32_t width = PairWidth(byte, static_cast<uint8_t>(bytes[at + 1]));
        if (width != kNotAPair) return Character{2, width};
    }
    return Character{1, SingleWidth(byte)};
}

int GdiFontWidthCache::Extent(const char* bytes, int length) {
    int width = 0;
    for (int at = 0; at < length;) {
        const Character character = At(bytes, at, length);
        width += character.width;
        at += character.bytes;
    }
    return width;
}

}  // namespace platform
