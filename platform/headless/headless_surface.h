// A drawing surface with fixed font metrics that records every call, for exact drawing tests.
#pragma once

#include <string>
#include <vector>

#include "platform/surface.h"

namespace platform {

// Whatever font is selected, a single-byte character (tab included) is 8 px wide, a
// double-byte character (a lead byte and the byte after it) 16 px, a lead byte that ends the
// run 8 px; cells are 16 px high. Nothing is rasterised: tests read the recorded calls.
class HeadlessSurface : public DrawSurface {
public:
    static constexpr int kCharWidth = 8;
    static constexpr int kDoubleCharWidth = 16;
    static constexpr int kHeight = 16;
    static constexpr int kAscent = 13;

    struct Call {
        enum class Kind {
            SelectFont,
            SetTextColour,
            SetBackColour,
            SetOpaque,
            TextOut,
            FillRect,
            InvertRect,
            SetPen,
            MoveTo,
            LineTo,
            SetClip,
        };
        Kind kind = Kind::SelectFont;
        // TextOut: the cell box; FillRect, InvertRect, SetClip: the rectangle.
        Rect rect;
        // TextOut: the cell box's top-left; MoveTo and LineTo: the target point.
        int x = 0;
        int y = 0;
        // LineTo: the current position the line starts from.
        Point from;
        std::string bytes;  // TextOut
        // The state in effect when the call was made (after it, for the setters).
        COLORREF textColour = 0;
        COLORREF backColour = 0xFFFFFF;
        bool opaque = true;
        COLORREF penColour = 0;
        int penWidth = 1;
        COLORREF fillColour = 0;  // FillRect
        LogFont font;
    };

    // paintRect: what PaintRect() answers (the update region's bounds).
    explicit HeadlessSurface(const Rect& paintRect = Rect{});

    void SelectFont(const LogFont& font) override;
    TextMetrics GetTextMetrics() override;
    int TextExtent(const char* bytes, int length) override;
    void SetTextColour(COLORREF colour) override;
    void SetBackColour(COLORREF colour) override;
    void SetOpaque(bool opaque) override;
    void TextOut(int x, int y, const char* bytes, int length) override;
    void FillRect(const Rect& rect, COLORREF colour) override;
    void InvertRect(const Rect& rect) override;
    void SetPen(COLORREF colour, int width) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetClip(const Rect& rect) override;
    Rect PaintRect() const override { return m_paintRect; }

    // The width TextExtent gives, without a surface (what tests compute expectations with).
    static int ExtentOf(const std::string& bytes);

    const std::vector<Call>& Calls() const { return m_calls; }
    // The recorded calls of one kind, in call order.
    std::vector<Call> CallsOf(Call::Kind kind) const;
    // TextOut calls in drawing order.
    std::vector<Call> TextRuns() const { return CallsOf(Call::Kind::TextOut); }
    // The bytes of every TextOut, concatenated in drawing order.
    std::string DrawnText() const;
    const LogFont& CurrentFont() const { return m_state.font; }
    Point CurrentPosition() const { return m_position; }
    // Forgets the recorded calls; the current state (colours, font, pen) stays.
    void Clear() { m_calls.clear(); }

private:
    Call& Record(Call::Kind kind);

    Rect m_paintRect;
    Call m_state;  // current colours, pen and font; black on white, opaque, as a fresh DC
    Point m_position;
    std::vector<Call> m_calls;
};

}  // namespace platform
