// A drawing surface over a GDI device context: the screen, a memory bitmap or a printer.
#pragma once

#include <memory>
#include <string>

#include "platform/surface.h"
#include "platform/win32/windows_api.h"

namespace platform {

class GdiFont;
class GdiFontWidthCache;

// Text bytes are decoded with the ANSI code page the same way for measuring and drawing. A tab
// byte is measured as one space and draws nothing: the editor expands tabs itself. On screens
// and memory bitmaps, each distinct character is measured once into the font's shared width
// cache and glyphs are drawn with ExtTextOutW at those cached advances, so every glyph lands
// where the caret and hit testing put it. Printers and metafiles measure whole stretches.
class GdiSurface : public DrawSurface {
public:
    // Draws on `dc`, which the caller owns and which must outlive the surface; paintRect is the
    // update region's bounds. The DC's selected objects are restored when the surface goes.
    GdiSurface(HDC dc, const Rect& paintRect);
    // Measures only, with the screen's metrics; drawing calls do nothing.
    static std::unique_ptr<GdiSurface> ForMeasuring();
    ~GdiSurface() override;
    GdiSurface(const GdiSurface&) = delete;
    GdiSurface& operator=(const GdiSurface&) = delete;

    void SelectFont(const LogFont& font) override;
    TextMetrics GetTextMetrics() override;
    int TextExtent(const char* bytes, int length) override;
    void SetTextColour(COLORREF colour) override { m_textColour = colour; }
    void SetBackColour(COLORREF colour) override { m_backColour = colour; }
    void SetOpaque(bool opaque) override { m_opaque = opaque; }
    void TextOut(int x, int y, const char* bytes, int length) override;
    void FillRect(const Rect& rect, COLORREF colour) override;
    void InvertRect(const Rect& rect) override;
    void SetPen(COLORREF colour, int width) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetClip(const Rect& rect) override;
    Rect PaintRect() const override { return m_paintRect; }

    HDC Dc() const { return m_dc; }
    // The GDI font the selected LogFont became.
    HFONT Font() const;
    // Whether extents are sums of cached character widths (else whole stretches are measured).
    bool UsesCachedWidths() const { return m_widths != nullptr; }
    // The bytes as the surface draws them: decoded, tabs as spaces.
    static std::wstring DecodeForDrawing(const char* bytes, int length);

private:
    struct MeasuringDc;
    explicit GdiSurface(std::unique_ptr<MeasuringDc> measuring);
    static bool LaysOutLikeScreen(HDC dc);
    // Draws each character at its cached advance.
    void DrawAtCachedAdvances(int x, int y, const char* bytes, int length, const RECT* opaque);

    std::unique_ptr<MeasuringDc> m_measuring;  // set for measuring-only surfaces
    HDC m_dc = nullptr;
    bool m_draws = true;
    bool m_screenText = true;  // the DC lays text out as the screen does (not a printer)
    Rect m_paintRect;
    int m_savedState = 0;
    std::shared_ptr<GdiFont> m_font;
    GdiFontWidthCache* m_widths = nullptr;  // the font's cache on screens, else null
    COLORREF m_textColour = 0x000000;
    COLORREF m_backColour = 0xFFFFFF;
    bool m_opaque = true;
    COLORREF m_penColour = 0x000000;
    int m_penWidth = 1;
    HPEN m_pen = nullptr;
    Point m_position;
};

}  // namespace platform
