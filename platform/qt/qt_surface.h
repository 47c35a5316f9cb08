// A drawing surface over a QPainter, or a measuring-only surface with the screen's metrics.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <memory>

#include "platform/surface.h"

class QPainter;
class QPaintDevice;

namespace platform {

class FontWidthCache;

// Text bytes are decoded with the ANSI code page the same way for measuring and drawing, so
// an extent is the width the same bytes take when drawn. A tab byte is measured as one space
// and draws nothing: the editor expands tabs itself. On screens, a font whose advances add up
// is measured through its shared FontWidthCache and drawn at the cached advances.
class QtSurface : public DrawSurface {
public:
    // Draws with the painter (which must outlive the surface); paintRect is the update region's
    // bounds.
    QtSurface(QPainter& painter, const Rect& paintRect);
    // Measures only, with the resolution of `device` at the time of the call; drawing calls do
    // nothing. Keeps no reference to the device.
    explicit QtSurface(const QPaintDevice* device);
    ~QtSurface() override;
    QtSurface(const QtSurface&) = delete;
    QtSurface& operator=(const QtSurface&) = delete;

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

    // The font the selected LogFont became.
    const QFont& Font() const { return m_font; }
    // Whether extents are sums of cached character widths (else whole stretches are measured).
    bool UsesCachedWidths();
    // The bytes as the surface draws them: decoded, tabs as spaces.
    static QString DecodeForDrawing(const char* bytes, int length);
    // A LogFont as a QFont for a device of the given resolution (null: the screen's).
    static QFont FontFromLogFont(const LogFont& logFont, const QPaintDevice* device);

private:
    const QPaintDevice* MetricsDevice() const;
    // The selected font's cache when extents come from it, else null.
    FontWidthCache* CachedWidths();
    void DrawAtCachedAdvances(FontWidthCache& widths, int x, int baseline, const char* bytes,
                              int length);

    QPainter* m_painter = nullptr;
    QImage m_measuringDevice;  // measuring-only surfaces: a 1x1 image with the device's DPI
    Rect m_paintRect;
    QFont m_font;
    bool m_screenText = true;  // the device's text is laid out by the screen's font engine
    std::shared_ptr<FontWidthCache> m_widths;
    COLORREF m_textColour = 0x000000;
    COLORREF m_backColour = 0xFFFFFF;
    bool m_opaque = true;
    COLORREF m_penColour = 0x000000;
    int m_penWidth = 1;
    Point m_position;
};

}  // namespace platform
