// GdiSurface: DrawSurface calls as GDI calls on a device context.
#include "platform/win32/gdi_surface.h"

#include <vector>

#include "platform/code_page.h"
#include "platform/win32/gdi_font.h"
#include "platform/win32/gdi_font_width_cache.h"

namespace platform {

namespace {

RECT ToRECT(const Rect& rect) {
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

// Fills with the DC's background colour: the classic fast fill, no brush to make.
void FillOpaque(HDC dc, const RECT& rect, COLORREF colour) {
    ::SetBkColor(dc, colour);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

}  // namespace

// Owns a measuring surface's memory DC. The surface keeps this object as a member, so the DC is
// deleted only after the destructor body has restored the DC's state.
struct GdiSurface::MeasuringDc {
    HDC dc = CreateCompatibleDC(nullptr);
    ~MeasuringDc() { DeleteDC(dc); }
};

GdiSurface::GdiSurface(HDC dc, const Rect& paintRect)
    : m_dc(dc), m_screenText(LaysOutLikeScreen(dc)), m_paintRect(paintRect) {
    // Saving the state first lets the destructor undo, in one RestoreDC, the background mode,
    // alignment, font, pen and clip this surface sets.
    m_savedState = ::SaveDC(m_dc);
    ::SetBkMode(m_dc, TRANSPARENT);
    ::SetTextAlign(m_dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    // Every surface starts with the system font, so text calls work before any SelectFont.
    SelectFont(SystemFontDescription());
}

// The delegated constructor reads measuring->dc while `measuring` still owns it; only afterwards
// is it moved in. m_draws false turns every drawing call into nothing while measuring works.
GdiSurface::GdiSurface(std::unique_ptr<MeasuringDc> measuring)
    : GdiSurface(measuring->dc, Rect{}) {
    m_measuring = std::move(measuring);
    m_draws = false;
}

// A memory DC compatible with the screen passes each LaysOutLikeScreen test, so measuring uses the
// same cached widths as painting on screen.
std::unique_ptr<GdiSurface> GdiSurface::ForMeasuring() {
    return std::unique_ptr<GdiSurface>(new GdiSurface(std::make_unique<MeasuringDc>()));
}

GdiSurface::~GdiSurface() {
    // Deselects our font and pen before they may be deleted.
    if (m_savedState != 0) ::RestoreDC(m_dc, m_savedState);
    if (m_pen != nullptr) ::DeleteObject(m_pen);
}

// Screens and bitmaps compatible with them; printers and metafiles lay text out at their own
// resolution and keep measuring whole stretches.
bool GdiSurface::LaysOutLikeScreen(HDC dc) {
    const DWORD type = ::GetObjectType(dc);
    if (type != OBJ_DC && type != OBJ_MEMDC) return false;
    if (::GetDeviceCaps(dc, TECHNOLOGY) != DT_RASDISPLAY) return false;
    HDC screen = ::GetDC(nullptr);
    // A display DC is still refused when its vertical DPI differs from the screen's, since the
    // cached widths are measured at the screen's resolution.
    const bool sameResolution =
        ::GetDeviceCaps(dc, LOGPIXELSY) == ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return sameResolution;
}

HFONT GdiSurface::Font() const {
    return m_font != nullptr ? m_font->Handle() : nullptr;
}

// Decodes in two passes, measuring then converting, and trims to the units written. Tabs become
// spaces, matching the width cache, which also measures a tab as a space.
std::wstring GdiSurface::DecodeForDrawing(const char* bytes, int length) {
    if (bytes == nullptr || length <= 0) return std::wstring();
    const CodePage& page = AnsiCodePage();
    const int units = page.ToUtf16(bytes, length, nullptr, 0);
    std::wstring text(static_cast<size_t>(units), L'\0');
    text.resize(static_cast<size_t>(
        page.ToUtf16(bytes, length, reinterpret_cast<char16_t*>(text.data()), units)));
    for (wchar_t& unit : text) {
        if (unit == L'\t') unit = L' ';
    }
    return text;
}

void GdiSurface::SelectFont(const LogFont& font) {
    // Holding the shared_ptr keeps the HFONT alive while it is selected. Only screen-like surfaces
    // take the width cache; elsewhere m_widths is null and GDI measures each stretch.
    m_font = GdiFont::For(font);
    ::SelectObject(m_dc, m_font->Handle());
    m_widths = m_screenText ? &m_font->ScreenWidths() : nullptr;
}

TextMetrics GdiSurface::GetTextMetrics() {
    // Reads the metrics of the font last selected into the DC.
    TEXTMETRICW tm{};
    ::GetTextMetricsW(m_dc, &tm);
    TextMetrics m;
    m.height = tm.tmHeight;
    m.ascent = tm.tmAscent;
    m.descent = tm.tmDescent;
    m.internalLeading = tm.tmInternalLeading;
    m.aveCharWidth = tm.tmAveCharWidth;
    m.maxCharWidth = tm.tmMaxCharWidth;
    return m;
}

int GdiSurface::TextExtent(const char* bytes, int length) {
    if (bytes == nullptr || length <= 0) return 0;
    // With a cache the extent is the sum of cached advances, exactly what DrawAtCachedAdvances
    // places; otherwise GDI measures the decoded stretch.
    if (m_widths != nullptr) return m_widths->Extent(bytes, length);
    const std::wstring text = DecodeForDrawing(bytes, length);
    SIZE size{};
    ::GetTextExtentPoint32W(m_dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void GdiSurface::TextOut(int x, int y, const char* bytes, int length) {
    if (!m_draws || bytes == nullptr || length <= 0) return;
    RECT box{};
    const RECT* opaque = nullptr;
    // The opaque box spans the text's extent and the font's full height: x 10, extent 42 and
    // height 16 fill 10..52 by y..y+16.
    if (m_opaque) {
        box = RECT{x, y, x + TextExtent(bytes, length), y + GetTextMetrics().height};
        opaque = &box;
    }
    ::SetTextColor(m_dc, m_textColour);
    if (m_widths != nullptr) {
        DrawAtCachedAdvances(x, y, bytes, length, opaque);
        return;
    }
    const std::wstring text = DecodeForDrawing(bytes, length);
    if (opaque != nullptr) ::SetBkColor(m_dc, m_backColour);
    ::ExtTextOutW(m_dc, x, y, opaque != nullptr ? ETO_OPAQUE : 0, opaque, text.data(),
                  static_cast<UINT>(text.size()), nullptr);
}

// The caret, hit testing and wrapping place every character at the sum of the cached advances
// before it; ExtTextOutW is given exactly those advances, one per UTF-16 unit, so no glyph
// drifts whatever the font's own layout would do.
void GdiSurface::DrawAtCachedAdvances(int x, int y, const char* bytes, int length,
                                      const RECT* opaque) {
    const CodePage& page = AnsiCodePage();
    std::vector<wchar_t> units;
    std::vector<INT> advances;
    units.reserve(static_cast<size_t>(length));
    advances.reserve(static_cast<size_t>(length));
    // Each character's cached advance goes on its first UTF-16 unit and zero on any further unit,
    // so a character decoding to two units still moves the pen by its width once.
    for (int at = 0; at < length;) {
        const GdiFontWidthCache::Character character = m_widths->At(bytes, at, length);
        char16_t decoded[2];
        // At has already decided whether a lead byte and its trail form one character, so
        // character.bytes is 1 or 2 here.
        const int count = page.ToUtf16(bytes + at, character.bytes, decoded, 2);
        for (int i = 0; i < count; ++i) {
            units.push_back(decoded[i] == u'\t' ? L' ' : static_cast<wchar_t>(decoded[i]));
            advances.push_back(i == 0 ? character.width : 0);
        }
        at += character.bytes;
    }
    if (opaque != nullptr) ::SetBkColor(m_dc, m_backColour);
    ::ExtTextOutW(m_dc, x, y, opaque != nullptr ? ETO_OPAQUE : 0, opaque, units.data(),
                  static_cast<UINT>(units.size()), advances.data());
}

void GdiSurface::FillRect(const Rect& rect, COLORREF colour) {
    if (!m_draws || rect.IsEmpty()) return;
    // FillOpaque leaves the background colour at `colour`; TextOut sets m_backColour again before
    // each opaque draw.
    FillOpaque(m_dc, ToRECT(rect), colour);
}

void GdiSurface::InvertRect(const Rect& rect) {
    if (!m_draws || rect.IsEmpty()) return;
    const RECT r = ToRECT(rect);
    ::InvertRect(m_dc, &r);
}

void GdiSurface::SetPen(COLORREF colour, int width) {
    // Reuses the current pen when nothing changed. Otherwise the new pen is selected before the
    // old one is deleted.
    if (m_pen != nullptr && colour == m_penColour && width == m_penWidth) return;
    m_penColour = colour;
    m_penWidth = width;
    // A width of 0 or less draws one pixel wide, while the asked width is kept for the comparison
    // above.
    HPEN pen = ::CreatePen(PS_SOLID, std::max(width, 1), colour);
    ::SelectObject(m_dc, pen);
    if (m_pen != nullptr) ::DeleteObject(m_pen);
    m_pen = pen;
}

void GdiSurface::MoveTo(int x, int y) {
    // m_position mirrors the DC's current position, on drawing and measuring surfaces alike.
    m_position = Point{x, y};
    ::MoveToEx(m_dc, x, y, nullptr);
}

void GdiSurface::LineTo(int x, int y) {
    // The first LineTo makes and selects a pen from the stored colour and width.
    if (m_pen == nullptr) SetPen(m_penColour, m_penWidth);
    m_position = Point{x, y};
    // A non-drawing surface still moves the current position, so later calls start where a drawn
    // line would have ended.
    if (m_draws) {
        ::LineTo(m_dc, x, y);
    } else {
        ::MoveToEx(m_dc, x, y, nullptr);
    }
}

// Clip regions are in device units; the rectangle is in the DC's logical coordinates (a paint
// into a bitmap of the update area moves the origin).
void GdiSurface::SetClip(const Rect& rect) {
    // With a viewport origin of -100, a logical left of 120 becomes device left 20.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::LPtoDP(m_dc, corners, 2);
    HRGN region = ::CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    ::SelectClipRgn(m_dc, region);
    ::DeleteObject(region);
}

}  // namespace platform
