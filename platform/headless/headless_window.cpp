// HeadlessWindow: window services kept in memory.
#include "platform/headless/headless_window.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// The areas ScrollWindow leaves uncovered inside clip: a band along each edge the content
// moved away from, or the whole clip when it moved out entirely.
std::vector<Rect> UncoveredBy(int dx, int dy, const Rect& clip) {
    // An empty clip or a zero scroll uncovers nothing.
    if (clip.IsEmpty() || (dx == 0 && dy == 0)) return {};
    // Moving by at least the clip's width or height uncovers the whole clip.
    if (std::abs(dx) >= clip.Width() || std::abs(dy) >= clip.Height()) return {clip};
    std::vector<Rect> bands;
    if (dy > 0) bands.push_back(Rect{clip.left, clip.top, clip.right, clip.top + dy});
    // For example, clip {0, 0, 100, 50} with dy = -10 gives {0, 40, 100, 50}. A diagonal scroll
    // adds two overlapping bands.
    if (dy < 0) bands.push_back(Rect{clip.left, clip.bottom + dy, clip.right, clip.bottom});
    if (dx > 0) bands.push_back(Rect{clip.left, clip.top, clip.left + dx, clip.bottom});
    if (dx < 0) bands.push_back(Rect{clip.right + dx, clip.top, clip.right, clip.bottom});
    return bands;
}

}  // namespace

HeadlessWindow::HeadlessWindow(int width, int height) : m_width(width), m_height(height) {}

void HeadlessWindow::SetClientSize(int width, int height) {
    m_width = width;
    m_height = height;
}

void HeadlessWindow::Invalidate(const Rect* rect) {
    if (rect == nullptr) {
        // Whole-window invalidation is only a flag; the rectangle list keeps what was added
        // before.
        m_wholeInvalid = true;
    } else {
        m_invalidRects.push_back(*rect);
    }
}

Rect HeadlessWindow::InvalidUnion() const {
    const Rect client = ClientRect();
    if (m_wholeInvalid) return client;
    Rect bounds;
    // Each rectangle is clipped to the client area first, so invalid areas outside it never
    // enlarge the result.
    for (const Rect& rect : m_invalidRects) bounds = bounds.Union(rect.Intersect(client));
    return bounds.IsEmpty() ? Rect{} : bounds;
}

void HeadlessWindow::UpdateWindow() {
    // Without a paint callback, or with nothing invalid, the invalid state is kept for a later
    // call.
    if (!m_paint) return;
    const Rect area = InvalidUnion();
    if (area.IsEmpty()) return;
    // Each paint gets a new surface whose PaintRect is the invalid union; it replaces the previous
    // LastPaint.
    m_lastPaint = std::make_unique<HeadlessSurface>(area);
    // Validated before painting, as BeginPaint does: what the paint invalidates stays invalid.
    m_invalidRects.clear();
    m_wholeInvalid = false;
    m_paint(*m_lastPaint);
}

void HeadlessWindow::ScrollWindow(int dx, int dy, const Rect& clip) {
    m_scrolls.push_back(ScrollCall{dx, dy, clip});
    // Uncovered bands only become invalid here; they are painted at the next UpdateWindow.
    for (const Rect& band : UncoveredBy(dx, dy, clip)) m_invalidRects.push_back(band);
}

void HeadlessWindow::Clear() {
    m_invalidRects.clear();
    m_wholeInvalid = false;
    m_scrolls.clear();
}

void HeadlessWindow::SetScrollInfo(int bar, const ScrollInfo& info) {
    ScrollInfo stored = info;
    stored.max = std::max(stored.max, stored.min);
    stored.page = std::clamp(stored.page, 0, stored.max - stored.min + 1);
    // With min 0, max 99 and page 10, highest is 90, so pos 95 becomes 90. A page of 200 is cut to
    // 100, giving highest 0. A page of 0 lets pos reach max.
    const int highest = std::max(stored.min, stored.max - std::max(stored.page - 1, 0));
    stored.pos = std::clamp(stored.pos, stored.min, highest);
    m_scrollInfo[BarIndex(bar)] = stored;
}

ScrollInfo HeadlessWindow::GetScrollInfo(int bar) const {
    // Any bar other than SB_HORZ maps to the vertical slot.
    return m_scrollInfo[BarIndex(bar)];
}

void HeadlessWindow::ShowScrollBar(int bar, bool show) {
    m_scrollBarVisible[BarIndex(bar)] = show;
}

bool HeadlessWindow::ScrollBarVisible(int bar) const {
    return m_scrollBarVisible[BarIndex(bar)];
}

void HeadlessWindow::CreateCaret(int width, int height) {
    m_caret.created = true;
    m_caret.width = width;
    m_caret.height = height;
    // A new caret starts hidden once and needs one ShowCaret to appear.
    m_caret.hideLevel = 1;
}

void HeadlessWindow::DestroyCaret() {
    m_caret.created = false;
    m_caret.hideLevel = 0;
}

void HeadlessWindow::ShowCaret() {
    // Extra ShowCalls on a visible caret are ignored, so they do not bank showings against later
    // hides.
    if (m_caret.created && m_caret.hideLevel > 0) --m_caret.hideLevel;
}

void HeadlessWindow::HideCaret() {
    if (m_caret.created) ++m_caret.hideLevel;
}

void HeadlessWindow::SetCaretPos(Point client) {
    m_caret.pos = client;
}

void HeadlessWindow::ReleaseCapture() {
    // The callback fires only when a capture actually ends.
    if (!m_capture) return;
    m_capture = false;
    if (m_captureChanged) m_captureChanged();
}

bool HeadlessWindow::IsKeyDown(int virtualKey) const {
    const auto it = m_keysDown.find(virtualKey);
    // Keys never set count as up.
    return it != m_keysDown.end() && it->second;
}

void HeadlessWindow::SetKeyDown(int virtualKey, bool down) {
    m_keysDown[virtualKey] = down;
}

std::unique_ptr<DrawSurface> HeadlessWindow::MeasuringSurface() {
    // Each call returns a new surface whose PaintRect is the current client area.
    return std::make_unique<HeadlessSurface>(ClientRect());
}

}  // namespace platform
