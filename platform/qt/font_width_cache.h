// Widths of code-page characters in one font at one resolution, each measured once.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QPaintDevice;

namespace platform {

class CodePage;

// Measuring through the font for every stretch of text is what makes wrapping a large document
// slow; a character's advance does not change, so each distinct character is measured once and
// extents become sums of whole pixels. Sums of whole pixels also add up the same however a row
// is cut into stretches, which keeps wrapping, painting and the caret in agreement.
//
// A cache belongs to the GUI thread, like the fonts it measures.
class FontWidthCache {
public:
    // One character of the text: its bytes and its advance in whole pixels. `exact` tells that
    // the font's own (possibly fractional) advance is that whole number, so a glyph drawn after
    // it by the font lands where the cached widths put it.
    struct Character {
        int bytes;
        int width;
        bool exact;
    };

    // The cache shared by every surface that uses `font` at the resolution of `device` with the
    // process's current code page; null for devices whose text is not laid out by the screen's
    // font engine (printers), which keep measuring whole stretches.
    static std::shared_ptr<FontWidthCache> For(const QFont& font, const QPaintDevice* device);
    // Whether text on the device is laid out by the screen's font engine (null: the screen).
    static bool LaysOutLikeScreen(const QPaintDevice* device);

    FontWidthCache(const QFont& font, const QPaintDevice* device, const CodePage& page);
    FontWidthCache(const FontWidthCache&) = delete;
    FontWidthCache& operator=(const FontWidthCache&) = delete;

    // Whether the font's advances simply add up (checked on a sample of mixed text at
    // creation): false for fonts that kern or form ligatures, whose stretches must be measured
    // whole.
    bool AdvancesAdd() const { return m_advancesAdd; }
    // The code page the cache decodes with; a surface must not use it under another page.
    const CodePage* Page() const { return &m_page; }

    // The character starting at byte `at` of `bytes` (length > at).
    Character At(const char* bytes, int at, int length);
    // The sum of the advances of the bytes' characters; a tab is measured as a space.
    int Extent(const char* bytes, int length);

private:
    // A table entry: twice the width, plus one when the advance is not a whole number.
    static constexpr int16_t kUnmeasured = -1;
    static constexpr int16_t kNotAPair = -2;  // the lead byte stands alone before this byte

    int16_t MeasureEntry(const char* bytes, int length) const;
    int16_t PairEntry(uint8_t lead, uint8_t trail);
    static Character FromEntry(int bytes, int16_t entry) {
        return Character{bytes, entry >> 1, (entry & 1) == 0};
    }

    const CodePage& m_page;
    QFont m_font;
    QFontMetricsF m_metrics;
    bool m_advancesAdd = false;
    std::array<int16_t, 256> m_single{};
    std::vector<int16_t> m_pairs;  // (lead << 8 | trail), filled as characters appear
};

}  // namespace platform
