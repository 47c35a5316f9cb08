// Real-Qt tests of the host's event translation, the Qt surface's drawing and the palette copy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/qt/qt_editor_host.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/qt_system_colours.h"
#include "platform/system_colours.h"

namespace platform {
namespace {

// snprintf writes into a 128-byte buffer, so any result longer than 127 characters is cut short.
// The formats used here are all short.
std::string Format(const char* format, auto... args) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Each byte is printed as two uppercase hex digits, with a single space between bytes, so
// "\xBB\xE3" becomes "BB E3". Reading through unsigned char keeps high bytes from sign-extending.
std::string Hex(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) out += Format(out.empty() ? "%02X" : " %02X", c);
    return out;
}

// Items are joined with '|', so {"KeyDown 41", "Char 61"} becomes "KeyDown 41|Char 61". An empty
// list gives "".
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : "|") + item;
    return out;
}

// A client that writes each handler call as one line.
class RecordingWnd : public CWnd {
public:
    // Holds one line per handler call, in the order the host delivered them.
    std::vector<std::string> log;
    // An optional hook that runs after the paint call is logged, so a test can draw into the
    // surface the host passed in.
    std::function<void(DrawSurface&)> paint;
    std::string keyStates;  // "S", "C", "A" for the modifiers seen in the last OnKeyDown

    // The comma operator logs the call and then returns 0 from OnCreate.
    int OnCreate() override { return Log("Create"), 0; }
    void OnDestroy() override { Log("Destroy"); }
    void OnSize(unsigned type, int cx, int cy) override {
        Log(Format("Size %u %d %d", type, cx, cy));
    }
    void OnPaint(DrawSurface& surface) override {
        const Rect r = surface.PaintRect();
        Log(Format("Paint %d %d %d %d", r.left, r.top, r.right, r.bottom));
        if (paint) paint(surface);
    }
    void OnSetFocus() override { Log("SetFocus"); }
    void OnKillFocus() override { Log("KillFocus"); }
    // keyStates is cleared and rebuilt from the host's IsKeyDown on each key down, so it shows the
    // modifiers the host believes are held at that moment.
    void OnKeyDown(unsigned vk, unsigned, unsigned) override {
        keyStates.clear();
        if (Window()->IsKeyDown(VK_SHIFT)) keyStates += "S";
        if (Window()->IsKeyDown(VK_CONTROL)) keyStates += "C";
        if (Window()->IsKeyDown(VK_MENU)) keyStates += "A";
        Log(Format("KeyDown %02X", vk));
    }
    void OnChar(unsigned byte, unsigned, unsigned) override { Log(Format("Char %02X", byte)); }
    void OnImeComposition(const std::string& bytes) override { Log("Ime " + Hex(bytes)); }
    void OnLButtonDown(unsigned f, Point p) override { LogMouse("LButtonDown", f, p); }
    void OnLButtonUp(unsigned f, Point p) override { LogMouse("LButtonUp", f, p); }
    void OnLButtonDblClk(unsigned f, Point p) override { LogMouse("LButtonDblClk", f, p); }
    void OnRButtonDown(unsigned f, Point p) override { LogMouse("RButtonDown", f, p); }
    void OnMouseMove(unsigned f, Point p) override { LogMouse("MouseMove", f, p); }
    bool OnMouseWheel(unsigned f, int delta, Point p) override {
        Log(Format("Wheel %02X %d %d %d", f, delta, p.x, p.y));
        return true;
    }
    void OnHScroll(int code, int pos) override { Log(Format("HScroll %d %d", code, pos)); }
    void OnVScroll(int code, int pos) override { Log(Format("VScroll %d %d", code, pos)); }
    void OnCaptureChanged() override { Log("CaptureChanged"); }
    void OnMouseLeave() override { Log("MouseLeave"); }

    // Returns the joined log and clears it, so each expectation sees only the calls made since the
    // previous Take.
    std::string Take() {
        const std::string out = Join(log);
        log.clear();
        return out;
    }

private:
    void Log(const std::string& line) { log.push_back(line); }
    void LogMouse(const char* name, unsigned flags, Point p) {
        Log(Format("%s %02X %d %d", name, flags, p.x, p.y));
    }
};

// A shown host (offscreen) with a recording client whose log starts empty.
struct HostTest : testing::Test {
    // Members are destroyed in reverse order, so the client outlives the host. The host's
    // destructor detaches the client, and it can only do that while the client still exists.
    RecordingWnd client;
    QtEditorHost host{&client};

    // processEvents delivers the create, size and paint calls caused by show. The log is then
    // cleared so each test starts empty.
    void SetUp() override {
        host.resize(320, 240);
        host.show();
        QCoreApplication::processEvents();
        client.log.clear();
    }

    // The viewport receives mouse, leave and context-menu events, and its size is the client area
    // reported to the client.
    QWidget* Viewport() { return host.viewport(); }
};

// Press and release are sent synchronously and without any modifier-key events, unlike
// QTest::keyClick. The client sees only this one key.
void SendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
}

// ---- Keyboard and input method -------------------------------------------------------------

TEST_F(HostTest, KeysBecomeKeyDownAndCodePageChars) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        const char* expected;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // A key of 0 with text means a text-only event: no KeyDown, just one Char per code-page byte,
    // with the lead byte first. Text the page cannot hold is dropped, Alt combinations produce
    // nothing, and Ctrl+letter, Ctrl+Return, Delete and Escape produce a key down without a Char.
    const Case cases[] = {
        {"letter", Qt::Key_A, none, "a", "KeyDown 41|Char 61"},
        {"shifted letter", Qt::Key_A, Qt::ShiftModifier, "A", "KeyDown 41|Char 41"},
        {"Ctrl+letter types nothing", Qt::Key_A, Qt::ControlModifier, "\x01", "KeyDown 41"},
        {"Han character as lead then trail byte", 0, none, u"中"_qs, "Char D6|Char D0"},
        {"character outside the code page", 0, none, u"ก"_qs, ""},
        {"representable characters around it kept", 0, none, u"aกb"_qs, "Char 61|Char 62"},
        {"character outside the BMP dropped whole", 0, none, u"😀x"_qs, "Char 78"},
        {"Left arrow", Qt::Key_Left, none, "", "KeyDown 25"},
        {"Return", Qt::Key_Return, none, "\r", "KeyDown 0D|Char 0D"},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", "KeyDown 0D|Char 0D"},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, "\r", "KeyDown 0D"},
        {"Tab", Qt::Key_Tab, none, "\t", "KeyDown 09|Char 09"},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "", "KeyDown 09|Char 09"},
        {"Backspace", Qt::Key_Backspace, none, "\b", "KeyDown 08|Char 08"},
        {"Delete's 0x7F is not text", Qt::Key_Delete, none, "\x7f", "KeyDown 2E"},
        {"Escape", Qt::Key_Escape, none, "\x1b", "KeyDown 1B"},
        {"F5", Qt::Key_F5, none, "", "KeyDown 74"},
        {"F12", Qt::Key_F12, none, "", "KeyDown 7B"},
        {"PageDown", Qt::Key_PageDown, none, "", "KeyDown 22"},
        {"keypad digit", Qt::Key_5, Qt::KeypadModifier, "5", "KeyDown 65|Char 35"},
        {"digit", Qt::Key_7, none, "7", "KeyDown 37|Char 37"},
        {"bracket", Qt::Key_BracketLeft, none, "[", "KeyDown DB|Char 5B"},
        {"Alt+letter is a system key", Qt::Key_X, Qt::AltModifier, "x", ""},
        {"AltGr (Ctrl+Alt) types", Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, u"é"_qs,
         "KeyDown 45|Char A8|Char A6"},
    };
    // Every case reuses one host, so Take clears the log between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendKey(&host, c.key, c.modifiers, c.text);
        EXPECT_EQ(client.Take(), c.expected);
    }
}

// QTest presses the Shift and Control keys themselves, so their key downs (10 and 11) come before
// the key's own. keyStates confirms the modifier is still held when the key arrives.
TEST_F(HostTest, KeyClickTypesLikeAKeyboard) {
    QTest::keyClick(&host, 'a');
    EXPECT_EQ(client.Take(), "KeyDown 41|Char 61");
    // QTest presses the modifier keys too, as a keyboard does.
    QTest::keyClick(&host, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(client.Take(), "KeyDown 10|KeyDown 25");
    EXPECT_EQ(client.keyStates, "S");
    QTest::keyClick(&host, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(client.Take(), "KeyDown 11|KeyDown 24");
    EXPECT_EQ(client.keyStates, "C");
}

// A commit string is converted to code-page bytes and delivered as one composition call.
// Unrepresentable characters are removed. When nothing remains, or only preedit text is present,
// the client gets no call at all.
TEST_F(HostTest, InputMethodCommitBecomesOneComposition) {
    struct Case {
        const char* name;
        QString commit;
        QString preedit;
        const char* expected;
    };
    const Case cases[] = {
        {"Han and ASCII", u"汇编abc"_qs, "", "Ime BB E3 B1 E0 61 62 63"},
        {"unrepresentable characters dropped", u"汇ก编"_qs, "", "Ime BB E3 B1 E0"},
        {"nothing representable", u"กข"_qs, "", ""},
        {"preedit alone commits nothing", "", u"hui"_qs, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The event carries the preedit text and no attributes. The commit string is set
        // afterwards.
        QInputMethodEvent event(c.preedit, {});
        event.setCommitString(c.commit);
        QCoreApplication::sendEvent(&host, &event);
        EXPECT_EQ(client.Take(), c.expected);
    }
}

// The query answers in host coordinates, so the viewport's offset is added. Once an IME rectangle
// is set, its left and top and its height are used (26 - 6 = 20), while the width stays the
// caret's 2.
TEST_F(HostTest, CursorRectangleQueryAnswersCaretThenImeRect) {
    EXPECT_TRUE(host.inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_TRUE(host.testAttribute(Qt::WA_InputMethodEnabled));
    const QPoint offset = Viewport()->pos();
    host.CreateCaret(2, 16);
    host.SetCaretPos(Point{30, 40});
    EXPECT_EQ(host.inputMethodQuery(Qt::ImCursorRectangle).toRect(),
              QRect(30, 40, 2, 16).translated(offset));
    host.SetImeCursorRect(Rect{5, 6, 7, 26});
    EXPECT_EQ(host.inputMethodQuery(Qt::ImCursorRectangle).toRect(),
              QRect(5, 6, 2, 20).translated(offset));
}

// ---- Size, focus, mouse --------------------------------------------------------------------

TEST_F(HostTest, ResizeSendsTheViewportSizeOnce) {
    // The size reported is the viewport's, which is smaller than the host because of the scroll
    // bars. Resizing again to the same size sends nothing.
    host.resize(400, 300);
    const QSize size = Viewport()->size();
    EXPECT_LT(size.width(), 400);  // the scroll bars take their share
    EXPECT_EQ(client.Take(), Format("Size 0 %d %d", size.width(), size.height()));
    host.resize(400, 300);
    EXPECT_EQ(client.Take(), "");
}

// Hiding the horizontal bar gives its height to the viewport, and the client is told the new size
// straight away.
TEST_F(HostTest, HidingAScrollBarGivesTheClientItsRoom) {
    const int before = Viewport()->height();
    host.ShowScrollBar(SB_HORZ, false);
    EXPECT_GT(Viewport()->height(), before);
    EXPECT_EQ(client.Take(), Format("Size 0 %d %d", Viewport()->width(), Viewport()->height()));
}

// Swapping clients destroys the old one and clears its Window(). The new client gets Create, then
// Size with the current viewport. Setting nullptr only destroys the current client.
TEST_F(HostTest, AttachingAndDetachingAClient) {
    RecordingWnd other;
    host.SetClient(&other);
    EXPECT_EQ(client.Take(), "Destroy");
    EXPECT_EQ(client.Window(), nullptr);
    EXPECT_EQ(other.Window(), &host);
    EXPECT_EQ(other.Take(),
              Format("Create|Size 0 %d %d", Viewport()->width(), Viewport()->height()));
    host.SetClient(nullptr);
    EXPECT_EQ(other.Take(), "Destroy");
    // Reattaching logs Create and Size to the fixture's client, so its log is cleared to leave it
    // empty again.
    host.SetClient(&client);  // the fixture's client is detached by the host's destructor
    client.log.clear();
}

// Focus events go to the host widget itself, not to its viewport.
TEST_F(HostTest, FocusEventsBecomeSetAndKillFocus) {
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&host, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&host, &out);
    EXPECT_EQ(client.Take(), "SetFocus|KillFocus");
}

// The flags follow from the cases: left alone is 01, right alone is 02, and Shift alone is 04, so
// Shift with left is 05. Control with left held gives 09, matching the wheel test's 08 for
// Control. Points stay in viewport coordinates.
TEST_F(HostTest, MouseEventsCarryFlagsAndViewportPoints) {
    const auto send = [this](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                             Qt::KeyboardModifiers modifiers, QPoint at) {
        QMouseEvent event(type, at, Viewport()->mapToGlobal(at), button, buttons, modifiers);
        QCoreApplication::sendEvent(Viewport(), &event);
    };
    const QPoint p(5, 6);
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier, p);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier, QPoint(7, 8));
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier, p);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, p);
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::NoModifier, p);
    EXPECT_EQ(client.Take(),
              "LButtonDown 05 5 6|MouseMove 09 7 8|LButtonUp 04 5 6|LButtonDblClk 01 5 6|"
              "RButtonDown 02 5 6");
}

TEST_F(HostTest, LeavingTheViewportIsReported) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(Viewport(), &leave);
    EXPECT_EQ(client.Take(), "MouseLeave");
}

// The tip shows the code-page text decoded, below the point asked for, until it is hidden.
TEST_F(HostTest, ToolTipShowsDecodedTextAndHides) {
    // The bytes are decoded from the code page before display and compared with the same text
    // written in UTF-8.
    host.ShowToolTip(Point{12, 30}, "\xB4\xED\xCE\xF3: bad operand");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("\xE9\x94\x99\xE8\xAF\xAF: bad operand"));
    host.HideToolTip();
    // Qt lets a hidden tip fade out on a short timer.
    for (int i = 0; i < 100 && QToolTip::isVisible(); ++i) QTest::qWait(10);
    EXPECT_FALSE(QToolTip::isVisible());
}

// The bar is set to position 20 before the wheel event is sent. The client alone receives the
// event, with Control as 08 and the vertical delta of -120, and the bar still reads 20 afterwards.
TEST_F(HostTest, WheelGoesToTheClientOnlyAndOnce) {
    const QPointF at(5, 6);
    QWheelEvent event(at, Viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    host.SetScrollInfo(SB_VERT, ScrollInfo{0, 99, 10, 20});
    QCoreApplication::sendEvent(Viewport(), &event);
    EXPECT_EQ(client.Take(), "Wheel 08 -120 5 6");
    EXPECT_EQ(host.verticalScrollBar()->value(), 20);  // the area did not scroll by itself
}

TEST_F(HostTest, CaptureReleaseIsReported) {
    // Releasing when there is no capture reports nothing. That is why the log ends with a single
    // CaptureChanged, from the release that follows SetCapture.
    host.ReleaseCapture();
    EXPECT_FALSE(host.HasCapture());
    host.SetCapture();
    EXPECT_TRUE(host.HasCapture());
    host.ReleaseCapture();
    EXPECT_FALSE(host.HasCapture());
    EXPECT_EQ(client.Take(), "CaptureChanged");
}

// Another window or a popup taking the focus mid-drag takes the mouse too: the client hears of
// the lost capture before the lost focus; without a capture only the focus goes.
TEST_F(HostTest, FocusLostWhileCapturedReportsTheLostCaptureFirst) {
    // Both reasons must drop the capture and report it before the lost focus. The loop sets the
    // capture again on each pass.
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        host.SetCapture();
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(&host, &out);
        EXPECT_FALSE(host.HasCapture());
        EXPECT_EQ(client.Take(), "CaptureChanged|KillFocus");
    }
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&host, &out);
    EXPECT_EQ(client.Take(), "KillFocus");
}

// The Menu key and Shift+F10 reach the client as key downs (it opens the menu at the caret);
// a keyboard context-menu event becomes the Menu key, a mouse one is left to the release.
TEST_F(HostTest, ContextMenuKeysReachTheClient) {
    // The Menu key arrives as 5D. Shift+F10 arrives as 79, with Shift seen as held.
    SendKey(&host, Qt::Key_Menu, Qt::NoModifier, "");
    EXPECT_EQ(client.Take(), "KeyDown 5D");
    SendKey(&host, Qt::Key_F10, Qt::ShiftModifier, "");
    EXPECT_EQ(client.Take(), "KeyDown 79");
    EXPECT_EQ(client.keyStates, "S");
    // A keyboard context-menu event is accepted and becomes a Menu key down. A mouse one produces
    // nothing.
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(3, 4), QPoint(3, 4));
    QCoreApplication::sendEvent(Viewport(), &keyboard);
    EXPECT_TRUE(keyboard.isAccepted());
    EXPECT_EQ(client.Take(), "KeyDown 5D");
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(3, 4), QPoint(3, 4));
    QCoreApplication::sendEvent(Viewport(), &mouse);
    EXPECT_EQ(client.Take(), "");
}

TEST_F(HostTest, ClientPointsMapToTheScreenThroughTheViewport) {
    // Client points are viewport points, so screen coordinates come from the viewport's
    // mapToGlobal.
    const Point screen = host.ClientToScreen(Point{7, 9});
    const QPoint expected = Viewport()->mapToGlobal(QPoint(7, 9));
    EXPECT_EQ(screen.x, expected.x());
    EXPECT_EQ(screen.y, expected.y());
}

TEST_F(HostTest, CursorShapes) {
    const std::pair<CursorKind, Qt::CursorShape> cases[] = {
        {CursorKind::IBeam, Qt::IBeamCursor},
        {CursorKind::Cross, Qt::CrossCursor},
        {CursorKind::Arrow, Qt::ArrowCursor},
    };
    for (const auto& [kind, shape] : cases) {
        // The cursor is set on the viewport, not on the host widget.
        host.SetCursor(kind);
        EXPECT_EQ(Viewport()->cursor().shape(), shape);
    }
}

// ---- Scroll bars ---------------------------------------------------------------------------

TEST_F(HostTest, ScrollInfoMapsToTheQtRangeWithoutEcho) {
    struct Case {
        const char* name;
        ScrollInfo info;
        int minimum, maximum, pageStep, value;
    };
    // Read from the results, ScrollInfo is {min, max, page, pos}, and Qt's maximum is max - page +
    // 1. For example, 99 - 10 + 1 = 90. The position is clamped into the range: 95 becomes 90, and
    // 0 in the offset range becomes 5.
    const Case cases[] = {
        {"within range", {0, 99, 10, 20}, 0, 90, 10, 20},
        {"pos past the last page", {0, 99, 10, 95}, 0, 90, 10, 90},
        {"page covers everything", {0, 9, 20, 5}, 0, 0, 10, 0},
        {"no page", {0, 99, 0, 99}, 0, 99, 0, 99},
        {"offset range", {5, 50, 6, 0}, 5, 45, 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int bar : {SB_HORZ, SB_VERT}) {
            host.SetScrollInfo(bar, c.info);
            const QScrollBar* qbar =
                bar == SB_HORZ ? host.horizontalScrollBar() : host.verticalScrollBar();
            EXPECT_EQ(qbar->minimum(), c.minimum);
            EXPECT_EQ(qbar->maximum(), c.maximum);
            EXPECT_EQ(qbar->pageStep(), c.pageStep);
            EXPECT_EQ(qbar->value(), c.value);
            // GetScrollInfo returns the clamped position, not the requested one.
            EXPECT_EQ(host.GetScrollInfo(bar).pos, c.value);
        }
        // Setting scroll info must not come back to the client as a scroll request.
        EXPECT_EQ(client.Take(), "");
    }
}

TEST_F(HostTest, ScrollBarActionsBecomeScrollRequests) {
    struct Case {
        QAbstractSlider::SliderAction action;
        const char* expected;
    };
    // Each slider action becomes one scroll code. A SliderMove without a drag is code 4 with the
    // bar's current position.
    const Case cases[] = {
        {QAbstractSlider::SliderSingleStepAdd, "VScroll 1 0"},
        {QAbstractSlider::SliderSingleStepSub, "VScroll 0 0"},
        {QAbstractSlider::SliderPageStepAdd, "VScroll 3 0"},
        {QAbstractSlider::SliderPageStepSub, "VScroll 2 0"},
        {QAbstractSlider::SliderToMinimum, "VScroll 6 0"},
        {QAbstractSlider::SliderToMaximum, "VScroll 7 0"},
        {QAbstractSlider::SliderMove, "VScroll 4 20"},  // not dragged: a final position
    };
    // Position 20 is set once before the loop, and every case must end back at 20.
    host.SetScrollInfo(SB_VERT, ScrollInfo{0, 99, 10, 20});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        host.verticalScrollBar()->triggerAction(c.action);
        EXPECT_EQ(client.Take(), c.expected);
        // The client did not move: the bar goes back to what SetScrollInfo said.
        QCoreApplication::processEvents();
        EXPECT_EQ(host.verticalScrollBar()->value(), 20);
    }
    host.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(client.Take(), "HScroll 1 0");
}

TEST_F(HostTest, DraggingTheThumbTracksThenSettles) {
    host.SetScrollInfo(SB_VERT, ScrollInfo{0, 99, 10, 20});
    QScrollBar* bar = host.verticalScrollBar();
    // While the thumb is held down, each new position is reported as code 5 with that position.
    // Letting go sends code 4 with the final position and then code 8 with 0.
    bar->setSliderDown(true);
    bar->setSliderPosition(40);
    bar->setSliderPosition(45);
    bar->setSliderDown(false);
    EXPECT_EQ(client.Take(), "VScroll 5 40|VScroll 5 45|VScroll 4 45|VScroll 8 0");
    QCoreApplication::processEvents();
    // The bar returns to the value SetScrollInfo gave it, because the client never moved it.
    EXPECT_EQ(bar->value(), 20);
}

// ---- Painting through the host -------------------------------------------------------------

TEST_F(HostTest, UpdateWindowPaintsWhatIsInvalidNow) {
    // UpdateWindow paints the invalid rectangle at once, passing that exact rectangle to the
    // client. Painting empties the invalid area, so a second call paints nothing.
    const Rect area{10, 12, 30, 20};
    host.Invalidate(&area);
    host.UpdateWindow();
    EXPECT_EQ(client.Take(), "Paint 10 12 30 20");
    host.UpdateWindow();
    EXPECT_EQ(client.Take(), "");
}

// After scrolling up by 16, only the bottom band is invalid. With a bottom of 200, for example,
// the paint is "Paint 0 184 right 200".
TEST_F(HostTest, ScrollWindowLeavesOnlyTheUncoveredBandToPaint) {
    const Rect clientArea = host.ClientRect();
    host.ScrollWindow(0, -16, clientArea);
    host.UpdateWindow();
    EXPECT_EQ(client.Take(), Format("Paint 0 %d %d %d", clientArea.bottom - 16, clientArea.right,
                                    clientArea.bottom));
}

TEST_F(HostTest, CaretIsDrawnInvertedAfterThePaint) {
    const int flashTime = QApplication::cursorFlashTime();
    // The original flash time is saved so it can be restored at the end of the test.
    QApplication::setCursorFlashTime(0);  // no blinking: the caret is on whenever it is shown
    // The client fills the paint area white, so the caret's inversion shows as black.
    client.paint = [](DrawSurface& surface) {
        surface.FillRect(surface.PaintRect(), Rgb(255, 255, 255));
    };
    host.CreateCaret(2, 16);
    host.SetCaretPos(Point{20, 10});
    // grab renders the viewport with its paint and caret, and each pixel read renders it afresh.
    const auto pixel = [this](int x, int y) {
        return QColor(Viewport()->grab().toImage().pixel(x, y));
    };
    EXPECT_EQ(pixel(20, 10), QColor(Qt::white)) << "created hidden";
    host.ShowCaret();
    EXPECT_EQ(pixel(20, 10), QColor(Qt::black));
    // A 2x16 caret at (20,10) covers x 20 to 21 and y 10 to 25. That makes (21,25) its last pixel,
    // while (22,10) and (20,26) fall just outside.
    EXPECT_EQ(pixel(21, 25), QColor(Qt::black));
    EXPECT_EQ(pixel(22, 10), QColor(Qt::white));
    EXPECT_EQ(pixel(20, 26), QColor(Qt::white));
    host.HideCaret();
    EXPECT_EQ(pixel(20, 10), QColor(Qt::white));
    QApplication::setCursorFlashTime(flashTime);
}

// The measuring surface is used after the host that made it is gone. The comparison font is built
// from the system font for the viewport while the host still exists.
TEST(QtHostMeasuring, MeasuringSurfaceOutlivesTheHost) {
    std::unique_ptr<DrawSurface> surface;
    QFont font;
    {
        QtEditorHost host;
        surface = host.MeasuringSurface();
        font = QtSurface::FontFromLogFont(SystemFontDescription(), host.viewport());
    }
    EXPECT_EQ(surface->TextExtent("\xD6\xD0\xCE\xC4", 4),
              QFontMetrics(font).horizontalAdvance(u"中文"_qs));
}

// ---- QtSurface drawing into an image -------------------------------------------------------

constexpr QRgb kWhite = 0xFFFFFFFF;

struct ImageSurfaceTest : testing::Test {
    // Each test starts from a 160x48 image that SetUp fills white.
    QImage image{160, 48, QImage::Format_RGB32};
    void SetUp() override { image.fill(Qt::white); }

    // Draws with a fresh painter and surface, selecting an unsmoothed 16 px fixed font.
    void Draw(const std::function<void(QtSurface&)>& draw) {
        QPainter painter(&image);
        QtSurface surface(painter, Rect{0, 0, image.width(), image.height()});
        surface.SelectFont(SharpFont());
        draw(surface);
    }

    static LogFont SharpFont() {
        LogFont font = SystemFontDescription();
        // A lone inked pixel blended with white would fail the colour checks, so anti-aliasing is
        // turned off.
        font.lfQuality = 3;  // NONANTIALIASED_QUALITY: every inked pixel has the text colour
        return font;
    }

    QRgb At(int x, int y) const { return image.pixel(x, y); }

    // The bounds of the pixels that are not white, and whether all of them are `colour`.
    QRect Ink(QRgb colour, bool* allInColour) const {
        // A default QRect is null, and each |= grows it to take in one more pixel. If the image is
        // all white, the returned rect stays empty and *allInColour stays true.
        QRect bounds;
        *allInColour = true;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == kWhite) continue;
                bounds |= QRect(x, y, 1, 1);
                if (image.pixel(x, y) != colour) *allInColour = false;
            }
        }
        return bounds;
    }
};

TEST_F(ImageSurfaceTest, TextIsDrawnInTheTextColourInsideItsCell) {
    int extent = 0;
    int height = 0;
    Draw([&](QtSurface& s) {
        s.SetTextColour(Rgb(255, 0, 0));
        s.SetOpaque(false);
        s.TextOut(10, 5,
                  "\xD6\xD0\xCE\xC4"
                  "A",
                  5);  // "中文A"
        extent = s.TextExtent(
            "\xD6\xD0\xCE\xC4"
            "A",
            5);
        height = s.GetTextMetrics().height;
    });
    bool allRed = false;
    // Every inked pixel must be red and lie inside the cell at (10,5) that is extent wide and
    // height tall.
    const QRect ink = Ink(qRgb(255, 0, 0), &allRed);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(allRed);
    EXPECT_TRUE(QRect(10, 5, extent, height).contains(ink))
        << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    // The right-most ink must lie past three quarters of the extent. With an extent of 40, for
    // example, ink must reach beyond x 40.
    EXPECT_GT(ink.right(), 10 + extent * 3 / 4);  // the last character is drawn where measured
}

TEST_F(ImageSurfaceTest, ExtentIsTheAdvanceOfTheDecodedText) {
    struct Case {
        const char* name;
        std::string bytes;
        QString drawn;
    };
    const Case cases[] = {
        {"Han", "\xD6\xD0\xCE\xC4", u"中文"_qs},
        {"ASCII", "abc", "abc"},
        {"tab measured as a space", "a\tb", "a b"},
        {"mixed",
         "\xD6\xD0"
         "a",
         u"中a"_qs},
    };
    Draw([&](QtSurface& s) {
        const QFontMetrics fm(s.Font(), &image);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(QtSurface::DecodeForDrawing(c.bytes.data(), static_cast<int>(c.bytes.size())),
                      c.drawn);
            const int extent = s.TextExtent(c.bytes.data(), static_cast<int>(c.bytes.size()));
            EXPECT_GT(extent, 0);
            // Cached widths are each character's advance in whole pixels, added up; otherwise
            // the stretch is measured whole. Either way it stays within rounding of the run.
            int perCharacter = 0;
            for (const QChar ch : c.drawn) perCharacter += fm.horizontalAdvance(QString(ch));
            EXPECT_EQ(extent, s.UsesCachedWidths() ? perCharacter : fm.horizontalAdvance(c.drawn));
            // The allowed drift is half a pixel per character, rounded up. For 3 characters, (3 +
            // 1) / 2 gives 2 pixels.
            EXPECT_LE(std::abs(extent - fm.horizontalAdvance(c.drawn)), (c.drawn.size() + 1) / 2);
        }
    });
}

// Ink is used only for its bounds here, so its colour argument does not matter: two tabs must
// leave the image white.
TEST_F(ImageSurfaceTest, TabDrawsNothing) {
    Draw([](QtSurface& s) {
        s.SetOpaque(false);
        s.TextOut(4, 4, "\t\t", 2);
    });
    bool unused = false;
    EXPECT_TRUE(Ink(kWhite, &unused).isEmpty());
}

TEST_F(ImageSurfaceTest, OpaqueTextFillsExactlyItsCell) {
    int extent = 0;
    int height = 0;
    Draw([&](QtSurface& s) {
        s.SetBackColour(Rgb(0, 0, 255));
        s.SetOpaque(true);
        s.TextOut(8, 4, "ab", 2);
        extent = s.TextExtent("ab", 2);
        height = s.GetTextMetrics().height;
    });
    const QRgb blue = qRgb(0, 0, 255);
    // These checks test the opaque fill's inside corners at (8,4) and at (8 + extent - 1, 4 +
    // height - 1). The pixels one past the right, one past the bottom and one to the left must
    // stay white.
    EXPECT_EQ(At(8, 4), blue);
    EXPECT_EQ(At(8 + extent - 1, 4 + height - 1), blue);
    EXPECT_EQ(At(8 + extent, 4), kWhite);
    EXPECT_EQ(At(8, 4 + height), kWhite);
    EXPECT_EQ(At(7, 4), kWhite);
}

TEST_F(ImageSurfaceTest, FillInvertLinesAndClip) {
    Draw([](QtSurface& s) {
        // Rectangles exclude their right and bottom edges, as the cases below check at x 5 and y
        // 7.
        s.FillRect(Rect{2, 3, 5, 7}, Rgb(10, 20, 30));  // COLORREF is 0x00BBGGRR
        s.FillRect(Rect{40, 0, 50, 10}, Rgb(255, 0, 0));
        s.InvertRect(Rect{40, 0, 60, 10});  // red -> cyan, white -> black
        s.SetPen(Rgb(0, 128, 0), 1);
        s.MoveTo(70, 2);
        s.LineTo(74, 2);  // the end point is not drawn
        s.MoveTo(80, 6);
        s.LineTo(80, 2);  // upwards: 3..6
        s.SetClip(Rect{100, 0, 110, 10});
        s.FillRect(Rect{90, 0, 120, 10}, Rgb(0, 0, 0));
    });
    const struct {
        const char* what;
        int x, y;
        QRgb colour;
    } cases[] = {
        {"fill", 2, 3, qRgb(10, 20, 30)},
        {"fill's right edge excluded", 5, 3, kWhite},
        {"fill's bottom edge excluded", 2, 7, kWhite},
        {"inverted red", 45, 5, qRgb(0, 255, 255)},
        {"inverted white", 55, 5, qRgb(0, 0, 0)},
        {"line start", 70, 2, qRgb(0, 128, 0)},
        {"line before end", 73, 2, qRgb(0, 128, 0)},
        {"line end excluded", 74, 2, kWhite},
        {"upward line start", 80, 6, qRgb(0, 128, 0)},
        {"upward line before end", 80, 3, qRgb(0, 128, 0)},
        {"upward line end excluded", 80, 2, kWhite},
        {"inside the clip", 100, 5, qRgb(0, 0, 0)},
        {"outside the clip", 99, 5, kWhite},
        {"outside the clip, right", 110, 5, kWhite},
    };
    // Every case is checked, and SCOPED_TRACE names the one that fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(At(c.x, c.y), c.colour);
    }
}

TEST(QtSurfaceFont, LogFontFieldsBecomeQFontProperties) {
    // Each variant starts from the system font description, changes one field, and converts with
    // no device.
    const auto make = [](auto change) {
        LogFont font = SystemFontDescription();
        change(font);
        return QtSurface::FontFromLogFont(font, nullptr);
    };
    EXPECT_EQ(make([](LogFont& f) { f.lfHeight = -20; }).pixelSize(), 20);
    EXPECT_EQ(make([](LogFont&) {}).family(), u"Monospace"_qs);
    EXPECT_TRUE(make([](LogFont&) {}).fixedPitch());
    EXPECT_EQ(make([](LogFont& f) { f.lfWeight = 700; }).weight(), QFont::Bold);
    EXPECT_EQ(make([](LogFont& f) { f.lfWeight = 0; }).weight(), QFont::Normal);
    EXPECT_TRUE(make([](LogFont& f) { f.lfItalic = 1; }).italic());
    EXPECT_TRUE(make([](LogFont& f) { f.lfUnderline = 1; }).underline());
    EXPECT_TRUE(make([](LogFont& f) { f.lfStrikeOut = 1; }).strikeOut());
    EXPECT_EQ(make([](LogFont& f) { std::strcpy(f.lfFaceName, "\xCB\xCE\xCC\xE5"); }).family(),
              u"宋体"_qs);
    // A positive height gives the cell height: the font's metric height must land between 18 and
    // 20, and the pixel size must fall below 20.
    const QFont cell = make([](LogFont& f) { f.lfHeight = 20; });
    const int cellHeight = QFontMetrics(cell).height();
    EXPECT_LE(cellHeight, 20);
    EXPECT_GE(cellHeight, 18);
    EXPECT_LT(cell.pixelSize(), 20);  // the internal leading comes out of the cell
}

TEST(QtSurfaceFont, MetricsHangTogether) {
    // A surface with no device must still give metrics that hold together.
    QtSurface surface(static_cast<const QPaintDevice*>(nullptr));
    const TextMetrics m = surface.GetTextMetrics();
    EXPECT_EQ(m.height, m.ascent + m.descent);
    // The internal leading is height - 16, so the default font's character height is 16 pixels.
    EXPECT_EQ(m.internalLeading, m.height - 16);
    EXPECT_GT(m.aveCharWidth, 0);
    EXPECT_GE(m.maxCharWidth, m.aveCharWidth);
    // A tab measures the same as a space.
    EXPECT_EQ(surface.TextExtent("\t", 1), surface.TextExtent(" ", 1));
}

// ---- System colours ------------------------------------------------------------------------

TEST(QtSystemColours, PaletteRolesBecomeSystemColours) {
    // Each role is given a distinct colour so that a swapped mapping shows up. The Disabled Text
    // colour becomes GrayText and Dark becomes ButtonShadow.
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Active, QPalette::Text, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Base, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(7, 8, 9));
    palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(10, 11, 12));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(13, 14, 15));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(16, 17, 18));
    palette.setColor(QPalette::Active, QPalette::Dark, QColor(19, 20, 21));
    QApplication::setPalette(palette);
    LoadSystemColoursFromQt();
    const std::pair<SystemColourRole, COLORREF> cases[] = {
        {SystemColourRole::WindowText, Rgb(1, 2, 3)},
        {SystemColourRole::Window, Rgb(4, 5, 6)},
        {SystemColourRole::Highlight, Rgb(7, 8, 9)},
        {SystemColourRole::HighlightText, Rgb(10, 11, 12)},
        {SystemColourRole::ButtonFace, Rgb(13, 14, 15)},
        {SystemColourRole::GrayText, Rgb(16, 17, 18)},
        {SystemColourRole::ButtonShadow, Rgb(19, 20, 21)},
    };
    for (const auto& [role, colour] : cases) {
        EXPECT_EQ(SystemColour(role), colour) << static_cast<int>(role);
    }
    // The saved palette is restored and the colours reloaded, so later tests see the original
    // system colours.
    QApplication::setPalette(saved);
    LoadSystemColoursFromQt();
}

}  // namespace
}  // namespace platform

int main(int argc, char** argv) {
    // gtest takes out its own flags before QApplication sees the arguments.
    testing::InitGoogleTest(&argc, argv);
    // No windows on the desktop, and a program that runs where there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The code page stays selected until RUN_ALL_TESTS returns, so it covers every test.
    const platform::ScopedAnsiCodePage gbk(936);  // the expectations are GBK bytes
    return RUN_ALL_TESTS();
}
