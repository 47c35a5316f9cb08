// HeadlessSurface: fixed metrics and a log of calls.
#include "platform/headless/headless_surface.h"

#include "platform/code_page.h"

namespace platform {

HeadlessSurface::HeadlessSurface(const Rect& paintRect) : m_paintRect(paintRect) {
    // Before any SelectFont, CurrentFont reports the system font.
    m_state.font = SystemFontDescription();
}

// The whole current state is copied into the call, so each record carries the colours, pen and
// font in effect. The setters update m_state first, so their record shows the new value. The
// returned reference lasts only until the next Record, because push_back may reallocate.
HeadlessSurface::Call& HeadlessSurface::Record(Call::Kind kind) {
    Call call = m_state;
    call.kind = kind;
    m_calls.push_back(std::move(call));
    return m_calls.back();
}

int HeadlessSurface::ExtentOf(const std::string& bytes) {
    const CodePage& page = AnsiCodePage();
    int width = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A lead byte followed by another byte counts 16 and consumes both bytes; a lead byte in
        // last place counts 8. For example, "ab" is 16, and a lead byte, its trail byte and "a"
        // together are 24.
        if (page.IsLeadByte(static_cast<uint8_t>(bytes[i])) && i + 1 < bytes.size()) {
            width += kDoubleCharWidth;
            ++i;
        } else {
            width += kCharWidth;
        }
    }
    return width;
}

void HeadlessSurface::SelectFont(const LogFont& font) {
    m_state.font = font;
    Record(Call::Kind::SelectFont);
}

TextMetrics HeadlessSurface::GetTextMetrics() {
    TextMetrics m;
    m.height = kHeight;
    m.ascent = kAscent;
    // With height 16 and ascent 13, descent is 3.
    m.descent = kHeight - kAscent;
    m.internalLeading = 0;
    m.aveCharWidth = kCharWidth;
    m.maxCharWidth = kDoubleCharWidth;
    return m;
}

int HeadlessSurface::TextExtent(const char* bytes, int length) {
    if (bytes == nullptr || length <= 0) return 0;
    return ExtentOf(std::string(bytes, static_cast<size_t>(length)));
}

void HeadlessSurface::SetTextColour(COLORREF colour) {
    m_state.textColour = colour;
    Record(Call::Kind::SetTextColour);
}

void HeadlessSurface::SetBackColour(COLORREF colour) {
    m_state.backColour = colour;
    Record(Call::Kind::SetBackColour);
}

void HeadlessSurface::SetOpaque(bool opaque) {
    m_state.opaque = opaque;
    Record(Call::Kind::SetOpaque);
}

void HeadlessSurface::TextOut(int x, int y, const char* bytes, int length) {
    Call& call = Record(Call::Kind::TextOut);
    // For null or non-positive lengths the call is still recorded, with empty bytes and a
    // zero-width box.
    if (bytes != nullptr && length > 0) call.bytes.assign(bytes, static_cast<size_t>(length));
    call.x = x;
    call.y = y;
    // For TextOut(10, 20, "abc", 3) the box is {10, 20, 34, 36}.
    call.rect = Rect{x, y, x + ExtentOf(call.bytes), y + kHeight};
}

void HeadlessSurface::FillRect(const Rect& rect, COLORREF colour) {
    Call& call = Record(Call::Kind::FillRect);
    call.rect = rect;
    call.fillColour = colour;
}

void HeadlessSurface::InvertRect(const Rect& rect) {
    Record(Call::Kind::InvertRect).rect = rect;
}

void HeadlessSurface::SetPen(COLORREF colour, int width) {
    m_state.penColour = colour;
    m_state.penWidth = width;
    Record(Call::Kind::SetPen);
}

void HeadlessSurface::MoveTo(int x, int y) {
    m_position = Point{x, y};
    Call& call = Record(Call::Kind::MoveTo);
    call.x = x;
    call.y = y;
}

void HeadlessSurface::LineTo(int x, int y) {
    Call& call = Record(Call::Kind::LineTo);
    // The start point is taken before the position moves, so consecutive LineTo calls chain end to
    // start.
    call.from = m_position;
    call.x = x;
    call.y = y;
    m_position = Point{x, y};
}

void HeadlessSurface::SetClip(const Rect& rect) {
    Record(Call::Kind::SetClip).rect = rect;
}

std::vector<HeadlessSurface::Call> HeadlessSurface::CallsOf(Call::Kind kind) const {
    std::vector<Call> out;
    for (const Call& call : m_calls) {
        if (call.kind == kind) out.push_back(call);
    }
    return out;
}

std::string HeadlessSurface::DrawnText() const {
    std::string text;
    for (const Call& call : m_calls) {
        if (call.kind == Call::Kind::TextOut) text += call.bytes;
    }
    return text;
}

}  // namespace platform
