// Widths of code-page characters in one GDI font on the screen, each measured once.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/win32/windows_api.h"

namespace platform {

class CodePage;

// Measuring every stretch through GDI is what makes wrapping a large document slow; a
// character's advance does not change, so each distinct character is measured once and extents
// become sums. Glyphs are drawn at these sums (ExtTextOutW with one advance per glyph), so
// wrapping, painting, the caret and hit testing agree to the pixel whatever a font does.
//
// A cache belongs to the GUI thread, like the fonts it measures.
class GdiFontWidthCache {
public:
    // One character of the text: its bytes and its advance in pixels.
    struct Character {
        int bytes;
        int width;
    };

    // Measures with `font` in a screen-compatible memory DC of its own.
    GdiFontWidthCache(HFONT font, const CodePage& page);
    ~GdiFontWidthCache();
    GdiFontWidthCache(const GdiFontWidthCache&) = delete;
    GdiFontWidthCache& operator=(const GdiFontWidthCache&) = delete;

    // The code page the cache decodes with; a surface must not use it under another page.
    const CodePage* Page() const { return &m_page; }
    // The character starting at byte `at` of `bytes` (length > at).
    Character At(const char* bytes, int at, int length);
    // The sum of the advances of the bytes' characters; a tab is measured as a space.
    int Extent(const char* bytes, int length);

private:
    static constexpr int32_t kUnmeasured = -1;
    static constexpr int32_t kNotAPair = -2;  // the lead byte stands alone before this byte

    int32_t Measure(const char* bytes, int length);
    int32_t SingleWidth(uint8_t byte);
    int32_t PairWidth(uint8_t lead, uint8_t trail);

    const CodePage& m_page;
    HDC m_dc = nullptr;
    HGDIOBJ m_previousFont = nullptr;
    std::array<int32_t, 256> m_single{};
    std::vector<int32_t> m_pairs;  // (lead << 8 | trail), filled as characters appear
};

}  // namespace platform
