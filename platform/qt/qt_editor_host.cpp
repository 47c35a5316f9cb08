// QtEditorHost: Qt events translated into CWnd handler calls, and window services done in Qt.
#include "platform/qt/qt_editor_host.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>
#include <string>

#include "platform/code_page.h"
#include "platform/qt/qt_surface.h"

namespace platform {

namespace {

// Passed as the flags of both OnKeyDown and OnChar while a key auto-repeats.
constexpr unsigned kRepeatFlag = 0x4000;        // KF_REPEAT: the key was already down
constexpr unsigned kMiddleButtonFlag = 0x0010;  // MK_MBUTTON
constexpr int kHitClient = 1;                   // HTCLIENT
constexpr int kVkLButton = 0x01;
constexpr int kVkRButton = 0x02;
// F1..F24 and the keypad digits take consecutive codes from these bases; VirtualKeyFor adds the
// key's offset.
constexpr int kVkF1 = 0x70;
constexpr int kVkNumpad0 = 0x60;

// The Rect's right and bottom lie one past the last pixel, so they come from left + width rather
// than QRect::right(): QRect(10, 20, 30, 40) gives {10, 20, 40, 60}.
Rect FromQRect(const QRect& rect) {
    return Rect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect ToQRect(const Rect& rect) {
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

// toPoint rounds to the nearest pixel: 10.6 becomes 11.
Point ToPoint(const QPointF& point) {
    const QPoint p = point.toPoint();
    return Point{p.x(), p.y()};
}

struct KeyMapping {
    int qtKey;
    int virtualKey;
};

// Keys whose virtual-key code is not their Qt code. Punctuation follows the US layout's
// VK_OEM_* assignment, shifted or not, as Win32 reports the key rather than the character.
constexpr KeyMapping kKeyMap[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},     {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},   {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},       {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Exclam, '1'},         {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},     {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},        {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},      {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},      {Qt::Key_ParenRight, '0'},
    {Qt::Key_Semicolon, 0xBA},     {Qt::Key_Colon, 0xBA},
    {Qt::Key_Equal, 0xBB},         {Qt::Key_Plus, 0xBB},
    {Qt::Key_Comma, 0xBC},         {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, 0xBD},         {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Period, 0xBE},        {Qt::Key_Greater, 0xBE},
    {Qt::Key_Slash, 0xBF},         {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},     {Qt::Key_AsciiTilde, 0xC0},
    {Qt::Key_BracketLeft, 0xDB},   {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},     {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD},  {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},    {Qt::Key_QuoteDbl, 0xDE},
};

// Consulted before kKeyMap only for keypad keys, so keypad symbols get their own codes while the
// same symbols on the main keyboard get the punctuation codes.
constexpr KeyMapping kKeypadMap[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B},  {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},   {Qt::Key_Slash, 0x6F},
};

// Linear search; the first match wins, and 0 means no mapping, which VirtualKeyFor returns as a
// key to ignore.
int LookUp(const KeyMapping* begin, const KeyMapping* end, int qtKey) {
    const KeyMapping* hit =
        std::find_if(begin, end, [qtKey](const KeyMapping& m) { return m.qtKey == qtKey; });
    return hit != end ? hit->virtualKey : 0;
}

// The virtual-key code Win32 would report for the key; 0 for keys the editor has no use for.
int VirtualKeyFor(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // the same codes
    // Example: keypad 7 gives kVkNumpad0 + 7; the 7 on the main row keeps Qt's code, which is also
    // its character.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? kVkNumpad0 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return kVkF1 + (key - Qt::Key_F1);
    // Keypad keys missing from kKeypadMap fall through to the main table.
    if (keypad) {
        if (const int vk = LookUp(std::begin(kKeypadMap), std::end(kKeypadMap), key)) return vk;
    }
    return LookUp(std::begin(kKeyMap), std::end(kKeyMap), key);
}

// The C0 range, DEL and the C1 range count: 0x1B and 0x7F are dropped, while 0x20 up to 0x7E stay.
bool IsControlCharacter(char16_t unit) {
    return unit < 0x20 || (unit >= 0x7F && unit < 0xA0);
}

// The text Win32 would deliver as WM_CHAR: Tab, Return and Backspace give their control
// characters; with Control (and not AltGr's Control+Alt) nothing else is typed; other control
// characters a toolkit reports (Delete's 0x7F, Escape's 0x1B) are not text.
QString CharTextFor(const QKeyEvent& event) {
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    const bool alt = event.modifiers().testFlag(Qt::AltModifier);
    switch (event.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return control ? QString() : QStringLiteral("\t");
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return control ? QString() : QStringLiteral("\r");
        case Qt::Key_Backspace:
            return control ? QString() : QStringLiteral("\b");
        default:
            break;
    }
    // Control+Alt passes on, so AltGr characters still arrive; Control alone types nothing.
    if (control && !alt) return QString();
    QString text = event.text();
    text.removeIf([](QChar c) { return IsControlCharacter(c.unicode()); });
    return text;
}

// Characters the code page can represent, as its bytes; the others are dropped whole (a
// surrogate pair is one character).
std::string ToCodePageBytes(const QString& text) {
    // Looked up at each call, so the page in force now is used.
    const CodePage& page = AnsiCodePage();
    std::string bytes;
    char buffer[8];
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0; i < text.size();) {
        // Only a well-formed pair is taken as two units; a lone surrogate is converted on its own.
        const int length = QChar::isHighSurrogate(units[i]) && i + 1 < text.size() &&
                                   QChar::isLowSurrogate(units[i + 1])
                               ? 2
                               : 1;
        bool usedDefault = false;
        const int written = page.FromUtf16(units + i, length, buffer,
                                           static_cast<int>(sizeof buffer), &usedDefault);
        // usedDefault means the character had no mapping: its bytes are left out instead of the
        // default character being inserted.
        if (!usedDefault) bytes.append(buffer, static_cast<size_t>(written));
        i += length;
    }
    return bytes;
}

// Win32-style MK_ flags from the buttons still held and the modifiers; Alt is not reported.
unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= kMiddleButtonFlag;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

// -1 for actions with no scroll code, which OnScrollAction drops.
int ScrollCodeFor(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            return SB_LINEDOWN;
        case QAbstractSlider::SliderSingleStepSub:
            return SB_LINEUP;
        case QAbstractSlider::SliderPageStepAdd:
            return SB_PAGEDOWN;
        case QAbstractSlider::SliderPageStepSub:
            return SB_PAGEUP;
        case QAbstractSlider::SliderToMinimum:
            return SB_TOP;
        case QAbstractSlider::SliderToMaximum:
            return SB_BOTTOM;
        case QAbstractSlider::SliderMove:
            return SB_THUMBTRACK;
        default:
            return -1;
    }
}

}  // namespace

// While an input event is handled, key states are the event's: the handler sees the state the
// event was generated with, as GetKeyState reports it for the message being processed.
class QtEditorHost::InputScope {
public:
    // Scopes nest: while any is open IsKeyDown uses m_modifiers, and each scope restores the
    // modifiers it replaced, so an inner event's keys do not outlive it.
    InputScope(QtEditorHost& host, Qt::KeyboardModifiers modifiers)
        : m_host(host), m_previous(host.m_modifiers) {
        ++m_host.m_inputEventDepth;
        m_host.m_modifiers = modifiers;
    }
    ~InputScope() {
        --m_host.m_inputEventDepth;
        m_host.m_modifiers = m_previous;
    }
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;

private:
    QtEditorHost& m_host;
    Qt::KeyboardModifiers m_previous;
};

// Both bars stay on until ShowScrollBar changes them; the client is attached last, so its OnCreate
// sees a host that is already set up.
QtEditorHost::QtEditorHost(CWnd* client, QWidget* parent) : QAbstractScrollArea(parent) {
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
    viewport()->setAcceptDrops(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ConnectScrollBar(SB_HORZ);
    ConnectScrollBar(SB_VERT);
    // The bars start from the stored scroll info before any SetScrollInfo call.
    SyncScrollBar(SB_HORZ);
    SyncScrollBar(SB_VERT);
    m_blinkTimer = new QTimer(this);
    // Each tick flips the caret and repaints only its rectangle.
    connect(m_blinkTimer, &QTimer::timeout, this, [this] {
        m_blinkOn = !m_blinkOn;
        UpdateCaretArea();
    });
    SetClient(client);
}

// Detaching here gives the client its OnDestroy while the host still exists.
QtEditorHost::~QtEditorHost() {
    SetClient(nullptr);
}

void QtEditorHost::SetClient(CWnd* client) {
    // Setting the same client again does nothing, so it is not destroyed and created again.
    if (client == m_client) return;
    if (m_client != nullptr) {
        // The old client gets OnDestroy while still attached, and only then loses the window.
        m_client->OnDestroy();
        m_client->AttachWindow(nullptr);
    }
    m_client = client;
    // Reset so the new client always receives one OnSize, even at an unchanged size.
    m_deliveredSize = QSize(-1, -1);
    if (m_client != nullptr) {
        m_client->AttachWindow(this);
        m_client->OnCreate();
        DeliverSizeIfChanged();
    }
    viewport()->update();
}

// ---- Painting ------------------------------------------------------------------------------

Rect QtEditorHost::ClientRect() const {
    // The viewport's area without the scroll bars, with the origin at its top left.
    return Rect{0, 0, viewport()->width(), viewport()->height()};
}

void QtEditorHost::Invalidate(const Rect* rect) {
    // Null means the whole viewport; an area wholly outside it is ignored.
    const QRect area = rect != nullptr ? ToQRect(*rect) & viewport()->rect() : viewport()->rect();
    if (area.isEmpty()) return;
    // m_pending records what has been asked for but not yet painted, for UpdateWindow to paint at
    // once.
    m_pending += area;
    viewport()->update(area);
}

void QtEditorHost::UpdateWindow() {
    // repaint paints before returning, unlike update.
    if (!m_pending.isEmpty()) viewport()->repaint(m_pending);
}

void QtEditorHost::ScrollWindow(int dx, int dy, const Rect& clip) {
    const QRect area = ToQRect(clip) & viewport()->rect();
    if (area.isEmpty() || (dx == 0 && dy == 0)) return;
    // The caret is drawn into the pixels; the moved copy must be painted over and the caret
    // drawn again where it is.
    const bool caretMoves = CaretDrawn() && area.intersects(CaretRect());
    // Pending areas move with the pixels: in a 100-pixel-high area with dy = -20, a pending strip
    // at y 50..60 moves to 30..40, and the uncovered strip 80..100 is added.
    viewport()->scroll(dx, dy, area);
    const QRegion pendingInside = m_pending & area;
    m_pending -= area;
    m_pending += pendingInside.translated(dx, dy) & area;
    m_pending += QRegion(area) - QRegion(area.translated(dx, dy));
    if (caretMoves) {
        // The ghost is where the copy of the caret's pixels landed; repainting it erases that
        // copy, and UpdateCaretArea draws the caret at its real place.
        const QRect ghost = CaretRect().translated(dx, dy) & area;
        m_pending += ghost;
        viewport()->update(ghost);
        UpdateCaretArea();
    }
}

void QtEditorHost::paintEvent(QPaintEvent* event) {
    // Removed first, so anything invalidated during OnPaint stays pending.
    m_pending -= event->region();
    QPainter painter(viewport());
    if (m_client != nullptr) {
        // The surface gets the bounding rectangle of the region Qt asks to paint.
        QtSurface surface(painter, FromQRect(event->rect()));
        m_client->OnPaint(surface);
    }
    if (CaretDrawn()) {
        painter.setClipping(false);
        // Difference with white inverts the pixels, so the caret shows on any background; it is
        // drawn after the client's painting, unclipped.
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(CaretRect(), Qt::white);
    }
}

std::unique_ptr<DrawSurface> QtEditorHost::MeasuringSurface() {
    // A surface on the viewport itself, used outside any paint event.
    return std::make_unique<QtSurface>(viewport());
}

// ---- Size, focus, activation ---------------------------------------------------------------

bool QtEditorHost::viewportEvent(QEvent* event) {
    // The base handles the event first; then a viewport Resize reaches the client as OnSize and
    // Leave as OnMouseLeave.
    const bool result = QAbstractScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize) DeliverSizeIfChanged();
    if (event->type() == QEvent::Leave && m_client != nullptr) m_client->OnMouseLeave();
    return result;
}

void QtEditorHost::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A resize of the host can change the viewport too; DeliverSizeIfChanged reports it once,
    // whichever path notices it first.
    DeliverSizeIfChanged();
}

void QtEditorHost::DeliverSizeIfChanged() {
    if (m_client == nullptr) return;
    const QSize size = viewport()->size();
    // An equal size is not sent again.
    if (size == m_deliveredSize) return;
    m_deliveredSize = size;
    m_client->OnSize(0, size.width(), size.height());  // SIZE_RESTORED
}

void QtEditorHost::scrollContentsBy(int, int) {
    // The client scrolls its own pixels with ScrollWindow when it handles the scroll request.
}

void QtEditorHost::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (m_client != nullptr) m_client->OnSetFocus();
    // The caret starts in its visible phase when the focus returns.
    RestartBlink();
}

// Losing the focus with the mouse captured (another window activated, a popup opened) is
// losing the capture: the client ends its mouse selection instead of waiting for a release.
void QtEditorHost::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // Released first, so the client's OnCaptureChanged comes before OnKillFocus.
    ReleaseCapture();
    if (m_client != nullptr) m_client->OnKillFocus();
}

// A context menu asked for by keyboard (a platform may send this for the Menu key) goes to the
// client as the Menu key, which opens it at the caret; mouse requests come with the release.
void QtEditorHost::contextMenuEvent(QContextMenuEvent* event) {
    // Mouse requests are ignored here; OnRButtonUp handles them.
    if (m_client == nullptr || event->reason() != QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    // The scope makes IsKeyDown report this request's modifiers while the client handles the Menu
    // key, sent with a repeat count of 1 and no flags.
    InputScope scope(*this, event->modifiers());
    m_client->OnKeyDown(VK_APPS, 1, 0);
    event->accept();
}

Point QtEditorHost::ClientToScreen(Point client) const {
    const QPoint screen = viewport()->mapToGlobal(QPoint(client.x, client.y));
    return Point{screen.x(), screen.y()};
}

bool QtEditorHost::focusNextPrevChild(bool) {
    return false;  // Tab is typed into the text, not used to move the focus
}

void QtEditorHost::SetFocus() {
    setFocus(Qt::OtherFocusReason);
}

bool QtEditorHost::HasFocus() const {
    return hasFocus();
}

bool QtEditorHost::IsActive() const {
    return isActiveWindow();
}

// ---- Keyboard and input method -------------------------------------------------------------

void QtEditorHost::keyPressEvent(QKeyEvent* event) {
    InputScope scope(*this, event->modifiers());
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    // Alt combinations are system keys (menus); the window sees neither key nor character.
    if (m_client == nullptr || (alt && !control)) {
        event->ignore();
        return;
    }
    const unsigned flags = event->isAutoRepeat() ? kRepeatFlag : 0;
    bool handled = false;
    // The key goes first and its characters after, in the order Win32 posts WM_KEYDOWN and
    // WM_CHAR; a count of zero is sent as 1.
    if (const int vk = VirtualKeyFor(*event)) {
        m_client->OnKeyDown(static_cast<unsigned>(vk),
                            static_cast<unsigned>(std::max(1, event->count())), flags);
        handled = true;
    }
    // Checked again after OnKeyDown, so characters never go to a null client.
    if (m_client != nullptr) {
        const std::string bytes = ToCodePageBytes(CharTextFor(*event));
        // One OnChar per byte: a double-byte character arrives as its lead byte, then its trail
        // byte.
        for (char byte : bytes) m_client->OnChar(static_cast<unsigned char>(byte), 1, flags);
        handled = handled || !bytes.empty();
    }
    // Unhandled keys stay unaccepted and propagate to the parent widget.
    event->setAccepted(handled);
}

void QtEditorHost::inputMethodEvent(QInputMethodEvent* event) {
    // Only committed text reaches the client, in one call; composing text is not shown, and a
    // commit whose characters the code page all lacks sends nothing.
    if (m_client != nullptr && !event->commitString().isEmpty()) {
        const std::string bytes = ToCodePageBytes(event->commitString());
        if (!bytes.empty()) m_client->OnImeComposition(bytes);
    }
    // Accepted even when nothing is sent, so the input method event stops here.
    event->accept();
}

QVariant QtEditorHost::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImCursorRectangle:
        case Qt::ImAnchorRectangle: {
            // The client's rectangle wins once it has set one; before that the caret's is used.
            const QRect rect = m_imeRectSet ? ToQRect(m_imeRect) : CaretRect();
            return rect.translated(viewport()->pos());  // the query is in the host's pixels
        }
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void QtEditorHost::SetImeCursorRect(const Rect& client) {
    m_imeRect = client;
    m_imeRectSet = true;
    UpdateInputMethod();
}

void QtEditorHost::UpdateInputMethod() {
    // Only the focused widget's rectangle concerns the input method.
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

bool QtEditorHost::IsKeyDown(int virtualKey) const {
    // Modifier keys come from the event being handled, or from a live query outside handlers;
    // mouse buttons are always the live state.
    const Qt::KeyboardModifiers modifiers =
        m_inputEventDepth > 0 ? m_modifiers : QGuiApplication::queryKeyboardModifiers();
    switch (virtualKey) {
        case VK_SHIFT:
            return modifiers.testFlag(Qt::ShiftModifier);
        case VK_CONTROL:
            return modifiers.testFlag(Qt::ControlModifier);
        case VK_MENU:
            return modifiers.testFlag(Qt::AltModifier);
        case kVkLButton:
            return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
        case kVkRButton:
            return QGuiApplication::mouseButtons().testFlag(Qt::RightButton);
        default:
            // Any other key reports up.
            return false;
    }
}

// ---- Mouse ---------------------------------------------------------------------------------

void QtEditorHost::mousePressEvent(QMouseEvent* event) {
    InputScope scope(*this, event->modifiers());
    if (m_client == nullptr) return;
    const unsigned flags = MouseFlags(event->buttons(), event->modifiers());
    const Point point = ToPoint(event->position());
    // The client picks the cursor before the press is handled; this is skipped while the mouse is
    // captured.
    if (!m_capture) m_client->OnSetCursor(kHitClient);
    // A middle press reaches the client only in the flags of later moves.
    if (event->button() == Qt::LeftButton) {
        m_client->OnLButtonDown(flags, point);
    } else if (event->button() == Qt::RightButton) {
        m_client->OnRButtonDown(flags, point);
    }
}

void QtEditorHost::mouseReleaseEvent(QMouseEvent* event) {
    InputScope scope(*this, event->modifiers());
    if (m_client == nullptr) return;
    if (event->button() == Qt::LeftButton) {
        // The flags omit the released button, since buttons() no longer holds it.
        m_client->OnLButtonUp(MouseFlags(event->buttons(), event->modifiers()),
                              ToPoint(event->position()));
    } else if (event->button() == Qt::RightButton) {
        // Its default asks for the context menu, after the release as the system does.
        m_client->OnRButtonUp(MouseFlags(event->buttons(), event->modifiers()),
                              ToPoint(event->position()));
    }
}

void QtEditorHost::mouseDoubleClickEvent(QMouseEvent* event) {
    InputScope scope(*this, event->modifiers());
    if (m_client == nullptr) return;
    const unsigned flags = MouseFlags(event->buttons(), event->modifiers());
    const Point point = ToPoint(event->position());
    if (event->button() == Qt::LeftButton) {
        m_client->OnLButtonDblClk(flags, point);
    } else if (event->button() == Qt::RightButton) {
        // A right double click reaches the client as another right press.
        m_client->OnRButtonDown(flags, point);
    }
}

void QtEditorHost::mouseMoveEvent(QMouseEvent* event) {
    InputScope scope(*this, event->modifiers());
    if (m_client == nullptr) return;
    // The cursor is chosen again on each move, as with presses.
    if (!m_capture) m_client->OnSetCursor(kHitClient);
    m_client->OnMouseMove(MouseFlags(event->buttons(), event->modifiers()),
                          ToPoint(event->position()));
}

void QtEditorHost::wheelEvent(QWheelEvent* event) {
    InputScope scope(*this, event->modifiers());
    // Only the vertical wheel; a horizontal-only turn gives 0 and goes to the parent.
    const int delta = event->angleDelta().y();
    if (m_client == nullptr || delta == 0) {
        event->ignore();
        return;
    }
    const bool handled = m_client->OnMouseWheel(MouseFlags(event->buttons(), event->modifiers()),
                                                delta, ToPoint(event->position()));
    // A wheel turn the client does not use goes to the parent.
    event->setAccepted(handled);
}

void QtEditorHost::SetCapture() {
    // Qt already sends the moves of a drag to the pressed widget; the flag is what the client
    // asks about and what a release reports.
    m_capture = true;
}

void QtEditorHost::ReleaseCapture() {
    // Only a change from captured notifies, so repeated releases call OnCaptureChanged once.
    if (!m_capture) return;
    m_capture = false;
    if (m_client != nullptr) m_client->OnCaptureChanged();
}

void QtEditorHost::SetCursor(CursorKind kind) {
    switch (kind) {
        case CursorKind::Arrow:
            // Set on the viewport, where the pointer is over the text.
            viewport()->setCursor(Qt::ArrowCursor);
            break;
        case CursorKind::IBeam:
            viewport()->setCursor(Qt::IBeamCursor);
            break;
        case CursorKind::Cross:
            viewport()->setCursor(Qt::CrossCursor);
            break;
    }
}

void QtEditorHost::BeginWaitCursor() {
    // Qt keeps a stack of override cursors: each BeginWaitCursor needs one EndWaitCursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtEditorHost::EndWaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

void QtEditorHost::ShowToolTip(const Point& at, const std::string& text) {
    // Decoded as the surface decodes text for drawing, so the tip shows the same characters.
    const QString decoded = QtSurface::DecodeForDrawing(text.data(), static_cast<int>(text.size()));
    // The client point is converted to screen coordinates for the tip.
    QToolTip::showText(viewport()->mapToGlobal(QPoint(at.x, at.y)), decoded, viewport());
}

void QtEditorHost::HideToolTip() {
    QToolTip::hideText();
}

int QtEditorHost::WheelScrollLines() const {
    return QApplication::wheelScrollLines();
}

// ---- Scroll bars ---------------------------------------------------------------------------

QScrollBar* QtEditorHost::Bar(int bar) const {
    // Any value other than SB_HORZ selects the vertical bar.
    return bar == SB_HORZ ? horizontalScrollBar() : verticalScrollBar();
}

void QtEditorHost::ConnectScrollBar(int bar) {
    QScrollBar* scrollBar = Bar(bar);
    // Each user action on a bar becomes a scroll request; releasing a dragged thumb sends the
    // final position and the end of scrolling.
    connect(scrollBar, &QAbstractSlider::actionTriggered, this,
            [this, bar](int action) { OnScrollAction(bar, action); });
    connect(scrollBar, &QAbstractSlider::sliderReleased, this,
            [this, bar] { OnSliderReleased(bar); });
}

void QtEditorHost::SendScroll(int bar, int code, int pos) {
    if (m_client == nullptr) return;
    // Horizontal requests go to OnHScroll, all others to OnVScroll.
    if (bar == SB_HORZ) {
        m_client->OnHScroll(code, pos);
    } else {
        m_client->OnVScroll(code, pos);
    }
}

void QtEditorHost::OnScrollAction(int bar, int action) {
    int code = ScrollCodeFor(action);
    if (code < 0) return;
    QScrollBar* scrollBar = Bar(bar);
    int pos = 0;
    if (code == SB_THUMBTRACK) {
        // For a move Qt has already set the slider position; every other code sends position 0.
        pos = scrollBar->sliderPosition();
        // A move without a drag (wheel or keys on the bar) is a final position.
        if (!scrollBar->isSliderDown()) code = SB_THUMBPOSITION;
    }
    SendScroll(bar, code, pos);
    // Qt moves the bar itself once the action returns; the bar must show what the client
    // decided (SetScrollInfo), not where Qt would have gone.
    QMetaObject::invokeMethod(
        this,
        [this, bar] {
            if (!Bar(bar)->isSliderDown()) SyncScrollBar(bar);
        },
        Qt::QueuedConnection);
}

void QtEditorHost::OnSliderReleased(int bar) {
    // The final position and then SB_ENDSCROLL, as a released thumb sends them; then the bar shows
    // the client's scroll info.
    SendScroll(bar, SB_THUMBPOSITION, Bar(bar)->sliderPosition());
    SendScroll(bar, SB_ENDSCROLL, 0);
    SyncScrollBar(bar);
}

void QtEditorHost::SyncScrollBar(int bar) {
    const ScrollInfo& info = m_scrollInfo[BarIndex(bar)];
    QScrollBar* scrollBar = Bar(bar);
    // Win32's max is inclusive and the thumb covers `page` positions; Qt's maximum is the
    // highest value the top of the page can take.
    scrollBar->setRange(info.min, std::max(info.min, info.max - std::max(info.page - 1, 0)));
    scrollBar->setPageStep(info.page);
    scrollBar->setSingleStep(1);
    // Qt clamps the value into the range just set.
    scrollBar->setValue(info.pos);
}

void QtEditorHost::SetScrollInfo(int bar, const ScrollInfo& info) {
    // Normalised as Win32 does: page within 0..range, pos within min..max-page+1.
    ScrollInfo stored = info;
    // Example: min 0, max 99, page 200 clamps the page to 100 and then pos to 0..0; a max below
    // min is raised to min.
    stored.max = std::max(stored.max, stored.min);
    stored.page = std::clamp(stored.page, 0, stored.max - stored.min + 1);
    stored.pos = std::clamp(stored.pos, stored.min,
                            std::max(stored.min, stored.max - std::max(stored.page - 1, 0)));
    m_scrollInfo[BarIndex(bar)] = stored;
    SyncScrollBar(bar);
}

ScrollInfo QtEditorHost::GetScrollInfo(int bar) const {
    return m_scrollInfo[BarIndex(bar)];
}

void QtEditorHost::ShowScrollBar(int bar, bool show) {
    const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (bar == SB_HORZ) {
        setHorizontalScrollBarPolicy(policy);
    } else {
        setVerticalScrollBarPolicy(policy);
    }
}

// ---- Caret ---------------------------------------------------------------------------------

QRect QtEditorHost::CaretRect() const {
    // An empty rectangle when there is no caret.
    if (!m_caret.created) return QRect();
    return QRect(m_caret.pos.x, m_caret.pos.y, m_caret.width, m_caret.height);
}

bool QtEditorHost::CaretDrawn() const {
    // Drawn only while it exists, is shown (hide level 0) and the blink is in its on phase.
    return m_caret.created && m_caret.hideLevel == 0 && m_blinkOn;
}

void QtEditorHost::UpdateCaretArea() {
    if (m_caret.created) viewport()->update(CaretRect());
}

void QtEditorHost::RestartBlink() {
    // Every restart begins in the visible phase; the timer toggles at half the flash time, every
    // 500 ms for 1000, and a flash time of 0 leaves the caret on without blinking.
    m_blinkOn = true;
    const int flashTime = QApplication::cursorFlashTime();
    if (m_caret.created && m_caret.hideLevel == 0 && flashTime > 0) {
        m_blinkTimer->start(flashTime / 2);
    } else {
        m_blinkTimer->stop();
    }
}

void QtEditorHost::CreateCaret(int width, int height) {
    // The old caret area is repainted before size and place change, which erases it.
    UpdateCaretArea();
    m_caret.created = true;
    // Zero sizes mean the system's defaults: a border's width, a line of the widget's font.
    m_caret.width = width > 0 ? width : SystemBorderWidth();
    m_caret.height = height > 0 ? height : QFontMetrics(font()).height();
    // A new caret starts hidden once, as with Win32: it appears after one ShowCaret.
    m_caret.hideLevel = 1;
    RestartBlink();
}

void QtEditorHost::DestroyCaret() {
    UpdateCaretArea();
    m_caret.created = false;
    m_caret.hideLevel = 0;
    RestartBlink();
}

void QtEditorHost::ShowCaret() {
    // Extra ShowCaret calls at level 0 do nothing, so the level never goes negative.
    if (!m_caret.created || m_caret.hideLevel == 0) return;
    if (--m_caret.hideLevel == 0) {
        RestartBlink();
        UpdateCaretArea();
    }
}

void QtEditorHost::HideCaret() {
    if (!m_caret.created) return;
    // Hides nest: two HideCaret calls need two ShowCaret calls; only the first erases the caret
    // and stops the blink.
    if (m_caret.hideLevel++ == 0) {
        UpdateCaretArea();
        RestartBlink();
    }
}

void QtEditorHost::SetCaretPos(Point client) {
    // Both the old and the new place are repainted.
    UpdateCaretArea();
    m_caret.pos = client;
    RestartBlink();  // a caret that moves is shown at once
    UpdateCaretArea();
    // The input method's window follows the caret.
    UpdateInputMethod();
}

// ---- Timers --------------------------------------------------------------------------------

void QtEditorHost::SetTimer(int id, int milliseconds) {
    // The reference creates the map entry for a new id; an existing id reuses its timer and
    // restarts it with the new period.
    QTimer*& timer = m_timers[id];
    if (timer == nullptr) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] {
            // A tick while no client is attached is dropped.
            if (m_client != nullptr) m_client->OnTimer(id);
        });
    }
    // Negative periods become 0.
    timer->start(std::max(milliseconds, 0));
}

void QtEditorHost::KillTimer(int id) {
    const auto it = m_timers.find(id);
    if (it == m_timers.end()) return;
    it->second->stop();
    it->second->deleteLater();  // may be inside its own timeout
    // Erased now, so a SetTimer with the same id makes a new timer instead of reusing the one
    // being deleted.
    m_timers.erase(it);
}

}  // namespace platform
