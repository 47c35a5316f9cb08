// The background check under test: an idle timer and a UI-thread queue the test drives by
// hand, a stand-in assembler that runs only when the test lets it, and an editor that records
// the marks and bytes it is given.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/logic/editor_text.h"
#include "app/logic/live_check.h"
#include "app/logic/live_check_shell.h"
#include "editor/component/kiv_code_editor_wnd.h"
#include "editor/view/kiv_code_editor_view.h"
#include "tests/app_logic/logic_fixture.h"

namespace logictest {

// Waits far longer than any run takes; reaching it is a failure, not a timing.
inline constexpr std::chrono::seconds kPatience{60};

class FakeLiveShell final : public app::LiveCheckShell {
public:
    std::optional<int> timerMs;  // the pending timer's time; none when stopped or fired
    int timerStarts = 0;

    void StartIdleTimer(int ms, std::function<void()> elapsed) override {
        timerMs = ms;
        m_elapsed = std::move(elapsed);
        ++timerStarts;
    }
    void StopIdleTimer() override {
        timerMs.reset();
        m_elapsed = nullptr;
    }
    void PostToUiThread(std::function<void()> work) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_posted.push_back(std::move(work));
        m_changed.notify_all();
    }

    // The idle time passes; false when no timer was pending.
    bool FireTimer() {
        if (!m_elapsed) return false;
        std::function<void()> elapsed = std::move(m_elapsed);
        m_elapsed = nullptr;
        timerMs.reset();
        elapsed();
        return true;
    }
    // Waits for the worker's next hand-back and runs it here, on the test's UI thread.
    bool RunNextPost() {
        std::function<void()> work;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_changed.wait_for(lock, kPatience, [this] { return !m_posted.empty(); }))
                return false;
            work = std::move(m_posted.front());
            m_posted.pop_front();
        }
        work();
        return true;
    }
    // Waits until the worker has handed something back, without running it.
    bool WaitForPost() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [this] { return !m_posted.empty(); });
    }
    size_t PostsWaiting() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_posted.size();
    }

private:
    std::function<void()> m_elapsed;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_posted;
};

// A run that fails with one error on line 1.
inline std::function<nasm::QuietAssembly(const std::string&)> ErrorOnLineOne(std::string message) {
    return [message](const std::string&) {
        nasm::QuietAssembly run;
        run.ran = true;
        run.messages = {{1, true, message}};
        return run;
    };
}

// Runs end only when the test releases them. A cancelled run ends at once, unless
// `lingerAfterCancel` makes it wait for its release too (an assembler slow to die).
class GatedRunner final : public app::LiveCheckRunner {
public:
    bool lingerAfterCancel = false;
    // What a released run gives for its source; by default a clean run of one byte a line.
    std::function<nasm::QuietAssembly(const std::string& source)> answer;

    nasm::QuietAssembly Run(const nasm::QuietAssemblyInputs& inputs) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_sources.push_back(inputs.source);
        m_workDirs.push_back(inputs.workDir);
        m_maxAtOnce = std::max(m_maxAtOnce, ++m_atOnce);
        m_changed.notify_all();
        m_changed.wait(lock,
                       [this] { return m_releases > 0 || (m_cancelled && !lingerAfterCancel); });
        if (m_releases > 0) --m_releases;
        nasm::QuietAssembly result;
        if (m_cancelled) {
            result.cancelled = true;
        } else {
            result = answer ? answer(inputs.source) : CleanRun(inputs.source);
        }
        m_cancelled = false;
        --m_atOnce;
        return result;
    }
    // Only a run under way can be cancelled, as with the assembler.
    void Cancel() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_atOnce > 0) m_cancelled = true;
        ++m_cancels;
        m_changed.notify_all();
    }

    // Lets the run under way (or the next one) end.
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_releases;
        m_changed.notify_all();
    }
    // Waits until `count` runs have started in all.
    bool WaitForStarts(size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [&] { return m_sources.size() >= count; });
    }
    size_t Starts() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sources.size();
    }
    std::string Source(size_t run) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sources.at(run);
    }
    std::string WorkDir(size_t run) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_workDirs.at(run);
    }
    int MostAtOnce() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_maxAtOnce;
    }
    int Cancels() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_cancels;
    }

    static nasm::QuietAssembly CleanRun(const std::string& source) {
        nasm::QuietAssembly run;
        run.ran = true;
        run.ok = true;
        run.binary.assign(source.size(), 0x90);
        return run;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_sources;
    std::vector<std::string> m_workDirs;
    int m_atOnce = 0;
    int m_maxAtOnce = 0;
    int m_releases = 0;
    int m_cancels = 0;
    bool m_cancelled = false;
};

// The editor unit, recording what the logic shows beside the text.
class RecordingEditor final : public app::ComponentEditor {
public:
    using ComponentEditor::ComponentEditor;
    std::vector<app::LineMark> marks;
    std::vector<std::pair<int, std::string>> bytesTexts;
    std::optional<bool> bytesMarginVisible;
    int marksSet = 0;

    void SetLineMarks(const std::vector<app::LineMark>& given) override {
        marks = given;
        ++marksSet;
        ComponentEditor::SetLineMarks(given);
    }
    void SetLineBytesTexts(const std::vector<std::pair<int, std::string>>& given) override {
        bytesTexts = given;
        ComponentEditor::SetLineBytesTexts(given);
    }
    void SetBytesMarginVisible(bool visible) override {
        bytesMarginVisible = visible;
        ComponentEditor::SetBytesMarginVisible(visible);
    }
};

// The logic with its background check enabled over the recording editor; `runner` is null
// when the test asked for the real assembler.
struct LiveLogic : Logic {
    FakeLiveShell liveShell;
    GatedRunner* runner = nullptr;
    RecordingEditor* recorder = nullptr;

    void SetUp() override {
        Logic::SetUp();
        logic.reset();
        auto recording = std::make_unique<RecordingEditor>(unitHost, unit);
        recorder = recording.get();
        editor = std::move(recording);
        Start(std::string());
    }

    void EnableGated() {
        auto gated = std::make_unique<GatedRunner>();
        runner = gated.get();
        logic->EnableLiveCheck(liveShell, std::move(gated));
    }
    void EnableAssembler() { logic->EnableLiveCheck(liveShell); }

    // New text (UTF-8) replaces the document, as an edit does.
    void Replace(const std::string& utf8) {
        Editor().SetText(std::string());
        Editor().InsertTextAt(0, 0, app::EditorTextFromUtf8(utf8));
    }
    // Idle time, the assembler's run, its result shown.
    bool CheckNow() {
        if (!liveShell.FireTimer()) return false;
        return liveShell.RunNextPost();
    }
    // The same with the stand-in assembler released first.
    bool CheckNowAfterRelease() {
        runner->Release();
        return CheckNow();
    }
    // What the editor's view shows beside the text (0-based lines).
    const LineAnnotations& Shown() { return host->Unit(unit)->View()->Annotations(); }
    std::string Remark() const { return shell.statusTexts[app::kRemarkPanel]; }
};

}  // namespace logictest
