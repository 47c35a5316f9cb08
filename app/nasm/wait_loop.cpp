// The blocking wait: a condition variable and a flag for a wake that came early.
#include "app/nasm/wait_loop.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace nasm {
namespace {

class BlockingWaitLoop final : public WaitLoop {
public:
    // The predicate makes an earlier Wake return at once and ignores spurious wake-ups; clearing
    // the flag afterwards makes each Wake end one Run. `allowInput` has no effect here.
    void Run(int timeoutMs, bool) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto woken = [this] { return m_woken; };
        if (timeoutMs < 0) {
            m_wake.wait(lock, woken);
        } else {
            m_wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
        }
        m_woken = false;
    }

    void Wake() override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_woken = true;
        }
        // Notifies after the lock is released, so the woken thread does not block on the mutex at
        // once.
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_woken = false;
};

}  // namespace

std::unique_ptr<WaitLoop> MakeBlockingWaitLoop() {
    return std::make_unique<BlockingWaitLoop>();
}

}  // namespace nasm
