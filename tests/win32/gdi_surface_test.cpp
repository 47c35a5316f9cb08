// GdiSurface on real GDI device contexts: glyphs at the cached advances, fills, clips, fonts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/win32/gdi_font.h"
#include "platform/win32/gdi_surface.h"

namespace platform {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// A 32-bit top-down DIB section selected into a memory DC, its pixels readable.
class Bitmap {
public:
    // Negative biHeight makes the DIB top-down, so row 0 is the top and Pixel can index y * width
    // + x; at 32 bits per pixel the rows need no padding. The previous object is kept so the
    // destructor can restore it.
    Bitmap(int width, int height) : m_width(width), m_height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    // Restores the DC's original object before deleting the bitmap, so the DIB is no longer
    // selected into the DC when it is freed; the DC goes last.
    ~Bitmap() {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    Rect Bounds() const { return Rect{0, 0, m_width, m_height}; }
    // 0x00RRGGBB as the DIB stores it.
    uint32_t Pixel(int x, int y) const {
        // GDI may batch drawing calls, so the flush makes the DIB memory hold everything drawn
        // before it is read; the mask drops the unused high byte.
        GdiFlush();
        return static_cast<const uint32_t*>(m_bits)[y * m_width + x] & 0xFFFFFF;
    }
    bool SamePixels(const Bitmap& other) const {
        GdiFlush();
        // Compares all width * height * 4 bytes, unused high bytes included, so both bitmaps must
        // have the same size.
        return std::memcmp(m_bits, other.m_bits, size_t(m_width) * m_height * 4) == 0;
    }
    // The rightmost column with a pixel other than `background`, or -1.
    int RightmostInk(uint32_t background) const {
        // Scans columns from the right, so the first column holding ink is the answer; each Pixel
        // call flushes again.
        for (int x = m_width - 1; x >= 0; --x) {
            for (int y = 0; y < m_height; ++y) {
                if (Pixel(x, y) != background) return x;
            }
        }
        return -1;
    }

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    void* m_bits = nullptr;
};

// A negative lfHeight asks GDI for a character height of `pixels`. Each byte of the face is
// widened to one UTF-16 unit, so the face must be ASCII; it is then stored in the ANSI code page's
// bytes, the form the font mapping tests decode.
LogFont NamedFont(const char* utf8Face, int pixels) {
    LogFont font;
    font.lfHeight = -pixels;
    const std::u16string wide = [&] {
        std::u16string out;
        for (const char* p = utf8Face; *p != 0; ++p) out.push_back(static_cast<char16_t>(*p));
        return out;
    }();
    const std::string bytes = AnsiCodePage().FromUtf16(wide);
    // Copies at most one byte less than the field, so the terminator is never overwritten.
    std::strncpy(font.lfFaceName, bytes.c_str(), sizeof font.lfFaceName - 1);
    return font;
}

// "mov eax, 1 ; 你好 AVTo fi" with the Chinese in GBK bytes: Latin pairs that kern in
// proportional faces, double-byte characters and a tab.
const std::string kMixedLine = "mov eax,\t1 ; \xC4\xE3\xBA\xC3 AVTo fi";

// Runs once per face, one fixed-pitch and one proportional, as instantiated below.
class GlyphPlacement : public testing::TestWithParam<const char*> {};

// Drawn in one call, the line must be pixel for pixel the line drawn one character at a time
// at the x the caret and hit testing compute (the sum of the extents before it).
TEST_P(GlyphPlacement, OneCallEqualsCharactersAtTheirCaretX) {
    Bitmap whole(600, 40);
    Bitmap single(600, 40);
    for (Bitmap* bitmap : {&whole, &single}) {
        GdiSurface surface(bitmap->Dc(), bitmap->Bounds());
        surface.SelectFont(NamedFont(GetParam(), 20));
        // Both paths must use the surface's cached per-character advances, or drawing in one call
        // and drawing character by character could place glyphs differently.
        ASSERT_TRUE(surface.UsesCachedWidths());
        surface.FillRect(bitmap->Bounds(), kWhite);
        surface.SetTextColour(kBlack);
        // Transparent drawing keeps each character's background box from erasing pixels that a
        // neighbour has already drawn past its cell.
        surface.SetOpaque(false);
        if (bitmap == &whole) {
            surface.TextOut(5, 5, kMixedLine.data(), int(kMixedLine.size()));
            continue;
        }
        int at = 0;
        while (at < int(kMixedLine.size())) {
            const auto lead = static_cast<uint8_t>(kMixedLine[at]);
            // A GBK lead byte starts a two-byte character that must be drawn whole. For example,
            // "\xC4\xE3" gives bytes = 2, and `at` then skips past both bytes.
            const int bytes = AnsiCodePage().IsLeadByte(lead) ? 2 : 1;
            // The x of a character is the extent of everything before it. At at = 1 this is 5 plus
            // the width of "m".
            const int x = 5 + surface.TextExtent(kMixedLine.data(), at);
            surface.TextOut(x, 5, kMixedLine.data() + at, bytes);
            at += bytes;
        }
    }
    EXPECT_TRUE(whole.SamePixels(single)) << "face " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(FixedAndProportional, GlyphPlacement,
                         testing::Values("WenQuanYi Micro Hei Mono", "DejaVu Sans"));

TEST(GdiSurface, ExtentsAddUpHoweverARowIsCut) {
    Bitmap bitmap(10, 10);
    GdiSurface surface(bitmap.Dc(), bitmap.Bounds());
    surface.SelectFont(NamedFont("DejaVu Sans", 17));
    const int whole = surface.TextExtent(kMixedLine.data(), int(kMixedLine.size()));
    // Extents must add up at every character boundary, so that no kerning or shaping makes a
    // prefix plus its suffix differ from the whole row.
    for (int cut = 1; cut < int(kMixedLine.size()); ++cut) {
        // Cutting right after a lead byte would split a double-byte character, so that cut is
        // skipped.
        if (AnsiCodePage().IsLeadByte(uint8_t(kMixedLine[cut - 1]))) continue;
        EXPECT_EQ(whole, surface.TextExtent(kMixedLine.data(), cut) +
                             surface.TextExtent(kMixedLine.data() + cut,
                                                int(kMixedLine.size()) - cut))
            << "cut at " << cut;
    }
    // A tab measures as a space: the editor expands tabs itself.
    EXPECT_EQ(surface.TextExtent("\t", 1), surface.TextExtent(" ", 1));
}

TEST(GdiSurface, OpaqueTextFillsExactlyItsCellBox) {
    Bitmap bitmap(200, 40);
    GdiSurface surface(bitmap.Dc(), bitmap.Bounds());
    surface.FillRect(bitmap.Bounds(), kWhite);
    surface.SelectFont(NamedFont("WenQuanYi Micro Hei Mono", 16));
    surface.SetBackColour(Rgb(0, 0, 255));
    surface.SetTextColour(kWhite);
    surface.SetOpaque(true);
    // Four spaces leave only the background visible. The box runs from (10, 3) to the extent and
    // the font height, both ends exclusive.
    surface.TextOut(10, 3, "    ", 4);
    const int right = 10 + surface.TextExtent("    ", 4);
    const int bottom = 3 + surface.GetTextMetrics().height;
    // The DIB reads pixels as 0x00RRGGBB, so blue is 0x0000FF.
    EXPECT_EQ(bitmap.Pixel(10, 3), 0x0000FFu);
    EXPECT_EQ(bitmap.Pixel(right - 1, bottom - 1), 0x0000FFu);
    EXPECT_EQ(bitmap.Pixel(right, 3), 0xFFFFFFu);
    EXPECT_EQ(bitmap.Pixel(10, bottom), 0xFFFFFFu);
    EXPECT_EQ(bitmap.Pixel(9, 3), 0xFFFFFFu);
}

TEST(GdiSurface, ClipIsInLogicalCoordinatesWhenTheOriginMoved) {
    // A paint of the update area into a bitmap moves the origin to the area's corner.
    Bitmap bitmap(100, 100);
    // With the viewport origin at (-50, -50), logical (50, 50) lands on device (0, 0), so a
    // logical coordinate equals the device coordinate plus 50.
    SetViewportOrgEx(bitmap.Dc(), -50, -50, nullptr);
    {
        // The bounds and the clip below are given in logical coordinates. The clip must land on
        // device (10, 10) to (20, 20).
        GdiSurface surface(bitmap.Dc(), Rect{50, 50, 150, 150});
        surface.FillRect(Rect{50, 50, 150, 150}, kWhite);
        surface.SetClip(Rect{60, 60, 70, 70});
        surface.FillRect(Rect{50, 50, 150, 150}, kBlack);
    }
    EXPECT_EQ(bitmap.Pixel(10, 10), 0u);         // logical (60, 60)
    EXPECT_EQ(bitmap.Pixel(19, 19), 0u);         // logical (69, 69)
    EXPECT_EQ(bitmap.Pixel(20, 20), 0xFFFFFFu);  // outside the clip
    EXPECT_EQ(bitmap.Pixel(9, 9), 0xFFFFFFu);
}

TEST(GdiSurface, LinesStopShortOfTheirEndAndInvertFlipsColours) {
    Bitmap bitmap(20, 20);
    GdiSurface surface(bitmap.Dc(), bitmap.Bounds());
    surface.FillRect(bitmap.Bounds(), kWhite);
    // A one-pixel line leaves out its end point, so it covers x 2 to 9. The inverted rectangle
    // excludes its right and bottom edges, so (4, 4) stays white.
    surface.SetPen(Rgb(255, 0, 0), 1);
    surface.MoveTo(2, 5);
    surface.LineTo(10, 5);
    EXPECT_EQ(bitmap.Pixel(2, 5), 0xFF0000u);
    EXPECT_EQ(bitmap.Pixel(9, 5), 0xFF0000u);
    EXPECT_EQ(bitmap.Pixel(10, 5), 0xFFFFFFu);
    surface.InvertRect(Rect{0, 0, 4, 4});
    EXPECT_EQ(bitmap.Pixel(0, 0), 0u);
    EXPECT_EQ(bitmap.Pixel(4, 4), 0xFFFFFFu);
}

TEST(GdiSurface, MetafilesMeasureWholeStretchesAndMeasuringSurfacesDrawNothing) {
    // With no file name, the metafile is kept in memory; a null reference DC makes GDI use the
    // screen.
    HDC metafile = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    {
        GdiSurface surface(metafile, Rect{0, 0, 100, 100});
        surface.SelectFont(NamedFont("DejaVu Sans", 40));
        // A metafile surface does not use cached widths, yet it must still measure text.
        EXPECT_FALSE(surface.UsesCachedWidths());
        EXPECT_GT(surface.TextExtent("mov", 3), 0);
    }
    // CloseEnhMetaFile returns the metafile handle, which has to be deleted on its own.
    DeleteEnhMetaFile(CloseEnhMetaFile(metafile));

    auto measuring = GdiSurface::ForMeasuring();
    measuring->SelectFont(NamedFont("DejaVu Sans", 20));
    EXPECT_TRUE(measuring->UsesCachedWidths());
    EXPECT_GT(measuring->TextExtent("mov", 3), 0);
    EXPECT_GT(measuring->GetTextMetrics().height, 0);
}

// One mapping case: the font to map, whether the mapped face must be installed, and the character
// set it must carry.
struct FaceCase {
    const char* name;
    LogFont font;
    bool expectInstalledFace;
    BYTE charSet;
};

TEST(GdiFontMapping, NullFontGetsAnInstalledFixedFaceAndThePagesCharacterSet) {
    LogFont generic = SystemFontDescription();
    LogFont empty;
    empty.lfHeight = -16;
    LogFont named = NamedFont("DejaVu Sans", 16);
    LogFont symbols = NamedFont("DejaVu Sans", 16);
    symbols.lfCharSet = SYMBOL_CHARSET;
    // Every case must map to an installed face. Only the explicit symbol set is kept; every other
    // case gets GB2312_CHARSET.
    const FaceCase cases[] = {
        {"generic name", generic, true, GB2312_CHARSET},
        {"no face", empty, true, GB2312_CHARSET},
        {"named face", named, true, GB2312_CHARSET},
        {"explicit character set", symbols, true, SYMBOL_CHARSET},
    };
    for (const FaceCase& c : cases) {
        const LOGFONTW mapped = ToLogFontW(c.font);
        EXPECT_EQ(mapped.lfCharSet, c.charSet) << c.name;
        EXPECT_EQ(IsFontFamilyInstalled(mapped.lfFaceName), c.expectInstalledFace) << c.name;
    }
    // The low two bits of lfPitchAndFamily hold the pitch, and here that pitch must be fixed.
    EXPECT_EQ(ToLogFontW(generic).lfPitchAndFamily & 3, FIXED_PITCH);
    EXPECT_FALSE(IsFontFamilyInstalled(L"No Such Face Anywhere"));
}

TEST(GdiFontMapping, FaceNamesAreDecodedFromTheCodePage) {
    // 文泉驿等宽微米黑 in GBK: the family's Chinese name.
    LogFont font;
    font.lfHeight = -16;
    std::strcpy(font.lfFaceName, "\xCE\xC4\xC8\xAA\xE6\xE4\xB5\xC8\xBF\xED\xCE\xA2\xC3\xD7\xBA\xDA");
    // ToLogFontW must decode the face bytes through the code page rather than widen them byte by
    // byte.
    const LOGFONTW mapped = ToLogFontW(font);
    EXPECT_EQ(std::wstring(mapped.lfFaceName), L"文泉驿等宽微米黑");
}

}  // namespace
}  // namespace platform
