// The background check's latency: from the last key to the marks beside the text for a
// 2,000-line source with one faulty line, in the real logic over a headless editor, against
// the assembler's own time on the same text (measured side by side in this run).
// Usage: bench_live_check [LINES] [RUNS]   (defaults 2000 and 9)
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>
#include <string>

#include "app/logic/app_logic.h"
#include "app/logic/component_editor.h"
#include "app/logic/component_language.h"
#include "app/logic/scripted_dialogs.h"
#include "app/nasm/quiet_assembly.h"
#include "app/nasm/wait_loop.h"
#include "bench/bench_timing.h"
#include "editor/component/test_host.h"
#include "tests/app_logic/headless_unit_host.h"

namespace {

using Clock = std::chrono::steady_clock;

// `lines` lines nasm assembles, the line at `faulty` (from 0) left with an operand missing.
std::string MakeSource(int lines, int faulty) {
    // The fixed seed gives the same text on every run, so runs can be compared; `rng() % 7` and
    // `rng() % 6` match the seven entries of `ops` and the six of `regs`.
    const char* ops[] = {"mov", "add", "sub", "xor", "cmp", "and", "or"};
    const char* regs[] = {"eax", "ebx", "ecx", "edx", "esi", "edi"};
    std::mt19937 rng(2026);
    std::string text;
    char line[160];
    for (int i = 0; i < lines; ++i) {
        int n = 0;
        // The faulty test comes first, so it wins over the other rules: with 2000 lines the faulty
        // line is 1500, and since 1500 % 5 == 0 it would otherwise get a memory operand.
        if (i == faulty) {
            n = std::snprintf(line, sizeof line, "    mov eax,\r\n");
        } else if (i % 9 == 0) {
            n = std::snprintf(line, sizeof line, "L%d:\r\n", i);
        } else if (i % 5 == 0) {
            // Lines divisible by 5 but not by 9 (5, 10, 20) get a memory operand whose offset is 4
            // times 0..15, so 0 to 60.
            n = std::snprintf(line, sizeof line, "    %s %s, [ebp+%u]  ; x\r\n", ops[rng() % 7],
                              regs[rng() % 6], static_cast<unsigned>(4 * (rng() % 16)));
        } else {
            n = std::snprintf(line, sizeof line, "\t%s %s, %s\r\n", ops[rng() % 7], regs[rng() % 6],
                              regs[rng() % 6]);
        }
        // `n` is the count `snprintf` wrote without the terminating null, and every pattern fits
        // the 160-byte buffer.
        text.append(line, static_cast<size_t>(n));
    }
    return text;
}

// A window that shows nothing.
class QuietShell final : public app::AppShell {
public:
    void SetTitle(const std::string&) override {}
    void SetStatusText(app::StatusPanel, const std::string&) override {}
    void SetMenuItemEnabled(app::Command, bool) override {}
    void SetMenuItemChecked(app::Command, bool) override {}
    void SetToolButtonEnabled(app::Command, bool) override {}
    void SetRecentFiles(const std::vector<std::string>&) override {}
    void ShowFindWindow(const std::string&) override {}
    void ShowReplaceWindow(const std::string&, bool) override {}
    void CloseReplaceWindow() override {}
    void ShowAboutWindow() override {}
    void ShowContextMenu(std::optional<std::pair<int, int>>) override {}
    void CloseMainWindow() override {}
    // Every font is reported available, and the documents folder is empty.
    bool IsFontAvailable(const platform::LogFont&) override { return true; }
    std::string DocumentsFolder() override { return std::string(); }
    void WrapWhenSized() override {}
    app::WindowPlacement Placement() override { return {}; }
    void RestorePlacement(const app::WindowPlacement&) override {}
};

class NoBuildWindows final : public app::BuildWindows {
public:
    void ShowOutputWindow(const nasm::BuildOutput&, std::function<void(int)>) override {}
    void ShowResultWindow(const std::string&, const platform::LogFont&) override {}
    void BeginWait() override {}
    void EndWait() override {}
    void ShowProgress(std::function<void()>) override {}
    void HideProgress() override {}
    // Build windows are dropped; the only real piece is the wait loop from
    // `nasm::MakeBlockingWaitLoop`.
    std::unique_ptr<nasm::WaitLoop> MakeWaitLoop() override { return nasm::MakeBlockingWaitLoop(); }
};

// An event loop of this thread: the idle timer by its deadline, the worker's calls in order.
class LoopShell final : public app::LiveCheckShell {
public:
    // A second start replaces the first deadline and callback, so at most one timer is pending.
    void StartIdleTimer(int ms, std::function<void()> elapsed) override {
        m_deadline = Clock::now() + std::chrono::milliseconds(ms);
        m_elapsed = std::move(elapsed);
    }
    // With the callback cleared, `RunOnce` stops waking at the deadline and waits only for posted
    // calls.
    void StopIdleTimer() override { m_elapsed = nullptr; }
    // The mutex guards `m_posted` against the worker thread; the notify wakes a `RunOnce` blocked
    // in `wait_until`.
    void PostToUiThread(std::function<void()> work) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_posted.push_back(std::move(work));
        m_changed.notify_all();
    }
    // Runs the timer or the next call when due; waits at most until the timer's deadline.
    void RunOnce() {
        std::function<void()> work;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Without a timer the wait is capped at 60 seconds, so a pass with nothing posted
            // returns within a minute.
            const auto until = m_elapsed ? m_deadline : Clock::now() + std::chrono::seconds(60);
            // The predicate is checked before sleeping and after each wake, so a call posted
            // earlier is not missed.
            m_changed.wait_until(lock, until, [this] { return !m_posted.empty(); });
            if (!m_posted.empty()) {
                work = std::move(m_posted.front());
                m_posted.pop_front();
            }
        }
        // A posted call runs outside the lock, so it can post further calls without deadlock, and
        // it takes priority over a timer that is also due.
        if (work) {
            work();
        } else if (m_elapsed && Clock::now() >= m_deadline) {
            // The callback is moved out and cleared before it runs, so it fires once and can start
            // a new timer from inside without that timer being erased.
            std::function<void()> elapsed = std::move(m_elapsed);
            m_elapsed = nullptr;
            elapsed();
        }
    }

private:
    Clock::time_point m_deadline;
    std::function<void()> m_elapsed;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // First in, first out, so posted calls run in the order they were posted.
    std::deque<std::function<void()>> m_posted;
};

// The editor, noting when marks arrive.
class TimedEditor final : public app::ComponentEditor {
public:
    using ComponentEditor::ComponentEditor;
    // `main` waits for `marksSet` to change; `lastCount` keeps the size of the latest list.
    int marksSet = 0;
    size_t lastCount = 0;
    void SetLineMarks(const std::vector<app::LineMark>& marks) override {
        ++marksSet;
        lastCount = marks.size();
        // Forwarding keeps the real editor's marks in step with what is counted.
        ComponentEditor::SetLineMarks(marks);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
    const int faulty = lines * 3 / 4;
    const std::string source = MakeSource(lines, faulty);

    std::unique_ptr<ComponentTestHost> host = ComponentTestHost::Create();
    logictest::HeadlessUnitHost unitHost(*host);
    const int unit = host->CreateUnit(app::DesignData(app::EditorDesign()), 800, 600, false);
    app::ComponentLanguage language(unitHost);
    TimedEditor editor(unitHost, unit);
    // Only this unit's events are forwarded, so bytes typed through the host reach the editor.
    host->SetEventListener([&](const ComponentTestHost::Event& event) {
        if (event.unit == unit) editor.OnEvent(event.number, event.args);
    });
    QuietShell shell;
    NoBuildWindows buildWindows;
    app::ScriptedDialogs dialogs;
    app::FindOptions findOptions;
    LoopShell loop;
    {
        app::AppLogic logic(
            app::AppParts{editor, language, findOptions, dialogs, shell, buildWindows});
        logic.Start(std::string());
        logic.EnableLiveCheck(loop);
        editor.InsertTextAt(0, 0, source);
        // The caret at the end of the faulty line, where the user types.
        editor.GoToPosition(faulty, editor.GetLineLength(faulty));

        std::vector<double> lastKeyToMarks;
        std::vector<double> assemblerAlone;
        nasm::QuietAssembler assembler;
        // `run <= runs` gives runs + 1 passes, and pass 0 is discarded: the defaults give 10
        // passes and keep 9.
        for (int run = 0; run <= runs; ++run) {
            // The assembler by itself on the text as it stands, then a key and the wait.
            const nasm::QuietAssemblyInputs inputs =
                nasm::QuietAssemblyInputs::ForThisProgram(editor.GetText(), "", "bench");
            // The assembler runs on the text before the key, which is one byte shorter than the
            // text the check sees.
            const double alone = bench::Seconds([&] { assembler.Run(inputs); });
            const int before = editor.marksSet;
            const auto key = Clock::now();
            // A blank after "mov eax," leaves the operand missing, so each pass expects exactly
            // one mark.
            host->TypeBytes(unit, " ");  // the line stays faulty
            while (editor.marksSet == before) loop.RunOnce();
            const double total = std::chrono::duration<double>(Clock::now() - key).count();
            // Any count but one means the check found the wrong thing, so the timing is not
            // reported.
            if (editor.lastCount != 1) {
                std::fprintf(stderr, "expected one mark, got %zu\n", editor.lastCount);
                return 1;
            }
            if (run == 0) continue;  // warm-up
            lastKeyToMarks.push_back(total);
            assemblerAlone.push_back(alone);
        }
        const double idle = app::kLiveCheckIdleMs / 1000.0;
        const double total = bench::Median(lastKeyToMarks);
        const double alone = bench::Median(assemblerAlone);
        std::printf("source: %d lines, %zu bytes, one faulty line; median of %d runs\n", lines,
                    source.size(), runs);
        std::printf("last key to marks:        %7.1f ms\n", total * 1000);
        std::printf("  idle time (by design):  %7.1f ms\n", idle * 1000);
        std::printf("assembler alone:          %7.1f ms\n", alone * 1000);
        // For example, a total of 900 ms, with 500 ms idle and 200 ms for the assembler alone,
        // leaves 200 ms.
        std::printf("beyond idle + assembler:  %7.1f ms   (goal < 300 ms)\n",
                    (total - idle - alone) * 1000);
    }
    // The listener captures `editor`, so it is cleared before the unit is destroyed, and no event
    // from the teardown is forwarded.
    host->SetEventListener({});
    host->DestroyUnit(unit);
    return 0;
}
