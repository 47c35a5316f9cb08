// Assembling the document in the background once the user stops typing: one run at a time on
// a worker thread, a run overtaken by new typing cancelled and its result dropped, the result
// of a run that is still current handed back on the UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "app/logic/live_check_shell.h"
#include "app/nasm/quiet_assembly.h"

namespace app {

// How long the text must stay unchanged before it is assembled.
inline constexpr int kLiveCheckIdleMs = 500;

// Who assembles: the real assembler, or a test's stand-in.
class LiveCheckRunner {
public:
    virtual ~LiveCheckRunner() = default;
    // On the worker thread; returns when the run ends or was cancelled.
    virtual nasm::QuietAssembly Run(const nasm::QuietAssemblyInputs& inputs) = 0;
    // From the UI thread: ends a run under way soon.
    virtual void Cancel() = 0;
};

// The assembler, quietly, in its own work folder.
std::unique_ptr<LiveCheckRunner> MakeAssemblerRunner();

class LiveCheck {
public:
    // `inputs` is asked on the UI thread when a run starts (the text as it is then); `done`
    // gets each run that was not overtaken, on the UI thread.
    using InputsSource = std::function<nasm::QuietAssemblyInputs()>;
    using ResultSink = std::function<void(const nasm::QuietAssembly&)>;

    LiveCheck(LiveCheckShell& shell, std::unique_ptr<LiveCheckRunner> runner, InputsSource inputs,
              ResultSink done);
    // Cancels a run under way and waits for its thread (the assembler is killed, so this is
    // short).
    ~LiveCheck();
    LiveCheck(const LiveCheck&) = delete;
    LiveCheck& operator=(const LiveCheck&) = delete;

    // The text changed: a run under way is cancelled and a new one follows the idle time.
    void TextChanged();
    // Whether a run (perhaps a cancelled one that has not ended yet) is under way.
    bool Running() const { return m_running; }

private:
    // Handed to the worker and to the posted calls: null once the check is gone.
    struct Owner {
        LiveCheck* check = nullptr;
    };

    void IdleTimeElapsed();
    void StartRun();
    void RunEnded(uint64_t generation, nasm::QuietAssembly result);

    LiveCheckShell& m_shell;
    std::unique_ptr<LiveCheckRunner> m_runner;
    InputsSource m_inputs;
    ResultSink m_done;
    std::shared_ptr<Owner> m_owner;
    std::thread m_worker;
    uint64_t m_generation = 0;  // counts text changes; a run belongs to the one it started at
    bool m_running = false;
    bool m_startWhenEnded = false;  // the idle time passed while a cancelled run was ending
};

}  // namespace app
