// The background check's schedule: idle timer, one worker at a time, cancellation by typing.
#include "app/logic/live_check.h"

#include <utility>

namespace app {
namespace {

class AssemblerRunner final : public LiveCheckRunner {
public:
    nasm::QuietAssembly Run(const nasm::QuietAssemblyInputs& inputs) override {
        return m_assembler.Run(inputs);
    }
    void Cancel() override { m_assembler.Cancel(); }

private:
    nasm::QuietAssembler m_assembler;
};

}  // namespace

std::unique_ptr<LiveCheckRunner> MakeAssemblerRunner() {
    return std::make_unique<AssemblerRunner>();
}

LiveCheck::LiveCheck(LiveCheckShell& shell, std::unique_ptr<LiveCheckRunner> runner,
                     InputsSource inputs, ResultSink done)
    : m_shell(shell),
      m_runner(std::move(runner)),
      m_inputs(std::move(inputs)),
      m_done(std::move(done)),
      m_owner(std::make_shared<Owner>(Owner{this})) {}

LiveCheck::~LiveCheck() {
    m_owner->check = nullptr;  // calls still queued for the UI thread find nobody
    m_shell.StopIdleTimer();
    if (m_running) m_runner->Cancel();
    if (m_worker.joinable()) m_worker.join();
}

void LiveCheck::TextChanged() {
    ++m_generation;
    m_startWhenEnded = false;
    if (m_running) m_runner->Cancel();
    std::shared_ptr<Owner> owner = m_owner;
    m_shell.StartIdleTimer(kLiveCheckIdleMs, [owner] {
        if (owner->check != nullptr) owner->check->IdleTimeElapsed();
    });
}

// A run still ending (it was cancelled) is never joined here: the next one starts when it has
// handed its end back.
void LiveCheck::IdleTimeElapsed() {
    if (m_running) {
        m_startWhenEnded = true;
        return;
    }
    StartRun();
}

void LiveCheck::StartRun() {
    // The previous worker has posted its end as its last act; joining only reaps it.
    if (m_worker.joinable()) m_worker.join();
    m_running = true;
    const uint64_t generation = m_generation;
    m_worker = std::thread([runner = m_runner.get(), shell = &m_shell, owner = m_owner,
                            inputs = m_inputs(), generation]() mutable {
        nasm::QuietAssembly result = runner->Run(inputs);
        shell->PostToUiThread(
            [owner = std::move(owner), generation, result = std::move(result)]() mutable {
                if (owner->check != nullptr) owner->check->RunEnded(generation, std::move(result));
            });
    });
}

void LiveCheck::RunEnded(uint64_t generation, nasm::QuietAssembly result) {
    m_running = false;
    if (m_worker.joinable()) m_worker.join();
    if (generation == m_generation && !result.cancelled) m_done(result);
    if (m_startWhenEnded) {
        m_startWhenEnded = false;
        StartRun();
    }
}

}  // namespace app
