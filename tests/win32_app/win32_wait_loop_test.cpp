// The Win32 wait: woken from another thread, a wake that came first counts once, messages keep
// flowing while it waits, input is held back until input is allowed, quitting is handed on.
#include "app/win32/win32_wait_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "build_windows_fixture.h"

namespace {

using build_windows_test::RecordingWindow;

ULONGLONG MillisecondsOf(const std::function<void()>& action) {
    const ULONGLONG start = GetTickCount64();
    action();
    return GetTickCount64() - start;
}

TEST(Win32WaitLoop, WakeFromAnotherThreadEndsTheWait) {
    app::Win32WaitLoop loop;
    std::thread waker([&loop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        loop.Wake();
    });
    const ULONGLONG waited = MillisecondsOf([&loop] { loop.Run(20000, false); });
    waker.join();
    EXPECT_GE(waited, 90u);
    EXPECT_LT(waited, 10000u) << "the wake did not end the wait";
}

TEST(Win32WaitLoop, AWakeBeforeTheWaitCountsOnce) {
    app::Win32WaitLoop loop;
    loop.Wake();
    EXPECT_LT(MillisecondsOf([&loop] { loop.Run(20000, true); }), 10000u);
    // Taken: the next wait runs to its time-out.
    EXPECT_GE(MillisecondsOf([&loop] { loop.Run(150, true); }), 140u);
}

TEST(Win32WaitLoop, WithoutAWakeItEndsAtTheTimeOut) {
    app::Win32WaitLoop loop;
    const ULONGLONG waited = MillisecondsOf([&loop] { loop.Run(200, false); });
    EXPECT_GE(waited, 190u);
    EXPECT_LT(waited, 10000u);
}

TEST(Win32WaitLoop, MessagesFlowAndInputWaitsUntilAllowed) {
    RecordingWindow window;
    app::Win32WaitLoop loop;
    PostMessageW(window.Handle(), WM_KEYDOWN, 'A', 0);
    PostMessageW(window.Handle(), WM_APP + 1, 0, 0);
    PostMessageW(window.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    PostMessageW(window.Handle(), WM_APP + 2, 0, 0);

    loop.Run(0, false);
    EXPECT_EQ(window.Seen(), (std::vector<UINT>{WM_APP + 1, WM_APP + 2}));

    // Allowed, the keys are translated too (WM_CHAR follows), as the main loop does.
    loop.Run(0, true);
    EXPECT_EQ(window.Seen(),
              (std::vector<UINT>{WM_APP + 1, WM_APP + 2, WM_KEYDOWN, WM_LBUTTONDOWN, WM_CHAR}));
}

TEST(Win32WaitLoop, MessagesPostedDuringTheWaitAreHandledWhileItWaits) {
    RecordingWindow window;
    app::Win32WaitLoop loop;
    std::thread poster([&window, &loop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PostMessageW(window.Handle(), WM_APP + 5, 0, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        loop.Wake();
    });
    loop.Run(20000, false);
    poster.join();
    EXPECT_EQ(window.Seen(), std::vector<UINT>{WM_APP + 5});
}

TEST(Win32WaitLoop, MessagesSentFromAnotherThreadAreAnsweredWhileInputWaits) {
    // Another thread's SendMessage blocks it until this one answers; a wait that answered
    // only after the build would hold that thread (and a reader thread waiting on it) up.
    RecordingWindow window;
    app::Win32WaitLoop loop;
    bool answered = false;
    std::thread sender([&window, &loop, &answered] {
        DWORD_PTR result = 0;
        answered =
            SendMessageTimeoutW(window.Handle(), WM_APP + 6, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
        loop.Wake();
    });
    loop.Run(20000, false);
    sender.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(window.Seen(), std::vector<UINT>{WM_APP + 6});
}

TEST(Win32WaitLoop, TheFilterTakesMessagesBeforeTheWindow) {
    RecordingWindow window;
    std::vector<UINT> filtered;
    app::Win32WaitLoop loop([&filtered](MSG& message) {
        if (message.message != WM_APP + 7) return false;
        filtered.push_back(message.message);
        return true;
    });
    PostMessageW(window.Handle(), WM_APP + 7, 0, 0);
    PostMessageW(window.Handle(), WM_APP + 8, 0, 0);
    loop.Run(0, true);
    EXPECT_EQ(filtered, std::vector<UINT>{WM_APP + 7});
    EXPECT_EQ(window.Seen(), std::vector<UINT>{WM_APP + 8});
}

TEST(Win32WaitLoop, QuittingDuringTheWaitReachesTheMainLoopAfterIt) {
    {
        app::Win32WaitLoop loop;
        PostQuitMessage(7);
        loop.Run(0, true);
        MSG early{};
        EXPECT_FALSE(PeekMessageW(&early, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
            << "still waiting: the quit belongs after the build";
    }
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

}  // namespace
