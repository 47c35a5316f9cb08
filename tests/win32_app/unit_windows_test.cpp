// The editor unit as a Win32 child window: it fills its frame, and it goes down with its
// parent window as a child window does, without the host destroying it first.
#include "app/win32/win32_component_host.h"
#include "tests/win32_app/main_window_fixture.h"

namespace win32apptest {
namespace {

// Each call registers the class again; a later registration fails because the class already
// exists, and the code does not check it, so the window is still created from the class registered
// first.
HWND MakeParent() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"PellicorUnitParent";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"PellicorUnitParent", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                           400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

TEST(UnitWindows, UnitFillsItsParentAndGoesDownWithIt) {
    const auto language = std::make_unique<app::Win32LanguageRecord>();
    app::Win32ComponentHost& host = app::Win32ComponentHost::Instance();
    const HWND parent = MakeParent();
    const auto created = host.CreateUnit(parent);
    ASSERT_NE(created.unit, 0);
    ASSERT_EQ(GetParent(created.window), parent);
    const HWND view = host.ViewWindow(created.unit);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GetParent(view), created.window);
    // The parent's client rectangle starts at 0,0, so its right and bottom are its width and
    // height, and the unit's outer frame must match them exactly even though the 400 by 300 parent
    // loses some of that to its caption and borders.
    RECT client{}, frame{};
    GetClientRect(parent, &client);
    GetWindowRect(created.window, &frame);
    EXPECT_EQ(frame.right - frame.left, client.right);
    EXPECT_EQ(frame.bottom - frame.top, client.bottom);

    // The view grows with its frame.
    MoveWindow(created.window, 0, 0, 300, 200, TRUE);
    // After the frame is moved to 300 by 200, the view's outer size must be the same 300 by 200,
    // so the view fills its frame edge to edge.
    RECT viewRect{};
    GetWindowRect(view, &viewRect);
    EXPECT_EQ(viewRect.right - viewRect.left, 300);
    EXPECT_EQ(viewRect.bottom - viewRect.top, 200);

    host.CallMethod(created.unit, app::kSetText, {HostValue::Text("nop")});
    // Destroying the parent also destroys its child windows. Pumping then runs whatever the
    // teardown posted before the host is asked about the unit.
    DestroyWindow(parent);
    PumpMessages();
    EXPECT_FALSE(IsWindow(view));
    EXPECT_EQ(host.Frame(created.unit), nullptr) << "the unit went with its window";
    EXPECT_EQ(host.Window(created.unit), nullptr);
}

TEST(UnitWindows, DestroyingTheUnitRemovesItsWindows) {
    const auto language = std::make_unique<app::Win32LanguageRecord>();
    app::Win32ComponentHost& host = app::Win32ComponentHost::Instance();
    const HWND parent = MakeParent();
    const auto created = host.CreateUnit(parent);
    ASSERT_NE(created.unit, 0);
    const HWND view = host.ViewWindow(created.unit);
    // DestroyUnit must remove both the frame and the view but leave the parent alone; the parent
    // is destroyed only at the end of the test.
    host.DestroyUnit(created.unit);
    EXPECT_FALSE(IsWindow(created.window));
    EXPECT_FALSE(IsWindow(view));
    EXPECT_TRUE(IsWindow(parent));
    DestroyWindow(parent);
}

}  // namespace
}  // namespace win32apptest
