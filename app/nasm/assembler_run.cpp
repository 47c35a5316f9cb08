// The assembler's child process: read on a thread of its own, waited for in a wait loop.
#include "app/nasm/assembler_run.h"

#include <atomic>
#include <memory>
#include <thread>

#include "app/nasm/build_messages.h"
#include "app/nasm/wait_loop.h"
#include "platform/process.h"

namespace nasm {
namespace {

// Ends the wait and the progress dialog on every way out.
class WaitScope {
public:
    explicit WaitScope(BuildMessages& messages) : m_messages(messages) { m_messages.BeginWait(); }
    ~WaitScope() {
        if (m_progressShown) m_messages.HideProgress();
        m_messages.EndWait();
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;
    void ShowProgress(std::function<void()> cancel) {
        m_progressShown = true;
        m_messages.ShowProgress(std::move(cancel));
    }

private:
    BuildMessages& m_messages;
    bool m_progressShown = false;
};

// Reads the child's output to its end on its own thread and wakes the wait loop when done.
// Leaving early (an exception in the waiting thread) kills the child so the thread ends.
class ChildReader {
public:
    ChildReader(platform::ChildProcess& child, WaitLoop& loop)
        : m_child(child), m_thread([this, &loop] {
              m_exit = platform::RunToEnd(m_child,
                                          [this](std::string_view piece) { m_output += piece; });
              m_finished = true;
              loop.Wake();
          }) {}
    ~ChildReader() {
        if (m_thread.joinable()) {
            m_child.Kill();
            m_thread.join();
        }
    }
    ChildReader(const ChildReader&) = delete;
    ChildReader& operator=(const ChildReader&) = delete;

    bool Finished() const { return m_finished; }
    // After Finished(): joins the thread and hands over what it collected.
    platform::ProcessExit Join(std::string& output) {
        m_thread.join();
        output = std::move(m_output);
        return m_exit;
    }

private:
    platform::ChildProcess& m_child;
    std::string m_output;
    platform::ProcessExit m_exit;
    std::atomic<bool> m_finished{false};
    std::thread m_thread;  // last: starts once everything it uses exists
};

void WaitForChild(platform::ChildProcess& child, const ChildReader& reader, WaitLoop& loop,
                  AssemblerRun& run, BuildMessages& messages, int progressDelayMs) {
    WaitScope wait(messages);
    // First the quiet wait: the window repaints, typing and clicks wait for the build.
    if (progressDelayMs < 0) {
        while (!reader.Finished()) loop.Run(-1, false);
        return;
    }
    loop.Run(progressDelayMs, false);
    if (reader.Finished()) return;
    // Still running: the (modal) progress dialog takes input so that Cancel can be pressed.
    wait.ShowProgress([&child, &run] {
        run.cancelled = true;
        child.Kill();
    });
    while (!reader.Finished()) loop.Run(-1, true);
}

}  // namespace

AssemblerRun RunAssembler(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingDirectory, BuildMessages& messages,
                          int progressDelayMs) {
    AssemblerRun run;
    const platform::ProcessRequest request{program, arguments, workingDirectory, std::nullopt};
    const std::unique_ptr<platform::ChildProcess> child =
        platform::ChildProcess::Start(request, run.startError);
    if (!child) return run;
    run.started = true;
    const std::unique_ptr<WaitLoop> loop = messages.MakeWaitLoop();
    ChildReader reader(*child, *loop);
    WaitForChild(*child, reader, *loop, run, messages, progressDelayMs);
    const platform::ProcessExit exit = reader.Join(run.output);
    run.crashed = !exit.normal;
    run.exitCode = exit.normal ? exit.code : -1;
    return run;
}

}  // namespace nasm
