// The build's two wait loops, the console's blocking one and the window's event loop: a wake
// from another thread ends a run, a wake before a run counts once, a run without a wake ends
// at its time limit, and the event loop keeps delivering timers meanwhile.
#include "app/nasm/wait_loop.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/nasm/qt_wait_loop.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct LoopKind {
    const char* name;
    std::function<std::unique_ptr<nasm::WaitLoop>()> make;
};

const LoopKind kLoops[] = {
    {"blocking", [] { return nasm::MakeBlockingWaitLoop(); }},
    {"Qt event loop", [] { return std::make_unique<nasm::QtWaitLoop>(); }},
};

// A lost wake would leave the run waiting for its whole limit: far longer than this bound.
constexpr int kLongLimitMs = 20000;
constexpr auto kWellBeforeTheLimit = milliseconds(10000);

TEST(WaitLoop, WakeFromAnotherThreadEndsARun) {
    for (const LoopKind& kind : kLoops) {
        const auto loop = kind.make();
        const Clock::time_point start = Clock::now();
        std::thread waker([&loop] {
            std::this_thread::sleep_for(milliseconds(30));
            loop->Wake();
        });
        loop->Run(kLongLimitMs, false);
        waker.join();
        EXPECT_LT(Clock::now() - start, kWellBeforeTheLimit) << kind.name;
    }
}

TEST(WaitLoop, WakeBeforeTheRunCountsOnce) {
    for (const LoopKind& kind : kLoops) {
        const auto loop = kind.make();
        loop->Wake();
        const Clock::time_point start = Clock::now();
        loop->Run(kLongLimitMs, false);
        EXPECT_LT(Clock::now() - start, kWellBeforeTheLimit) << kind.name;
        // Used up: the next run lasts its limit.
        const Clock::time_point second = Clock::now();
        loop->Run(50, false);
        EXPECT_GE(Clock::now() - second, milliseconds(45)) << kind.name;
    }
}

TEST(WaitLoop, RunWithoutAWakeEndsAtItsLimit) {
    for (const LoopKind& kind : kLoops) {
        const auto loop = kind.make();
        const Clock::time_point start = Clock::now();
        loop->Run(40, true);
        EXPECT_GE(Clock::now() - start, milliseconds(35)) << kind.name;
    }
}

TEST(WaitLoop, QtLoopDeliversTimersWhileItWaits) {
    nasm::QtWaitLoop loop;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(5);
    std::thread waker([&loop] {
        std::this_thread::sleep_for(milliseconds(100));
        loop.Wake();
    });
    loop.Run(-1, false);
    waker.join();
    EXPECT_GT(ticks, 2);
}

}  // namespace
