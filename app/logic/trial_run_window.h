// The 试运行 window's decisions, once for every shell: assembling the document quietly, the
// arguments, running the routine whole or a step at a time with the current line marked in the
// editor, the registers, flags and stack after each step, the report at the end, and the
// setup remembered per document. The window only shows what it is told and reports its
// buttons.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/logic/trial_setup.h"

namespace emulator {
class TrialSession;
struct Report;
}  // namespace emulator

namespace app {

class EditorProxy;

// One line of the register, flag or stack list: "EAX" "00000003", changed since the step
// before (the window highlights it).
struct TrialValueRow {
    std::string name;
    std::string value;
    bool changed = false;
    friend bool operator==(const TrialValueRow&, const TrialValueRow&) = default;
};

// Which buttons may be pressed; 关闭 always may.
struct TrialButtons {
    bool run = true;
    bool step = true;
    bool stepOver = true;
    bool runToCursor = true;
    bool runToEnd = true;
    bool reset = false;
    bool stop = false;  // only while a run goes on in the background
    friend bool operator==(const TrialButtons&, const TrialButtons&) = default;
};

// What the window implements. Texts are UTF-8.
class TrialRunView {
public:
    virtual ~TrialRunView() = default;
    // What the user typed and chose.
    virtual TrialSetup Setup() = 0;
    // Puts a remembered setup into the controls.
    virtual void ShowSetup(const TrialSetup& setup) = 0;
    // One text per argument row (empty: the row is fine); fewer texts than rows clear the rest.
    virtual void ShowArgumentErrors(const std::vector<std::string>& errors) = 0;
    virtual void ShowReport(const std::string& text) = 0;
    // Registers then flags; empty clears the list.
    virtual void ShowRegisters(const std::vector<TrialValueRow>& rows) = 0;
    // The top of the stack, the top first.
    virtual void ShowStack(const std::vector<TrialValueRow>& rows) = 0;
    virtual void EnableButtons(const TrialButtons& buttons) = 0;
};

class TrialRunController {
public:
    // `documentPath` gives the current document's path (UTF-8, empty for a new document).
    TrialRunController(EditorProxy& editor, std::function<std::string()> documentPath);
    ~TrialRunController();
    TrialRunController(const TrialRunController&) = delete;
    TrialRunController& operator=(const TrialRunController&) = delete;

    // The shell's way of opening (or raising) its window, which then calls Attach.
    void SetWindowOpener(std::function<void()> open) { m_openWindow = std::move(open); }
    // Hands a call to the UI thread, from any thread.
    using UiPoster = std::function<void(std::function<void()>)>;
    // Runs that may take long (运行, 单步跳过, 运行到光标处, 运行到结束) then go to a worker
    // thread, so the window stays live and 停止 can end them; without a poster they run on the
    // caller's thread.
    void RunInBackground(UiPoster post) { m_post = std::move(post); }
    // The command 试运行…: opens the window; a window already open is given the current
    // document's setup when the document changed.
    void Open();
    // The window opened and closed (closing ends a session and clears the line mark).
    void Attach(TrialRunView& view);
    // Another document is in the editor (new, opened): a session ends, the window shows that
    // document's setup. A saved document keeps the window's setup under its new path.
    void DocumentReplaced();
    void DocumentSaved();
    // Keeps what the open window shows in the memory (before the settings are written).
    void RememberShownSetup();
    void Detach();
    bool Attached() const { return m_view != nullptr; }

    // ---- the window's buttons ----
    void Run();          // 运行: from the start to the end, then the report
    void Step();         // 单步: one instruction (starting a session first when none runs)
    void StepOver();     // 单步跳过: a call runs whole
    void RunToCursor();  // 运行到光标处: to the caret's line (or the next one with code)
    void RunToEnd();     // 运行到结束
    void Reset();        // 重置: ends the session
    void Stop();         // 停止: the run going on in the background stops where it is

    // ---- state ----
    bool SessionActive() const;
    // A run goes on in the background (its end has not been handed back yet).
    bool Running() const { return m_running; }
    TrialSetupMemory& Memory() { return m_memory; }
    // The report of the run that ended last; null before any and after 重置.
    const emulator::Report* LastReport() const { return m_report.get(); }
    // The line the editor marks as the current one (1-based; 0: none).
    int ExecutionLine() const { return m_executionLine; }

private:
    // Handed to the worker's posted end: null once the controller is gone.
    struct Owner {
        TrialRunController* controller = nullptr;
    };

    bool StartSession();
    // Runs `go` on the session, in the background when a poster is set, then shows the state.
    void Drive(std::function<void(emulator::TrialSession&)> go);
    void DriveEnded(uint64_t drive);
    // Ends a background run at once (cancelled, its thread joined) before the session goes.
    void AbandonDrive();
    bool EnsureSession();
    void Finish();
    void AfterStep();
    void ShowState();
    void MarkLine(int line);
    void ShowExecutionLineInEditor(int line);
    void MoveCaretTo(int line);
    void UpdateButtons();
    bool EmulatorMissing();
    void RememberSetup(const TrialSetup& setup);

    EditorProxy& m_editor;
    std::function<std::string()> m_documentPath;
    std::function<void()> m_openWindow;
    TrialRunView* m_view = nullptr;
    std::string m_shownPath;  // whose setup the window was given
    TrialSetupMemory m_memory;
    std::unique_ptr<emulator::TrialSession> m_session;
    std::unique_ptr<emulator::Report> m_report;
    std::string m_sessionText;  // the editor's text the session was assembled from
    std::string m_notice;       // said once before the next pause
    int m_executionLine = 0;
    UiPoster m_post;
    std::shared_ptr<Owner> m_owner;
    std::thread m_worker;
    uint64_t m_drive = 0;  // counts background runs; a posted end belongs to one of them
    bool m_running = false;
};

}  // namespace app
