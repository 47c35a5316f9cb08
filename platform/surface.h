// Drawing surface: what painting and measuring need from the screen or a printer page.
#pragma once

#include "platform/font.h"
#include "platform/geometry.h"

namespace platform {

// Every call takes all it needs; text is bytes of the process's ANSI code page and is decoded
// by the surface for drawing and measuring the same way, so extents match what is drawn.
class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    virtual void SelectFont(const LogFont& font) = 0;
    virtual TextMetrics GetTextMetrics() = 0;
    // Pixel width of the bytes drawn as one run with the selected font.
    virtual int TextExtent(const char* bytes, int length) = 0;

    virtual void SetTextColour(COLORREF colour) = 0;
    virtual void SetBackColour(COLORREF colour) = 0;
    // Opaque: text output first fills its cell box (extent x font height) with the back colour.
    virtual void SetOpaque(bool opaque) = 0;
    // Draws the bytes with their cell box's top-left corner at (x, y).
    virtual void TextOut(int x, int y, const char* bytes, int length) = 0;

    virtual void FillRect(const Rect& rect, COLORREF colour) = 0;
    // Inverts the colours inside the rectangle (a drag box drawn over the text).
    virtual void InvertRect(const Rect& rect) = 0;
    // Lines with a current position, as a pen of the given colour and width draws them.
    virtual void SetPen(COLORREF colour, int width) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;

    // Limits drawing to the rectangle (intersected with what the surface shows).
    virtual void SetClip(const Rect& rect) = 0;
    // The part of the surface that must be painted (the update region's bounds).
    virtual Rect PaintRect() const = 0;
};

}  // namespace platform
