// The editor in a real Win32 window: messages in the queue reach the view as the Qt host's
// events do, and the window's caret, scroll bars, capture and pixels agree with the view.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/gdi_font.h"
#include "tests/win32/win32_host_fixture.h"

// After windows.h, which the fixture brings.
#include <commctrl.h>

namespace win32_host_test {
namespace {

// ---- Typed characters ----------------------------------------------------------------------

struct TypingCase {
    const char* name;
    std::u16string typed;  // sent as one WM_CHAR per UTF-16 unit
    std::string expected;  // the document's bytes in code page 936
};

const TypingCase kTypingCases[] = {
    {"ascii", u"mov eax, 1", "mov eax, 1"},
    {"chinese becomes gbk double bytes", u"\u4F60\u597D", "\xC4\xE3\xBA\xC3"},
    {"mixed", u"db '\u4E2D'", "db '\xD6\xD0'"},
    {"hangul is not in gbk and is dropped", u"a\uD55Cb", "ab"},
    {"a surrogate pair outside gbk is dropped whole", u"a\U00020000b", "ab"},
    {"a lone low surrogate is dropped",
     u"a\xDC00"
     u"b",
     "ab"},
    {"a lone high surrogate is dropped",
     u"a\xD800"
     u"b",
     "ab"},
    {"control characters type nothing", u"a\t\b\x01z", "az"},
};

TEST(Win32HostTyping, CharMessagesBecomeCodePageBytes) {
    HostedEditor editor;
    for (const TypingCase& c : kTypingCases) {
        editor.SetText("");
        editor.TypeUnits(Utf16(c.typed));
        EXPECT_EQ(editor.Text(), c.expected) << c.name;
    }
}

// Return arrives as a key and as the character CR: the line breaks once.
TEST(Win32HostTyping, ReturnKeyAndItsCharacterBreakTheLineOnce) {
    HostedEditor editor;
    editor.TypeUnits(L"ab");
    PostMessageW(editor.Window(), WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(editor.Window(), WM_CHAR, L'\r', 1);
    editor.TypeUnits(L"c");
    EXPECT_EQ(editor.Text(), "ab\nc");
    EXPECT_EQ(editor.Doc().rowCount, 2);
}

TEST(Win32HostTyping, SystemCaretFollowsTheViewsCaret) {
    HostedEditor editor;
    editor.TypeUnits(Utf16(u"mov eax, 1 ; \u6CE8\u91CA"));
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &thread));
    EXPECT_EQ(thread.hwndCaret, editor.Window());
    POINT caret{};
    ASSERT_TRUE(GetCaretPos(&caret));
    const POINT expected = editor.ViewCaretInClient();
    EXPECT_EQ(caret.x, expected.x);
    EXPECT_EQ(caret.y, expected.y);
    EXPECT_GT(caret.x, editor.View().m_rcText.left + 100);  // it moved with the typing
    PostMessageW(editor.Window(), WM_KEYDOWN, VK_HOME, 1);
    editor.TypeUnits(L"");
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, editor.View().m_rcText.left);
}

// ---- Input method --------------------------------------------------------------------------

// Records what reaches the handlers of typed text.
class TypingRecorder : public platform::CWnd {
public:
    std::vector<std::string> results;  // OnImeComposition's strings
    std::string chars;                 // OnChar's bytes
    void OnChar(unsigned byte, unsigned, unsigned) override {
        chars.push_back(static_cast<char>(byte));
    }
    void OnImeComposition(const std::string& bytes) override { results.push_back(bytes); }
};

// Sets a composition string through imm32 and completes it, as an input method does when the
// user accepts a candidate: the result arrives with WM_IME_COMPOSITION and GCS_RESULTSTR.
void CommitThroughImm(HWND window, std::wstring text) {
    const HIMC context = ImmGetContext(window);
    ASSERT_NE(context, nullptr);
    ImmSetOpenStatus(context, TRUE);
    ASSERT_TRUE(ImmSetCompositionStringW(context, SCS_SETSTR, text.data(),
                                         static_cast<DWORD>(text.size() * sizeof(wchar_t)), nullptr,
                                         0));
    PumpUntilIdle();
    ASSERT_TRUE(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
    PumpUntilIdle();
    ImmReleaseContext(window, context);
}

// The result string reaches OnImeComposition once, as code-page bytes without the characters
// the page lacks, and not again as characters (the default processing would send them).
TEST(Win32HostInputMethod, ResultStringReachesTheClientOnceAsCodePageBytes) {
    TypingRecorder client;
    platform::Win32EditorHost host(nullptr, platform::Rect{40, 40, 300, 200});
    host.SetClient(&client);
    SetForegroundWindow(host.Handle());
    ::SetFocus(host.Handle());
    PumpUntilIdle();
    CommitThroughImm(host.Handle(), Utf16(u"\u4F60\u597D\uD55C!"));
    ASSERT_EQ(client.results.size(), 1u);
    EXPECT_EQ(client.results.front(), "\xC4\xE3\xBA\xC3!");
    EXPECT_EQ(client.chars, "");
    host.SetClient(nullptr);
}

TEST(Win32HostInputMethod, ResultStringIsTypedIntoTheDocument) {
    HostedEditor editor;
    editor.TypeUnits(L"db '");
    CommitThroughImm(editor.Window(), Utf16(u"\u4E2D\u6587"));
    editor.TypeUnits(L"'");
    EXPECT_EQ(editor.Text(), "db '\xD6\xD0\xCE\xC4'");
}

TEST(Win32HostInputMethod, CompositionAndCandidateWindowsStartAtTheCaret) {
    HostedEditor editor;
    editor.TypeUnits(L"mov eax");
    const HIMC context = ImmGetContext(editor.Window());
    ASSERT_NE(context, nullptr);
    COMPOSITIONFORM composition{};
    ASSERT_TRUE(ImmGetCompositionWindow(context, &composition));
    const POINT caret = editor.ViewCaretInClient();
    EXPECT_EQ(composition.ptCurrentPos.x, caret.x);
    EXPECT_EQ(composition.ptCurrentPos.y, caret.y);
    EXPECT_GT(caret.x, editor.View().m_rcText.left);

    // Where the view asks for it explicitly, that rectangle wins.
    const platform::Rect asked{50, 60, 52, 80};
    editor.Host().SetImeCursorRect(asked);
    ASSERT_TRUE(ImmGetCompositionWindow(context, &composition));
    EXPECT_EQ(composition.ptCurrentPos.x, asked.left);
    EXPECT_EQ(composition.ptCurrentPos.y, asked.top);
    CANDIDATEFORM candidates{};
    ASSERT_TRUE(ImmGetCandidateWindow(context, 0, &candidates));
    EXPECT_EQ(candidates.dwStyle, static_cast<DWORD>(CFS_EXCLUDE));
    EXPECT_EQ(candidates.ptCurrentPos.y, asked.bottom);
    EXPECT_EQ(candidates.rcArea.top, asked.top);
    ImmReleaseContext(editor.Window(), context);
}

// ---- Scroll bars ---------------------------------------------------------------------------

std::string ManyLines(int count) {
    std::string text;
    text.reserve(static_cast<size_t>(count) * 12);
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// The message carries the thumb's position in 16 bits; past 65,535 rows only the 32-bit
// position the scroll bar keeps (SIF_TRACKPOS) is right. Outside a drag the system's tracked
// position is the bar's position, which the test sets the way a drag would have moved it.
TEST(Win32HostScrolling, ThumbTrackingReachesRowsPastSixteenBits) {
    HostedEditor editor;
    editor.SetText(ManyLines(100000));
    const struct {
        int code;
        int row;
    } cases[] = {{SB_THUMBTRACK, 70000},
                 {SB_THUMBTRACK, 65536},
                 {SB_THUMBPOSITION, 99000},
                 {SB_THUMBTRACK, 1234}};
    for (const auto& c : cases) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        info.nPos = c.row;
        ::SetScrollInfo(editor.Window(), SB_VERT, &info, FALSE);
        editor.Post(WM_VSCROLL, MAKEWPARAM(c.code, c.row & 0xFFFF), 0);
        EXPECT_EQ(editor.View().m_nTopRow, c.row) << c.row;
        info.fMask = SIF_POS;
        ::GetScrollInfo(editor.Window(), SB_VERT, &info);
        EXPECT_EQ(info.nPos, c.row) << c.row;
    }
}

// Presses the left button at a screen point, moves to another and releases, as the mouse
// does (input the system turns into messages, double clicks and thumb tracking included).
void MouseDrag(POINT from, POINT to) {
    SetCursorPos(from.x, from.y);
    PumpUntilIdle();
    INPUT inputs[4]{};
    for (INPUT& input : inputs) input.type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    for (int i = 1; i <= 2; ++i) {
        inputs[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        inputs[i].mi.dx = MulDiv(to.x, 65536, GetSystemMetrics(SM_CXSCREEN));
        inputs[i].mi.dy = MulDiv(to.y, 65536, GetSystemMetrics(SM_CYSCREEN));
    }
    inputs[3].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(4, inputs, sizeof(INPUT)), 4u);
    PumpUntilIdle();
}

// The thumb dragged with the mouse to 70 % of the bar: the system tracks it and sends
// SB_THUMBTRACK messages whose 16-bit position has wrapped.
TEST(Win32HostScrolling, DraggingTheThumbReachesRowsPastSixteenBits) {
    HostedEditor editor;
    editor.SetText(ManyLines(100000));
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(editor.Window(), OBJID_VSCROLL, &bar));
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    const POINT thumb{x, bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
    const POINT target{
        x, bar.rcScrollBar.top + (bar.rcScrollBar.bottom - bar.rcScrollBar.top) * 7 / 10};
    MouseDrag(thumb, target);
    EXPECT_GT(editor.View().m_nTopRow, 65535);
    EXPECT_LT(editor.View().m_nTopRow, 80000);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    ASSERT_TRUE(::GetScrollInfo(editor.Window(), SB_VERT, &info));
    EXPECT_EQ(info.nPos, editor.View().m_nTopRow);
}

TEST(Win32HostScrolling, LineAndPageRequestsAndTheWheelMoveTheTopRow) {
    HostedEditor editor;
    editor.SetText(ManyLines(1000));
    editor.Post(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(editor.View().m_nTopRow, 1);
    editor.Post(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    const int afterPage = editor.View().m_nTopRow;
    EXPECT_GT(afterPage, 2);
    // The wheel's point is in screen coordinates; one notch down scrolls by the system's lines.
    POINT screen{10, 10};
    ClientToScreen(editor.Window(), &screen);
    editor.Post(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    EXPECT_EQ(editor.View().m_nTopRow, afterPage + editor.Host().WheelScrollLines());
}

// ---- Mouse ---------------------------------------------------------------------------------

// A point in the middle of the character cell at `offset` of the text row `row`.
LPARAM PointAt(CKivCodeEditorView& view, int row, int offset) {
    TextPos pos{offset, row};
    const int x = view.TextToClientX(view.XOfPosition(pos)) + 1;
    const int y = view.TextToClientY(view.RowTop(row)) + EditorFontMetrics().LineHeight / 2;
    return HostedEditor::ClientPoint(x, y);
}

TEST(Win32HostMouse, LostCaptureEndsTheSelectionDrag) {
    HostedEditor editor;
    editor.SetText("first line of text\r\nsecond line of text\r\nthird line\r\n");
    editor.Post(WM_LBUTTONDOWN, MK_LBUTTON, PointAt(editor.View(), 0, 2));
    editor.Post(WM_MOUSEMOVE, MK_LBUTTON, PointAt(editor.View(), 1, 4));
    ASSERT_TRUE(editor.Host().HasCapture());
    TextPos start, end;
    ASSERT_EQ(editor.View().GetSelectionRange(start, end), 1);
    EXPECT_EQ(end, (TextPos{4, 1}));

    // Another window takes the mouse: the system tells the view with WM_CAPTURECHANGED.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                 nullptr, nullptr, nullptr, nullptr);
    ::SetCapture(other);
    PumpUntilIdle();
    EXPECT_FALSE(editor.Host().HasCapture());
    EXPECT_EQ(editor.View().m_bMouseSelecting, 0);

    // Later moves (with the button still down as far as the message says) extend nothing.
    ::ReleaseCapture();
    editor.Post(WM_MOUSEMOVE, MK_LBUTTON, PointAt(editor.View(), 2, 6));
    ASSERT_EQ(editor.View().GetSelectionRange(start, end), 1);
    EXPECT_EQ(start, (TextPos{2, 0}));
    EXPECT_EQ(end, (TextPos{4, 1}));
    DestroyWindow(other);
}

// Two clicks of the mouse at one point: the window class asks for double clicks, so the second
// press arrives as WM_LBUTTONDBLCLK.
TEST(Win32HostMouse, DoubleClickSelectsAWord) {
    HostedEditor editor;
    editor.SetText("mov eax, ebx\r\n");
    const LPARAM insideEax = PointAt(editor.View(), 0, 5);
    POINT screen{static_cast<short>(LOWORD(insideEax)), static_cast<short>(HIWORD(insideEax))};
    ClientToScreen(editor.Window(), &screen);
    MouseDrag(screen, screen);
    MouseDrag(screen, screen);
    TextPos start, end;
    ASSERT_EQ(editor.View().GetSelectionRange(start, end), 1);
    EXPECT_EQ(start, (TextPos{4, 0}));
    EXPECT_EQ(end, (TextPos{7, 0}));
    EXPECT_FALSE(editor.Host().HasCapture());
}

TEST(Win32HostMouse, AClickTakesTheFocusFromAnotherWindow) {
    HostedEditor editor;
    editor.SetText("abc\r\n");
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20,
                                editor.Window(), nullptr, nullptr, nullptr);
    ::SetFocus(edit);
    PumpUntilIdle();
    ASSERT_FALSE(editor.Host().HasFocus());
    editor.Post(WM_LBUTTONDOWN, MK_LBUTTON, PointAt(editor.View(), 0, 2));
    editor.Post(WM_LBUTTONUP, 0, PointAt(editor.View(), 0, 2));
    EXPECT_TRUE(editor.Host().HasFocus());
    EXPECT_EQ(editor.View().CaretPos(), (TextPos{2, 0}));
    DestroyWindow(edit);
}

// ---- Keys, context menus, cursors ---------------------------------------------------------

// Records the key, context-menu and cursor handlers' calls.
class InputRecorder : public platform::CWnd {
public:
    struct KeyCall {
        unsigned key;
        unsigned repeat;
        unsigned flags;
    };
    std::vector<KeyCall> keys;
    std::vector<platform::Point> contextMenus;
    void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override {
        keys.push_back(KeyCall{key, repeat, flags});
    }
    void OnContextMenu(platform::Point point) override { contextMenus.push_back(point); }
    bool OnSetCursor(int hitArea) override {
        Window()->SetCursor(platform::CursorKind::IBeam);
        return true;
    }
};

// A window of its own for a recording client, focused.
struct RecordedWindow {
    InputRecorder client;
    platform::Win32EditorHost host{nullptr, platform::Rect{40, 40, 340, 240}};
    RecordedWindow() {
        host.SetClient(&client);
        SetForegroundWindow(host.Handle());
        ::SetFocus(host.Handle());
        PumpUntilIdle();
    }
    ~RecordedWindow() { host.SetClient(nullptr); }
    void Send(UINT message, WPARAM wParam, LPARAM lParam) {
        SendMessageW(host.Handle(), message, wParam, lParam);
    }
};

LPARAM KeyInfo(unsigned repeat, bool wasDown, bool altDown) {
    return static_cast<LPARAM>(repeat | (altDown ? 1u << 29 : 0u) | (wasDown ? 1u << 30 : 0u));
}

TEST(Win32HostKeys, VirtualKeysReachTheClientExceptAltCombinations) {
    const struct {
        const char* name;
        UINT message;
        WPARAM key;
        LPARAM info;
        bool delivered;
        unsigned repeat;
        bool repeatFlag;
    } cases[] = {
        {"a key", WM_KEYDOWN, VK_LEFT, KeyInfo(1, false, false), true, 1, false},
        {"auto-repeat", WM_KEYDOWN, VK_DOWN, KeyInfo(3, true, false), true, 3, true},
        {"F10 comes as a system key", WM_SYSKEYDOWN, VK_F10, KeyInfo(1, false, false), true, 1,
         false},
        {"Alt+X is the system's", WM_SYSKEYDOWN, 'X', KeyInfo(1, false, true), false, 0, false},
    };
    for (const auto& c : cases) {
        RecordedWindow window;
        window.Send(c.message, c.key, c.info);
        if (!c.delivered) {
            EXPECT_TRUE(window.client.keys.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(window.client.keys.size(), 1u) << c.name;
        EXPECT_EQ(window.client.keys[0].key, c.key) << c.name;
        EXPECT_EQ(window.client.keys[0].repeat, c.repeat) << c.name;
        EXPECT_EQ((window.client.keys[0].flags & KF_REPEAT) != 0, c.repeatFlag) << c.name;
    }
}

// The right button's release asks for the context menu once, at the client point; the
// keyboard's WM_CONTEXTMENU (the Menu key already went to the client as a key) asks nothing.
TEST(Win32HostKeys, ContextMenuIsAskedForOnceByTheRightButton) {
    RecordedWindow window;
    window.Send(WM_RBUTTONDOWN, MK_RBUTTON, HostedEditor::ClientPoint(30, 40));
    window.Send(WM_RBUTTONUP, 0, HostedEditor::ClientPoint(30, 40));
    PumpUntilIdle();
    ASSERT_EQ(window.client.contextMenus.size(), 1u);
    EXPECT_EQ(window.client.contextMenus[0].x, 30);
    EXPECT_EQ(window.client.contextMenus[0].y, 40);
    window.Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.host.Handle()), -1);
    EXPECT_EQ(window.client.contextMenus.size(), 1u);
}

TEST(Win32HostKeys, WaitCursorCoversTheClientsCursorWhileCallsNest) {
    RecordedWindow window;
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    const HCURSOR ibeam = LoadCursorW(nullptr, IDC_IBEAM);
    const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    const WPARAM self = reinterpret_cast<WPARAM>(window.host.Handle());
    window.Send(WM_SETCURSOR, self, overClient);
    EXPECT_EQ(GetCursor(), ibeam);
    window.host.BeginWaitCursor();
    window.host.BeginWaitCursor();
    window.Send(WM_SETCURSOR, self, overClient);
    EXPECT_EQ(GetCursor(), wait);
    window.host.EndWaitCursor();
    window.Send(WM_SETCURSOR, self, overClient);
    EXPECT_EQ(GetCursor(), wait);
    window.host.EndWaitCursor();
    window.Send(WM_SETCURSOR, self, overClient);
    EXPECT_EQ(GetCursor(), ibeam);
}

// ---- Timers, cursors, failures -------------------------------------------------------------

class TimerRecorder : public platform::CWnd {
public:
    std::vector<int> timers;
    bool failOnChar = false;
    int chars = 0;
    void OnTimer(int id) override { timers.push_back(id); }
    void OnChar(unsigned, unsigned, unsigned) override {
        ++chars;
        if (failOnChar) throw std::runtime_error("handler failed");
    }
};

TEST(Win32HostServices, TimersReachTheClientWithTheirIds) {
    TimerRecorder client;
    platform::Win32EditorHost host(nullptr, platform::Rect{0, 0, 200, 100});
    host.SetClient(&client);
    host.SetTimer(0x4453, 10);
    const DWORD start = GetTickCount();
    MSG message;
    while (client.timers.empty() && GetTickCount() - start < 2000 &&
           GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    host.KillTimer(0x4453);
    ASSERT_FALSE(client.timers.empty());
    EXPECT_EQ(client.timers.front(), 0x4453);
    host.SetClient(nullptr);
}

class LeaveRecorder : public platform::CWnd {
public:
    int leaves = 0;
    void OnMouseLeave() override { ++leaves; }
};

// The tooltip window the host owns, or null.
HWND OwnedToolTip(HWND owner) {
    struct Search {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (GetWindow(window, GW_OWNER) == s->owner && lstrcmpiW(name, TOOLTIPS_CLASSW) == 0) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(Win32HostServices, ToolTipShowsTheDecodedTextAndHides) {
    LeaveRecorder client;
    platform::Win32EditorHost host(nullptr, platform::Rect{0, 0, 300, 200});
    host.SetClient(&client);
    host.ShowToolTip(platform::Point{10, 40}, "\xB4\xED\xCE\xF3: bad operand");
    const HWND tip = OwnedToolTip(host.Handle());
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    wchar_t text[128] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = host.Handle();
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(std::wstring(text), std::wstring(L"\u9519\u8BEF: bad operand"));
    host.HideToolTip();
    EXPECT_FALSE(IsWindowVisible(tip));
    // The pointer leaving the window reaches the client.
    SendMessageW(host.Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(client.leaves, 1);
    host.SetClient(nullptr);
}

TEST(Win32HostServices, AnExceptionInAHandlerIsReportedAndTheWindowGoesOn) {
    std::vector<std::string> reports;
    platform::Win32EditorHost::SetExceptionReporter(
        [&reports](const char* what) { reports.emplace_back(what); });
    TimerRecorder client;
    platform::Win32EditorHost host(nullptr, platform::Rect{0, 0, 200, 100});
    host.SetClient(&client);
    client.failOnChar = true;
    PostMessageW(host.Handle(), WM_CHAR, L'a', 1);
    PumpUntilIdle();
    client.failOnChar = false;
    PostMessageW(host.Handle(), WM_CHAR, L'b', 1);
    PumpUntilIdle();
    platform::Win32EditorHost::SetExceptionReporter(nullptr);
    EXPECT_EQ(client.chars, 2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front(), "handler failed");
    host.SetClient(nullptr);
}

TEST(Win32HostServices, ScrollBarsKeepThirtyTwoBitRangesAndHideOnRequest) {
    TimerRecorder client;
    platform::Win32EditorHost host(nullptr, platform::Rect{0, 0, 300, 200});
    host.SetClient(&client);
    host.SetScrollInfo(SB_VERT, platform::ScrollInfo{0, 200000, 30, 150000});
    const platform::ScrollInfo read = host.GetScrollInfo(SB_VERT);
    EXPECT_EQ(read.max, 200000);
    EXPECT_EQ(read.page, 30);
    EXPECT_EQ(read.pos, 150000);
    const int widthWithBar = host.ClientRect().Height();
    host.ShowScrollBar(SB_HORZ, false);
    EXPECT_EQ(GetWindowLongPtrW(host.Handle(), GWL_STYLE) & WS_HSCROLL, 0);
    EXPECT_GT(host.ClientRect().Height(), widthWithBar);
    host.SetClient(nullptr);
}

// Wrapping at the window width hides the horizontal bar; the range the view keeps giving it
// must not bring it back (the system shows a bar whose range needs scrolling).
TEST(Win32HostScrolling, HorizontalBarStaysHiddenWhileWrapping) {
    HostedEditor editor;
    editor.SetText(std::string(300, 'x') + "\r\nshort\r\n");
    auto horizontalBarShown = [&] {
        return (GetWindowLongPtrW(editor.Window(), GWL_STYLE) & WS_HSCROLL) != 0;
    };
    ASSERT_TRUE(horizontalBarShown());
    editor.View().SetWrapMode(1, 0);
    PumpUntilIdle();
    EXPECT_FALSE(horizontalBarShown());
    EXPECT_GT(editor.Doc().rowCount, 3);  // the long line was wrapped
    PostMessageW(editor.Window(), WM_KEYDOWN, VK_END, 1);
    editor.TypeUnits(L"y");
    EXPECT_FALSE(horizontalBarShown());
    // A narrower window gives the bar a new page size.
    SetWindowPos(editor.Window(), nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    PumpUntilIdle();
    EXPECT_FALSE(horizontalBarShown());
    editor.View().SetWrapMode(0, 0);
    PumpUntilIdle();
    EXPECT_TRUE(horizontalBarShown());
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    ASSERT_TRUE(::GetScrollInfo(editor.Window(), SB_HORZ, &info));
    EXPECT_EQ(info.nMax, editor.Host().GetScrollInfo(SB_HORZ).max);
    EXPECT_GT(info.nMax, 0);
}

TEST(Win32HostServices, ClosingTheWindowDetachesTheClient) {
    TimerRecorder client;
    bool closed = false;
    auto host =
        std::make_unique<platform::Win32EditorHost>(nullptr, platform::Rect{0, 0, 200, 100});
    host->SetClient(&client);
    host->SetClosedHandler([&closed] { closed = true; });
    SendMessageW(host->Handle(), WM_CLOSE, 0, 0);
    PumpUntilIdle();
    EXPECT_TRUE(closed);
    EXPECT_EQ(host->Handle(), nullptr);
    EXPECT_EQ(host->Client(), nullptr);
    EXPECT_EQ(client.Window(), nullptr);
    host.reset();  // nothing left to destroy
}

// ---- Painting --------------------------------------------------------------------------------

// PrintWindow asks the window to paint its client area into another DC: the picture is the one
// the screen shows.
TEST(Win32HostPainting, PrintedClientAreaEqualsTheScreen) {
    HostedEditor editor(500, 300);
    editor.SetText("; \xD6\xD0\xCE\xC4\xD7\xA2\xCA\xCD\r\nmov eax, [ebx+4]\r\n\tret\r\n");
    editor.View().SelectRange(1, 2, 2, 1);
    HideCaret(editor.Window());
    RedrawWindow(editor.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpUntilIdle();
    const ClientPixels screen(editor.Window());
    const ClientPixels printed(editor.Window(), ClientPixels::Source::PrintWindow);
    ASSERT_EQ(printed.Width(), screen.Width());
    int differing = 0;
    int inked = 0;
    const uint32_t background = screen.Pixel(screen.Width() - 3, screen.Height() - 3);
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            differing += screen.Pixel(x, y) != printed.Pixel(x, y) ? 1 : 0;
            inked += screen.Pixel(x, y) != background ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 500);  // text, numbers, ruler and selection were painted
}

// ---- Pixels: glyphs where the caret says ---------------------------------------------------

struct InkCase {
    const char* face;
    int pixels;
    std::u16string text;
};

// The right ink edge of the last character drawn alone at x = 0, and its advance, measured
// with plain GDI in a bitmap: where that character's ink must end in the window when it is
// drawn with its right edge at the caret.
struct LastGlyph {
    int inkRight = -1;
    int advance = 0;
};

LastGlyph MeasureLastGlyph(const platform::LogFont& font, wchar_t last) {
    LastGlyph glyph;
    const LOGFONTW description = platform::ToLogFontW(font);
    HFONT handle = CreateFontIndirectW(&description);
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 200;
    info.bmiHeader.biHeight = -100;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, handle);
    const RECT all{0, 0, 200, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 0, 0, &last, 1);
    SIZE size{};
    GetTextExtentPoint32W(dc, &last, 1, &size);
    glyph.advance = size.cx;
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    for (int x = 199; x >= 0 && glyph.inkRight < 0; --x) {
        for (int y = 0; y < 100; ++y) {
            if ((pixels[y * 200 + x] & 0xFFFFFF) != 0xFFFFFF) {
                glyph.inkRight = x;
                break;
            }
        }
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteObject(handle);
    return glyph;
}

class CaretAtGlyphs : public testing::TestWithParam<InkCase> {};

// Every glyph of a typed line lands at the sum of the advances before it: the ink of the last
// one ends where that glyph drawn alone ends, counted back from the caret.
TEST_P(CaretAtGlyphs, CaretXIsTheAdvanceSumOfTheDrawnGlyphs) {
    const InkCase& c = GetParam();
    if (!platform::IsFontFamilyInstalled(Wide(c.face))) GTEST_SKIP() << c.face << " missing";
    const platform::LogFont font = FontNamed(c.face, c.pixels);
    HostedEditor editor(700, 200, &font);
    editor.View().SetShowLineBreaks(false);  // its mark would be ink right of the caret
    editor.TypeUnits(Utf16(c.text));
    HideCaret(editor.Window());  // the caret's own pixels are not ink
    RedrawWindow(editor.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpUntilIdle();
    const ClientPixels screen(editor.Window());
    const POINT caret = editor.ViewCaretInClient();
    const int rowTop = editor.View().TextToClientY(editor.View().m_ptCaret.y);
    const int rowBottom = rowTop + EditorFontMetrics().LineHeight;
    const uint32_t background = screen.Pixel(screen.Width() - 5, rowTop + 1);
    const int inkRight = screen.RightmostInk(rowTop, rowBottom, screen.Width() - 10, background);
    const LastGlyph last = MeasureLastGlyph(font, static_cast<wchar_t>(c.text.back()));
    ASSERT_GE(last.inkRight, 0);
    EXPECT_EQ(inkRight, caret.x - last.advance + last.inkRight)
        << c.face << ": caret " << caret.x << ", last glyph advance " << last.advance << ", ink "
        << last.inkRight;
    // The line is long enough that a drift of a fraction of a pixel per glyph would show.
    EXPECT_GT(caret.x - editor.View().m_rcText.left, 200);
}

INSTANTIATE_TEST_SUITE_P(
    FixedCjkAndProportional, CaretAtGlyphs,
    testing::Values(InkCase{"WenQuanYi Micro Hei Mono", 15,
                            u"mov eax, [ebx+4] ; \u4E2D\u6587\u6CE8\u91CA lodsb W"},
                    InkCase{"DejaVu Sans", 13,
                            u"mov eax, [ebx+4] ; \u4F60\u597D fiery WAVE To. lodsb W"}),
    [](const testing::TestParamInfo<InkCase>& info) {
        std::string name;
        for (const char* p = info.param.face; *p != 0; ++p) {
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        }
        return name;
    });

}  // namespace
}  // namespace win32_host_test
