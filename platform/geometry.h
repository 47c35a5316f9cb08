// Points, rectangles (right and bottom edges excluded) and colours in device pixels.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

using COLORREF = uint32_t;  // 0x00BBGGRR
// Only the low byte of each component is kept: Rgb(255, 0, 0) is 0x000000FF, Rgb(0, 0, 255) is
// 0x00FF0000, and 256 becomes 0.
constexpr COLORREF Rgb(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle that excludes its right and bottom edges.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // A zero or negative width or height counts as empty; for example {0, 0, 5, 0} is empty.
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const {
        // With the far edges excluded, {0, 0, 10, 10} contains (9, 9) but not (10, 0).
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    Rect Intersect(const Rect& o) const {
        // Disjoint rectangles give an inverted result, which IsEmpty reports as empty: {0,0,5,5}
        // and {10,10,20,20} give {10,10,5,5}.
        return Rect{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                    std::min(bottom, o.bottom)};
    }
    Rect Union(const Rect& o) const {
        // Empty operands are skipped, so an empty rectangle at the origin does not stretch the
        // union towards (0, 0).
        if (IsEmpty()) return o;
        if (o.IsEmpty()) return *this;
        return Rect{std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                    std::max(bottom, o.bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
