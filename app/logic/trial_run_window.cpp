// The 试运行 window's decisions: assemble quietly, check the arguments, run or step, mark the
// current line, show the state and the report.
#include "app/logic/trial_run_window.h"

#include "app/logic/editor_proxy.h"
#include "app/logic/editor_text.h"
#include "app/logic/file_paths.h"
#include "app/logic/trial_session.h"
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

std::vector<std::string> ArgumentForms(const TrialSetup& setup) {
    std::vector<std::string> forms;
    for (const TrialArgument& argument : setup.arguments) forms.push_back(ArgumentForm(argument));
    return forms;
}

bool AnyText(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        if (!text.empty()) return true;
    }
    return false;
}

}  // namespace

TrialRunController::TrialRunController(EditorProxy& editor,
                                       std::function<std::string()> documentPath)
    : m_editor(editor), m_documentPath(std::move(documentPath)) {}

TrialRunController::~TrialRunController() = default;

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
    m_view->ShowReport(EmulatorMissing() ? TrialSession::MissingEmulatorMessage() : std::string());
    UpdateButtons();
}

void TrialRunController::Detach() {
    if (m_view != nullptr) RememberSetup(m_view->Setup());
    m_session.reset();
    MarkLine(0);
    m_view = nullptr;
}

void TrialRunController::DocumentReplaced() {
    m_session.reset();
    MarkLine(0);
    if (m_view == nullptr) return;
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
    return !TrialSession::EmulatorAvailable();
}

// ---- the buttons ----

void TrialRunController::Run() {
    if (m_view == nullptr) return;
    Reset();
    if (!StartSession()) return;
    m_session->RunToEnd();
    AfterStep();
}

void TrialRunController::Step() {
    if (!EnsureSession()) return;
    m_session->Step();
    AfterStep();
}

void TrialRunController::StepOver() {
    if (!EnsureSession()) return;
    m_session->StepOver();
    AfterStep();
}

void TrialRunController::RunToCursor() {
    const int line = m_editor.GetCaretPosition(false).line + 1;
    if (!EnsureSession()) return;
    if (m_listing.ForLine(line) == nullptr) {
        m_view->ShowReport("光标所在的第" + std::to_string(line) +
                           "行没有产生机器码，无法运行到这一行。请把光标放在一条指令上。");
        return;
    }
    m_session->RunToLine(line);
    AfterStep();
}

void TrialRunController::RunToEnd() {
    if (!EnsureSession()) return;
    m_session->RunToEnd();
    AfterStep();
}

void TrialRunController::Reset() {
    m_session.reset();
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
        m_view->ShowReport(TrialSession::MissingEmulatorMessage());
        return false;
    }
    const std::vector<std::string> forms = ArgumentForms(setup);
    const std::vector<std::string> argumentErrors = TrialSession::CheckArguments(forms);
    if (AnyText(argumentErrors)) {
        m_view->ShowArgumentErrors(argumentErrors);
        m_view->ShowReport("参数有误，没有运行。请按参数旁的说明改正。");
        return false;
    }
    const std::string path = m_documentPath();
    nasm::QuietAssembler assembler;
    const nasm::QuietAssembly assembly = assembler.Run(nasm::QuietAssemblyInputs::ForThisProgram(
        m_editor.GetText(), path.empty() ? std::string() : FolderOf(path), kWorkSubFolder));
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
    std::string error;
    m_session = TrialSession::Start(assembly.binary, assembly.listing, forms, setup.mode, error);
    if (!m_session) {
        m_view->ShowReport(error);
        return false;
    }
    m_listing = assembly.listing;
    return true;
}

// A session to step: the one paused, else a new one (a finished run starts afresh).
bool TrialRunController::EnsureSession() {
    if (m_view == nullptr) return false;
    if (m_session && m_session->Finished()) Reset();
    return m_session != nullptr || StartSession();
}

void TrialRunController::AfterStep() {
    ShowState();
    if (m_session->Finished()) {
        Finish();
        return;
    }
    MarkLine(m_session->CurrentLine());
    m_view->ShowReport("已暂停在第" + std::to_string(m_session->CurrentLine()) + "行。\n\n" +
                       m_session->ReportText());
    UpdateButtons();
}

// The run ended: the report; a fault leaves the caret and the mark on its line.
void TrialRunController::Finish() {
    m_view->ShowReport(m_session->ReportText());
    const int line = m_session->Faulted() ? m_session->CurrentLine() : 0;
    MarkLine(line);
    UpdateButtons();
}

void TrialRunController::ShowState() {
    m_view->ShowRegisters(m_session->Registers());
    m_view->ShowStack(m_session->Stack());
}

void TrialRunController::UpdateButtons() {
    if (m_view == nullptr) return;
    TrialButtons buttons;
    // A finished run starts afresh on any button but 重置, so only 重置 waits for a session.
    // Without an emulator the buttons stay live and say so when pressed.
    buttons.reset = m_session != nullptr;
    m_view->EnableButtons(buttons);
}

// The caret follows the current line, so the editor shows it even where no mark is drawn.
void TrialRunController::MarkLine(int line) {
    if (line == m_executionLine && line == 0) return;
    m_executionLine = line;
    ShowExecutionLineInEditor(line);
    MoveCaretTo(line);
}

void TrialRunController::ShowExecutionLineInEditor(int /*line*/) {
    // The editor's own mark for the current line arrives with its view; the caret stands in.
}

void TrialRunController::MoveCaretTo(int line) {
    if (line > 0) m_editor.GoToPosition(line - 1, 0);
}

}  // namespace app
