// The 试运行 window's decisions: assemble quietly, check the arguments, run or step, mark the
// current line, show the state and the report.
#include "app/logic/trial_run_window.h"

#include <utility>

#include "app/emulator/trial_run.h"
#include "app/logic/editor_proxy.h"
#include "app/logic/editor_text.h"
#include "app/logic/file_paths.h"
#include "app/logic/trial_state_rows.h"
#include "app/nasm/quiet_assembly.h"

namespace app {
namespace {

constexpr char kWorkSubFolder[] = "trial";

// The assembler's complaints, one per line, the document's line first.
std::string AssemblyFailureText(const nasm::QuietAssembly& assembly) {
    std::string text = "汇编出错，没有运行：\n";
    bool any = false;
    for (const nasm::AssemblyMessage& message : assembly.messages) {
        if (!message.error) continue;
        any = true;
        text += message.line > 0 ? "第" + std::to_string(message.line) + "行：" : std::string();
        text += Utf8FromEditorText(message.text) + "\n";
    }
    if (!any) text += Utf8FromEditorText(assembly.output);
    return text;
}

int FirstErrorLine(const nasm::QuietAssembly& assembly) {
    for (const nasm::AssemblyMessage& message : assembly.messages) {
        if (message.error && message.line > 0) return message.line;
    }
    return 0;
}

// The arguments as the emulator takes them; false (with one complaint per argument, empty for
// a good one) when any cannot be read.
bool ParseArguments(const TrialSetup& setup, std::vector<emulator::Argument>& arguments,
                    std::vector<std::string>& errors) {
    bool ok = true;
    for (const TrialArgument& argument : setup.arguments) {
        emulator::ArgumentParse parse = emulator::ParseArgument(ArgumentForm(argument));
        errors.push_back(parse.ok ? std::string() : parse.error);
        ok = ok && parse.ok;
        arguments.push_back(std::move(parse.argument));
    }
    return ok;
}

emulator::RunMode ModeOf(TrialMode mode) {
    return mode == TrialMode::Subroutine ? emulator::RunMode::Subroutine
                                         : emulator::RunMode::Function;
}

std::string MissingEmulatorText() {
    return emulator::UnavailableMessage();
}

}  // namespace

TrialRunController::TrialRunController(EditorProxy& editor,
                                       std::function<std::string()> documentPath)
    : m_editor(editor),
      m_documentPath(std::move(documentPath)),
      m_owner(std::make_shared<Owner>(Owner{this})) {}

TrialRunController::~TrialRunController() {
    m_owner->controller = nullptr;
    AbandonDrive();
}

bool TrialRunController::SessionActive() const {
    return m_session != nullptr;
}

void TrialRunController::Open() {
    if (m_view != nullptr && m_shownPath != m_documentPath()) DocumentReplaced();
    if (m_openWindow) m_openWindow();
}

void TrialRunController::Attach(TrialRunView& view) {
    m_view = &view;
    m_shownPath = m_documentPath();
    m_view->ShowSetup(m_memory.For(m_shownPath).value_or(TrialSetup()));
    m_view->ShowRegisters({});
    m_view->ShowStack({});
    m_view->ShowReport(EmulatorMissing() ? MissingEmulatorText() : std::string());
    UpdateButtons();
}

void TrialRunController::Detach() {
    if (m_view != nullptr) RememberSetup(m_view->Setup());
    AbandonDrive();
    m_session.reset();
    MarkLine(0);
    m_view = nullptr;
}

void TrialRunController::DocumentReplaced() {
    AbandonDrive();
    m_session.reset();
    m_report.reset();
    MarkLine(0);
    if (m_view == nullptr) return;
    RememberSetup(m_view->Setup());
    Attach(*m_view);
}

void TrialRunController::DocumentSaved() {
    if (m_view == nullptr) return;
    m_shownPath = m_documentPath();
    RememberSetup(m_view->Setup());
}

void TrialRunController::RememberShownSetup() {
    if (m_view != nullptr) RememberSetup(m_view->Setup());
}

void TrialRunController::RememberSetup(const TrialSetup& setup) {
    m_memory.Remember(m_shownPath, setup);
}

bool TrialRunController::EmulatorMissing() {
    return !emulator::EmulatorAvailable();
}

// ---- the buttons ----

void TrialRunController::Run() {
    if (m_view == nullptr || m_running) return;
    Reset();
    if (!StartSession()) return;
    Drive([](emulator::TrialSession& session) { session.RunToEnd(); });
}

// One instruction is quick: it stays on this thread, so stepping shows no busy state between.
void TrialRunController::Step() {
    if (!EnsureSession()) return;
    m_session->Step();
    AfterStep();
}

void TrialRunController::StepOver() {
    if (!EnsureSession()) return;
    Drive([](emulator::TrialSession& session) { session.StepOver(); });
}

// A caret on a line without code (a comment, a label) runs to the next line that has some.
void TrialRunController::RunToCursor() {
    const int line = m_editor.GetCaretPosition(false).line + 1;
    if (!EnsureSession()) return;
    Drive([line](emulator::TrialSession& session) { session.RunToLine(line); });
}

void TrialRunController::RunToEnd() {
    if (!EnsureSession()) return;
    Drive([](emulator::TrialSession& session) { session.RunToEnd(); });
}

void TrialRunController::Reset() {
    AbandonDrive();
    m_session.reset();
    m_report.reset();
    MarkLine(0);
    if (m_view == nullptr) return;
    m_view->ShowRegisters({});
    m_view->ShowStack({});
    m_view->ShowReport(std::string());
    UpdateButtons();
}

// ---- running ----

// Assembles the document as it is now and starts a session before its first instruction;
// false (with the reason shown) when the code or the arguments do not allow one.
bool TrialRunController::StartSession() {
    const TrialSetup setup = m_view->Setup();
    RememberSetup(setup);
    m_view->ShowArgumentErrors({});
    if (EmulatorMissing()) {
        m_view->ShowReport(MissingEmulatorText());
        return false;
    }
    std::vector<emulator::Argument> arguments;
    std::vector<std::string> argumentErrors;
    if (!ParseArguments(setup, arguments, argumentErrors)) {
        m_view->ShowArgumentErrors(argumentErrors);
        m_view->ShowReport("参数有误，没有运行。请按参数旁的说明改正。");
        return false;
    }
    const std::string path = m_documentPath();
    std::string text = m_editor.GetText();
    nasm::QuietAssembler assembler;
    const nasm::QuietAssembly assembly = assembler.Run(nasm::QuietAssemblyInputs::ForThisProgram(
        text, path.empty() ? std::string() : FolderOf(path), kWorkSubFolder));
    if (!assembly.ran) {
        m_view->ShowReport("无法汇编：" + assembly.failure);
        return false;
    }
    if (!assembly.ok) {
        m_view->ShowReport(AssemblyFailureText(assembly));
        MoveCaretTo(FirstErrorLine(assembly));
        return false;
    }
    if (assembly.binary.empty()) {
        m_view->ShowReport("代码是空的：没有产生任何机器码，没有可运行的指令。");
        return false;
    }
    emulator::RunOptions options;
    options.mode = ModeOf(setup.mode);
    auto session = std::make_unique<emulator::TrialSession>(assembly.binary, assembly.listing,
                                                            std::move(arguments), options);
    if (!session->Ready()) {
        m_view->ShowReport(session->Failure());
        return false;
    }
    m_session = std::move(session);
    m_sessionText = std::move(text);
    return true;
}

// A session to step: the one paused, else a new one (a finished run starts afresh).
bool TrialRunController::EnsureSession() {
    if (m_view == nullptr || m_running) return false;
    m_notice.clear();
    if (m_session && m_session->Ended()) Reset();
    // Stepping code the editor no longer shows would mark the wrong lines: start again.
    if (m_session && m_editor.GetText() != m_sessionText) {
        Reset();
        m_notice = "代码已改动，已重新汇编并从头开始。\n";
    }
    return m_session != nullptr || StartSession();
}

void TrialRunController::Drive(std::function<void(emulator::TrialSession&)> go) {
    if (!m_post) {
        go(*m_session);
        AfterStep();
        return;
    }
    m_running = true;
    const uint64_t drive = ++m_drive;
    m_view->ShowReport(std::exchange(m_notice, std::string()) + "正在运行……按“停止”可以中断。");
    UpdateButtons();
    m_worker = std::thread(
        [session = m_session.get(), go = std::move(go), post = m_post, owner = m_owner, drive] {
            go(*session);
            post([owner, drive] {
                if (owner->controller != nullptr) owner->controller->DriveEnded(drive);
            });
        });
}

// A run abandoned since (reset, closed, another document) has nothing left to show.
void TrialRunController::DriveEnded(uint64_t drive) {
    if (!m_running || drive != m_drive) return;
    m_worker.join();
    m_running = false;
    AfterStep();
}

void TrialRunController::AbandonDrive() {
    if (!m_worker.joinable()) return;
    if (m_running && m_session) m_session->Cancel();
    m_worker.join();
    m_running = false;
}

void TrialRunController::Stop() {
    if (m_running && m_session) m_session->Cancel();
}

void TrialRunController::AfterStep() {
    ShowState();
    if (m_session->Ended()) {
        Finish();
        return;
    }
    const int line = m_session->CurrentLine();
    MarkLine(line);
    m_view->ShowReport(std::exchange(m_notice, std::string()) + "已暂停：下一条指令在第" +
                       std::to_string(line) + "行，已执行" +
                       std::to_string(m_session->Instructions()) +
                       "条指令。\n变化的值以醒目的颜色标出。");
    UpdateButtons();
}

// The run ended: the report; a fault leaves the caret and the mark on its line.
void TrialRunController::Finish() {
    m_report = std::make_unique<emulator::Report>(m_session->MakeReport());
    m_view->ShowReport(std::exchange(m_notice, std::string()) +
                       emulator::FormatReportText(*m_report));
    const std::optional<emulator::Fault>& fault = m_session->GetFault();
    MarkLine(fault ? fault->line : 0);
    UpdateButtons();
}

void TrialRunController::ShowState() {
    const emulator::Changes changes = m_session->ChangedSinceLastStep();
    m_view->ShowRegisters(RegisterRows(m_session->CurrentRegisters(), changes));
    m_view->ShowStack(StackRows(m_session->CurrentStackTop(), changes));
}

void TrialRunController::UpdateButtons() {
    if (m_view == nullptr) return;
    TrialButtons buttons;
    if (m_running) {
        buttons = TrialButtons{false, false, false, false, false, false, true};
    } else {
        // A finished run starts afresh on any button but 重置, so only 重置 waits for a
        // session. Without an emulator the buttons stay live and say so when pressed.
        buttons.reset = m_session != nullptr;
    }
    m_view->EnableButtons(buttons);
}

// The caret follows the current line, so the editor shows it even where no mark is drawn.
void TrialRunController::MarkLine(int line) {
    if (line == m_executionLine && line == 0) return;
    m_executionLine = line;
    ShowExecutionLineInEditor(line);
    MoveCaretTo(line);
}

void TrialRunController::ShowExecutionLineInEditor(int line) {
    m_editor.SetExecutionLine(line);
}

void TrialRunController::MoveCaretTo(int line) {
    if (line > 0) m_editor.GoToPosition(line - 1, 0);
}

}  // namespace app
