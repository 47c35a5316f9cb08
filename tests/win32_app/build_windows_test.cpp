// The build's Win32 windows: the modeless output window and its clickable lines, the modal
// result window and its copying, the progress box and its Cancel, the wait cursor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "app/nasm/code_page_text.h"
#include "app/win32/build_output_window.h"
#include "app/win32/build_progress_box.h"
#include "app/win32/build_result_window.h"
#include "app/win32/win32_build_windows.h"
#include "build_windows_fixture.h"

namespace {

using build_windows_test::ClearClipboard;
using build_windows_test::ClipboardText;
using build_windows_test::OwnerWindow;
using build_windows_test::PumpUntilIdle;
using build_windows_test::TextOf;

nasm::BuildOutput ThreeLineOutput() {
    nasm::BuildOutput output;
    // Each line ends in CR LF, the line break a multi-line edit box takes, so the box shows
    // exactly the three lines the click cases index 0 to 2.
    output.text = "第2行出错：\r\n例子.asm:2: error: 无效的指令\r\n例子.asm: 注释行\r\n";
    output.errorLine = 2;
    output.lineTargets = {0, 2, 0};
    return output;
}

// Coordinates in an LPARAM are signed 16-bit values; going through short keeps a point left of or
// above the box negative, e.g. a LOWORD of 0xFFFE gives -2 rather than 65534.
int XOf(LPARAM point) {
    return static_cast<short>(LOWORD(point));
}
int YOf(LPARAM point) {
    return static_cast<short>(HIWORD(point));
}

// A point inside line `line` of a multi-line edit box, `dx` pixels from its start.
LPARAM PointOnLine(HWND box, int line, int dx = 3) {
    // EM_LINEINDEX gives the character index of the line's first character, and EM_POSFROMCHAR the
    // client position of that character's top-left corner.
    const LRESULT start = SendMessageW(box, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    const LRESULT corner = SendMessageW(box, EM_POSFROMCHAR, static_cast<WPARAM>(start), 0);
    // Moving 3 pixels down puts the point inside the line's height rather than on its top edge.
    return MAKELPARAM(LOWORD(corner) + dx, HIWORD(corner) + 3);
}

// A press and a release at the same point with no move between them, which the output window is
// expected to take as a click; the selection test adds a move to make it a drag instead.
void Click(HWND box, LPARAM point) {
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(box, WM_LBUTTONUP, 0, point);
}

// gtest builds a new fixture for each test, so each test gets its own Win32BuildWindows bound to
// the shared owner, and windows from one test are not reused by the next.
class BuildWindowsTest : public testing::Test {
protected:
    // One main window for the suite: showing and destroying a top-level window under Wine
    // waits for the X server.
    static void SetUpTestSuite() { s_owner = new OwnerWindow; }
    // Runs after every fixture, and with it every test's windows member, has been destroyed, so no
    // build window outlives its owner.
    static void TearDownTestSuite() {
        delete s_owner;
        s_owner = nullptr;
    }
    // Modal windows and the progress box disable the owner; enabling it again here keeps a test
    // that fails while one is up from leaving the next test with a disabled main window.
    void TearDown() override { EnableWindow(owner.Handle(), TRUE); }

    static OwnerWindow* s_owner;
    // Bound to the suite's owner, which SetUpTestSuite created before any fixture exists; this
    // member must stay above windows, which reads it during construction.
    OwnerWindow& owner = *s_owner;
    app::Win32BuildWindows windows{owner.Handle()};
    // Source lines the output window's go-to callback reported, in call order.
    std::vector<int> wentTo;

    // Pumping after showing lets the modeless window handle its creation and painting messages
    // before the test inspects it.
    void ShowOutput(const nasm::BuildOutput& output) {
        windows.ShowOutputWindow(output, [this](int line) { wentTo.push_back(line); });
        PumpUntilIdle();
    }
};

OwnerWindow* BuildWindowsTest::s_owner = nullptr;

TEST_F(BuildWindowsTest, OutputWindowShowsTheMessagesBesideAWorkingMainWindow) {
    ShowOutput(ThreeLineOutput());
    app::BuildOutputWindow* window = windows.OutputWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextOf(window->Handle()), "输出窗口");
    EXPECT_EQ(TextOf(window->TextBox()), ThreeLineOutput().text);
    EXPECT_EQ(TextOf(window->OkButton()), "确定(&O)");
    EXPECT_TRUE(IsWindowVisible(window->Handle()));
    EXPECT_EQ(GetWindow(window->Handle(), GW_OWNER), owner.Handle());
    EXPECT_TRUE(IsWindowEnabled(owner.Handle())) << "modeless: the editor stays usable";
    EXPECT_TRUE(GetWindowLongW(window->TextBox(), GWL_STYLE) & ES_READONLY);

    // Red, bold messages.
    HDC dc = GetDC(window->TextBox());
    // A read-only edit box asks its parent for colours with WM_CTLCOLORSTATIC, not
    // WM_CTLCOLOREDIT; sending it by hand makes the window set its colours on this DC as it would
    // before the box paints.
    SendMessageW(window->Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(window->TextBox()));
    EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
    ReleaseDC(window->TextBox(), dc);
    LOGFONTW font{};
    // The font the box draws in, read back as its LOGFONTW.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window->TextBox(), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    // In a face that draws the Chinese heading, not boxes.
    HFONT handle = CreateFontIndirectW(&font);
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, handle);
    // Six characters from the heading and the file name, matching the six-slot array and the count
    // passed below.
    const std::wstring heading = L"第行出错例子";
    WORD glyphs[6] = {};
    // With GGI_MARK_NONEXISTING_GLYPHS a character the font lacks comes back as 0xFFFF, which the
    // loop then rejects.
    GetGlyphIndicesW(screen, heading.c_str(), 6, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(handle);
    for (WORD glyph : glyphs) EXPECT_NE(glyph, 0xFFFF);
}

TEST_F(BuildWindowsTest, AClickOnAMessageLineMovesTheCaretToTheLineItNames) {
    ShowOutput(ThreeLineOutput());
    HWND box = windows.OutputWindow()->TextBox();
    struct Case {
        int line;
        std::vector<int> expected;
    };
    // Each text line and the source lines a click on it must report; an empty list means the
    // callback must not run at all.
    const Case cases[] = {
        {0, {}},   // the heading names no line of its own
        {1, {2}},  // "例子.asm:2: error: ..."
        {2, {}},   // a message without a line number
    };
    HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    for (const Case& c : cases) {
        wentTo.clear();
        // Three pixels into the line, where its first character is drawn.
        const LPARAM point = PointOnLine(box, c.line);
        // Over a line with a target the pointer is a hand.
        POINT screen{XOf(point), YOf(point)};
        // WM_SETCURSOR carries no position of its own, so the real pointer is put over the same
        // point, converted to screen coordinates.
        ClientToScreen(box, &screen);
        SetCursorPos(screen.x, screen.y);
        // Starting from the arrow means a hand afterwards can only come from the box's
        // WM_SETCURSOR handling.
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        SendMessageW(box, WM_SETCURSOR, reinterpret_cast<WPARAM>(box),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // The cursor is the hand exactly on the lines whose click has a target.
        EXPECT_EQ(GetCursor() == hand, !c.expected.empty()) << "text line " << c.line;
        Click(box, point);
        EXPECT_EQ(wentTo, c.expected) << "text line " << c.line;
    }
}

TEST_F(BuildWindowsTest, SelectingTextOnAMessageLineIsNoClick) {
    ShowOutput(ThreeLineOutput());
    HWND box = windows.OutputWindow()->TextBox();
    const LPARAM from = PointOnLine(box, 1, 2);
    const LPARAM to = PointOnLine(box, 1, 60);
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, from);
    // The move with the button held between press and release is what turns this into a drag
    // rather than a click.
    SendMessageW(box, WM_MOUSEMOVE, MK_LBUTTON, to);
    SendMessageW(box, WM_LBUTTONUP, 0, to);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Guards the test: if the drag selected nothing, an empty wentTo would prove nothing.
    ASSERT_NE(start, end) << "the drag selected nothing";
    EXPECT_TRUE(wentTo.empty());
}

TEST_F(BuildWindowsTest, TheNextFailedBuildReplacesTheOutputWindow) {
    ShowOutput(ThreeLineOutput());
    HWND first = windows.OutputWindow()->Handle();
    nasm::BuildOutput second;
    second.text = "第9行出错：\r\n";
    second.errorLine = 9;
    // A single text line, so one target entry, and that entry is 0.
    second.lineTargets = {0};
    ShowOutput(second);
    // The first window is destroyed rather than reused; its handle no longer names a window.
    EXPECT_FALSE(IsWindow(first));
    ASSERT_NE(windows.OutputWindow(), nullptr);
    EXPECT_EQ(TextOf(windows.OutputWindow()->TextBox()), second.text);
}

TEST_F(BuildWindowsTest, OkAndEscapeCloseTheOutputWindow) {
    struct Case {
        const char* how;
        bool escape;
    };
    // Both ways run in one loop; each round shows a new window, since the previous round closed
    // it.
    for (const Case& c : {Case{"OK", false}, Case{"Esc", true}}) {
        ShowOutput(ThreeLineOutput());
        app::BuildOutputWindow* window = windows.OutputWindow();
        ASSERT_NE(window, nullptr) << c.how;
        if (c.escape) {
            // Escape goes through the windows' PreTranslateMessage, as a message loop would route
            // it, here addressed to the OK button; a true result says it was handled there.
            MSG message{window->OkButton(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
            EXPECT_TRUE(windows.PreTranslateMessage(message)) << c.how;
        } else {
            SendMessageW(window->OkButton(), BM_CLICK, 0, 0);
        }
        // Pumping lets any close the window posts take effect before the window is checked as
        // gone.
        PumpUntilIdle();
        EXPECT_EQ(windows.OutputWindow(), nullptr) << c.how;
    }
}

TEST_F(BuildWindowsTest, MovedToAScreenOfTwiceTheResolutionTheWindowGrowsWithIt) {
    ShowOutput(ThreeLineOutput());
    app::BuildOutputWindow* window = windows.OutputWindow();
    ASSERT_NE(window, nullptr);
    // Heights in screen pixels, taken from the controls' outer rectangles.
    const auto height = [](HWND control) {
        RECT rect{};
        GetWindowRect(control, &rect);
        return rect.bottom - rect.top;
    };
    const auto fontHeight = [](HWND control) {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        // lfHeight can be negative (character height) or positive (cell height); abs compares only
        // the magnitudes.
        return std::abs(font.lfHeight);
    };
    const LONG buttonBefore = height(window->OkButton());
    const LONG captionBefore = fontHeight(window->OkButton());
    const LONG messagesBefore = fontHeight(window->TextBox());
    RECT frame{};
    GetWindowRect(window->Handle(), &frame);
    // Keeps the top-left corner and doubles width and height, the rectangle a move to a screen of
    // twice the DPI would suggest.
    RECT suggested{frame.left, frame.top, frame.left + 2 * (frame.right - frame.left),
                   frame.top + 2 * (frame.bottom - frame.top)};
    HDC screen = GetDC(nullptr);
    // The current DPI, doubled in the message, so the window sees a change of exactly two to one,
    // e.g. 96 to 192.
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // WM_DPICHANGED carries the new DPI in both words of wParam and the suggested window rectangle
    // in lParam.
    SendMessageW(window->Handle(), WM_DPICHANGED, MAKEWPARAM(2 * dpi, 2 * dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(height(window->OkButton()), 2 * buttonBefore);
    // The caption font may round to within one pixel of double; the button height and the message
    // font must double exactly.
    EXPECT_NEAR(fontHeight(window->OkButton()), 2 * captionBefore, 1);
    EXPECT_EQ(fontHeight(window->TextBox()), 2 * messagesBefore);
}

// ---- the result window ----

// The statement as the build gives it: code-page bytes with CR LF lines, a tab in a comment.
std::string Statement() {
    // The UTF-8 literal is turned into code-page bytes for the window, and the tests compare the
    // box and clipboard against CodePageToUtf8 of the same bytes.
    return nasm::Utf8ToCodePage(
        "置入代码 ({85,139,236,93,195})\r\n' push ebp\t; 保存\r\n' mov ebp, esp\r\n");
}

// A negative lfHeight asks for a character height of `pixels`, which the fixed-pitch test reads
// back unchanged.
platform::LogFont EditorFont(const char* face, int pixels) {
    platform::LogFont font;
    font.lfHeight = -pixels;
    // strncpy writes at most size-1 bytes, so the face never overwrites the last byte of
    // lfFaceName.
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    return font;
}

// Shows the result window, runs `inside` while it is up, then presses OK unless `inside` sets
// things up to close it itself; fails (instead of hanging) when the window does not close.
void WithResultWindow(app::Win32BuildWindows& windows, const platform::LogFont& font,
                      const std::function<void(app::BuildResultWindow&)>& inside,
                      bool pressOk = true) {
    // Static because the timer callback is a captureless lambda used as a plain function pointer;
    // reset on each call so an earlier forced close does not fail a later test.
    static bool forced = false;
    forced = false;
    // A ten-second thread timer with no window fires inside whatever message loop the thread runs,
    // here the result window's; if it fires, the window is stuck, so the callback notes it and
    // closes the build windows it finds.
    const UINT_PTR guard = SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) {
        forced = true;
        for (HWND window = FindWindowW(L"PellicorBuildWindow", nullptr); window != nullptr;
             window = FindWindowW(L"PellicorBuildWindow", nullptr)) {
            SendMessageW(window, WM_CLOSE, 0, 0);
            // A window still visible after WM_CLOSE would be found again by FindWindowW; stopping
            // here keeps the loop from spinning on it.
            if (IsWindowVisible(window)) break;
        }
    });
    // Runs while ShowResultWindow is blocked with the window up: inside sees the live window, then
    // OK closes it unless the test closes it itself with posted keys.
    windows.SetResultWindowShown([&inside, pressOk](app::BuildResultWindow& window) {
        inside(window);
        if (pressOk) SendMessageW(window.OkButton(), BM_CLICK, 0, 0);
    });
    // Returns only once the window has closed, so the lines after it run with the modal loop over.
    windows.ShowResultWindow(Statement(), font);
    KillTimer(nullptr, guard);
    // Cleared so a later ShowResultWindow does not call this lambda, which refers to `inside`, a
    // caller's object that is about to go away.
    windows.SetResultWindowShown(nullptr);
    EXPECT_FALSE(forced) << "the result window did not close";
}

TEST_F(BuildWindowsTest, ResultWindowShowsTheStatementModally) {
    bool seen = false;
    WithResultWindow(windows, EditorFont("DejaVu Sans Mono", 16), [&](app::BuildResultWindow& w) {
        seen = true;
        EXPECT_EQ(TextOf(w.Handle()), "生成置入代码");
        EXPECT_EQ(TextOf(w.TextBox()), nasm::CodePageToUtf8(Statement()));
        EXPECT_EQ(TextOf(w.Hint()), "右键菜单全选并复制到剪切板，再粘贴到易语言的编辑器");
        EXPECT_EQ(TextOf(w.CopyButton()), "复制(&C)");
        EXPECT_EQ(TextOf(w.OkButton()), "确定(&O)");
        EXPECT_TRUE(GetWindowLongW(w.TextBox(), GWL_STYLE) & ES_READONLY);
        EXPECT_TRUE(IsWindowVisible(w.Handle()));
        // The owner is disabled only while the window is up; after it closes the owner must be
        // enabled again and no build window left.
        EXPECT_FALSE(IsWindowEnabled(owner.Handle())) << "modal: the main window waits";
    });
    // Proves the callback ran, so the expectations inside it were really checked.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
    EXPECT_EQ(FindWindowW(L"PellicorBuildWindow", nullptr), nullptr);
}

TEST_F(BuildWindowsTest, ResultWindowUsesAFixedPitchFontAsHighAsTheEditors) {
    struct Case {
        const char* face;
        int pixels;
    };
    // A fixed-pitch face is kept; a proportional one gives way to a fixed-pitch face.
    for (const Case& c : {Case{"DejaVu Sans Mono", 20}, Case{"DejaVu Sans", 14}}) {
        WithResultWindow(windows, EditorFont(c.face, c.pixels), [&](app::BuildResultWindow& w) {
            HFONT font = reinterpret_cast<HFONT>(SendMessageW(w.TextBox(), WM_GETFONT, 0, 0));
            HDC dc = GetDC(w.TextBox());
            HGDIOBJ old = SelectObject(dc, font);
            SIZE narrow{};
            SIZE wide{};
            // In a fixed-pitch font four narrow and four wide letters have the same width; in a
            // proportional one they differ.
            GetTextExtentPoint32W(dc, L"iiii", 4, &narrow);
            GetTextExtentPoint32W(dc, L"WWWW", 4, &wide);
            SelectObject(dc, old);
            ReleaseDC(w.TextBox(), dc);
            LOGFONTW description{};
            GetObjectW(font, sizeof description, &description);
            // The editor's height is kept in both cases, also when the proportional face is
            // replaced.
            EXPECT_EQ(description.lfHeight, -c.pixels) << c.face;
            EXPECT_EQ(narrow.cx, wide.cx) << c.face;
        });
    }
}

TEST_F(BuildWindowsTest, CopyPutsTheWholeTextOnTheClipboardAndSaysSo) {
    ClearClipboard();
    WithResultWindow(windows, EditorFont("DejaVu Sans Mono", 16), [](app::BuildResultWindow& w) {
        SendMessageW(w.CopyButton(), BM_CLICK, 0, 0);
        EXPECT_EQ(TextOf(w.Hint()), "已复制到剪贴板，可以粘贴到易语言的编辑器了");
        EXPECT_TRUE(IsWindowVisible(w.Handle())) << "copying leaves the window open";
    });
    // The clipboard holds the whole statement as the box shows it, i.e. converted back from the
    // code-page bytes.
    EXPECT_EQ(ClipboardText(), nasm::CodePageToUtf8(Statement()));
}

TEST_F(BuildWindowsTest, TheBoxSelectsAllAndCopiesTheSelection) {
    const std::string whole = nasm::CodePageToUtf8(Statement());
    ClearClipboard();
    WithResultWindow(windows, EditorFont("DejaVu Sans Mono", 16), [&](app::BuildResultWindow& w) {
        // Starting at 1 so a selection query that wrote nothing cannot pass the checks for 0.
        DWORD start = 1;
        DWORD end = 1;
        const auto selection = [&] {
            SendMessageW(w.TextBox(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
        };
        // Ctrl+A from the keyboard.
        SendMessageW(w.TextBox(), EM_SETSEL, 0, 0);
        // A sent WM_KEYDOWN carries no modifier state; Ctrl is marked down (high bit 0x80) in the
        // thread's keyboard state, where GetKeyState looks, and restored right after so later
        // input is not read as Ctrl held.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        const BYTE control = keys[VK_CONTROL];
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        SendMessageW(w.TextBox(), WM_KEYDOWN, 'A', 0);
        keys[VK_CONTROL] = control;
        SetKeyboardState(keys);
        selection();
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(w.TextBox())));

        // The menu's select-all, then its copy of a part.
        SendMessageW(w.TextBox(), EM_SETSEL, 0, 0);
        // RunCommand with the menu's command ids does what the context menu items would, without
        // opening the menu.
        w.RunCommand(app::BuildResultWindow::kSelectAll);
        selection();
        EXPECT_EQ(end - start, static_cast<DWORD>(GetWindowTextLengthW(w.TextBox())));
        // Characters 0 to 4 are the four characters of the first word, which the clipboard check
        // after the window closes expects.
        SendMessageW(w.TextBox(), EM_SETSEL, 0, 4);
        w.RunCommand(app::BuildResultWindow::kCopySelection);
    });
    EXPECT_EQ(ClipboardText(), "置入代码");
}

TEST_F(BuildWindowsTest, AltCCopiesFromTheKeyboard) {
    ClearClipboard();
    WithResultWindow(
        windows, EditorFont("DejaVu Sans Mono", 16),
        [](app::BuildResultWindow& w) {
            SetFocus(w.TextBox());
            // WM_SYSCHAR with bit 29, the Alt context bit, is what the system sends for Alt+C;
            // both keys are posted so they go through the window's own loop in order, the Escape
            // after the copy closing it, hence pressOk is false.
            PostMessageW(w.TextBox(), WM_SYSCHAR, 'c', 1 << 29);
            PostMessageW(w.TextBox(), WM_KEYDOWN, VK_ESCAPE, 0);
        },
        false);
    EXPECT_EQ(ClipboardText(), nasm::CodePageToUtf8(Statement()));
}

TEST_F(BuildWindowsTest, EnterAndEscapeCloseTheResultWindow) {
    for (WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
        // The key reaches the box through the window's own loop, which must close it.
        WithResultWindow(
            windows, EditorFont("DejaVu Sans Mono", 16),
            [key](app::BuildResultWindow& w) {
                SetFocus(w.TextBox());
                // Posting puts the key in the queue for the result window's loop instead of
                // handing it to the box directly; pressOk is false because the key alone must
                // close the window, and the guard timer fails the test if it does not.
                PostMessageW(w.TextBox(), WM_KEYDOWN, key, 0);
            },
            false);
    }
    EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
}

// ---- the progress box and the wait cursor ----

TEST_F(BuildWindowsTest, ProgressBoxHoldsTheMainWindowAndCancelsOnce) {
    // Three ways to cancel; each is done twice in a row, and the callback must still run only
    // once.
    enum class Press { Button, CloseBox, Escape };
    for (Press press : {Press::Button, Press::CloseBox, Press::Escape}) {
        int cancels = 0;
        // Counts how often the box reports a cancel.
        windows.ShowProgress([&cancels] { ++cancels; });
        PumpUntilIdle();
        app::BuildProgressBox* box = windows.ProgressBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(TextOf(box->Handle()), "编译");
        EXPECT_EQ(TextOf(box->Label()), "正在运行 nasm 编译……");
        EXPECT_EQ(TextOf(box->CancelButton()), "取消");
        EXPECT_TRUE(IsWindowVisible(box->Handle()));
        EXPECT_FALSE(IsWindowEnabled(owner.Handle()));
        for (int time = 0; time < 2; ++time) {
            if (press == Press::Button) {
                SendMessageW(box->CancelButton(), BM_CLICK, 0, 0);
            } else if (press == Press::CloseBox) {
                SendMessageW(box->Handle(), WM_CLOSE, 0, 0);
            } else {
                MSG message{box->Handle(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
                windows.PreTranslateMessage(message);
            }
            // Pumping between presses lets the first cancel take full effect before the second
            // arrives.
            PumpUntilIdle();
        }
        EXPECT_EQ(cancels, 1) << static_cast<int>(press);
        // Read before HideProgress so the test can check afterwards that the window itself was
        // destroyed.
        HWND handle = box->Handle();
        windows.HideProgress();
        EXPECT_EQ(windows.ProgressBox(), nullptr);
        EXPECT_FALSE(IsWindow(handle));
        EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
    }
}

TEST_F(BuildWindowsTest, TheWaitCursorLastsUntilTheOutermostEnd) {
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    // Starting from the arrow so the first check sees a change BeginWait made.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    windows.BeginWait();
    EXPECT_EQ(GetCursor(), wait);
    windows.BeginWait();
    windows.EndWait();
    EXPECT_EQ(GetCursor(), wait);
    windows.EndWait();
    EXPECT_NE(GetCursor(), wait);
}

}  // namespace
