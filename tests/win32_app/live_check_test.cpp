// The background check in the Win32 shell: the idle timer fires once after its last start,
// calls posted from a worker run in order on the window's thread, calls still queued when the
// shell goes are dropped; in the main window, typing an error gets its line marked and Alt+M
// shows the bytes beside each line.
#include <atomic>
#include <chrono>
#include <thread>

#include "app/win32/win32_live_check_shell.h"
#include "tests/win32_app/main_window_fixture.h"

// These need the types windows.h defines.
#include <commctrl.h>

namespace win32apptest {
namespace {

// Handles messages, waiting for more, until `done`; a minute is far beyond any run.
bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        PumpMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

TEST(Win32LiveCheckShell, TheIdleTimerFiresOnceAfterItsLastStart) {
    app::Win32LiveCheckShell shell;
    int first = 0;
    int second = 0;
    shell.StartIdleTimer(30, [&] { ++first; });
    shell.StartIdleTimer(30, [&] { ++second; });  // replaces the first
    ASSERT_TRUE(PumpUntil([&] { return second > 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PumpMessages();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    int stopped = 0;
    shell.StartIdleTimer(10, [&] { ++stopped; });
    shell.StopIdleTimer();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    PumpMessages();
    EXPECT_EQ(stopped, 0);
}

TEST(Win32LiveCheckShell, CallsFromAWorkerRunInOrderOnTheWindowsThread) {
    const std::thread::id uiThread = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnUiThread = true;
    {
        app::Win32LiveCheckShell shell;
        std::thread worker([&] {
            for (int i = 0; i < 20; ++i) {
                shell.PostToUiThread([&, i] {
                    order.push_back(i);
                    allOnUiThread = allOnUiThread && std::this_thread::get_id() == uiThread;
                });
            }
        });
        worker.join();
        EXPECT_TRUE(order.empty());  // nothing runs before the loop handles it
        ASSERT_TRUE(PumpUntil([&] { return order.size() == 20; }));
        EXPECT_TRUE(allOnUiThread);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);

        shell.PostToUiThread([&] { order.push_back(99); });
    }  // gone with a call still queued
    PumpMessages();
    EXPECT_EQ(order.size(), 20u);
}

using LiveCheckWindow = MainWindowTest;

TEST_F(LiveCheckWindow, TypingAnErrorMarksItsLineAndFixingItShowsTheSize) {
    const app::AppLogic& logic = window->Logic();
    Type("nop");
    PressKey(VK_RETURN);
    Type("mov eax,");
    ASSERT_TRUE(PumpUntil([&] { return !logic.LastCheck().marks.empty(); }))
        << logic.LastCheck().summary;
    ASSERT_EQ(logic.LastCheck().marks.size(), 1u);
    EXPECT_EQ(logic.LastCheck().marks[0].line, 2);
    EXPECT_EQ(window->StatusPanelText(0).rfind(L"错误: ", 0), 0u)
        << app::Utf8FromWide(window->StatusPanelText(0)) << " / "
        << logic.StatusText(app::kRemarkPanel) << " / caret line " << Caret().line;
    // The message is longer than its panel: the panel's tip has it whole.
    wchar_t tip[512] = {};
    SendMessageW(window->StatusBar(), SB_GETTIPTEXTW, MAKEWPARAM(0, 512),
                 reinterpret_cast<LPARAM>(tip));
    EXPECT_EQ(std::wstring(tip), window->StatusPanelText(0));
    Type(" 1");
    ASSERT_TRUE(PumpUntil([&] { return logic.LastCheck().marks.empty(); }));
    EXPECT_EQ(window->StatusPanelText(0), L"机器码: 6 字节");
    EXPECT_EQ(Text(), "nop\r\nmov eax, 1");
}

TEST_F(LiveCheckWindow, AltMShowsTheBytesBesideEachLine) {
    EXPECT_FALSE(window->Logic().BytesMarginShown());
    PressKey('M', Modifiers{false, false, true});
    EXPECT_TRUE(window->Logic().BytesMarginShown());
    PressKey('M', Modifiers{false, false, true});
    EXPECT_FALSE(window->Logic().BytesMarginShown());
}

}  // namespace
}  // namespace win32apptest
