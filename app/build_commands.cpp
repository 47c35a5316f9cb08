// The two build commands of the main window over the NASM build.
#include "app/build_commands.h"

#include <QFile>
#include <QFileInfo>

#include "app/editor_proxy.h"
#include "app/nasm/inline_code.h"
#include "app/nasm/output_window.h"
#include "app/nasm/qt_build_messages.h"
#include "app/nasm/wait_loop.h"
#include "app/user_dialogs.h"

namespace app {
namespace {

// Passes the length explicitly, so the whole std::string is converted as UTF-8, including any
// embedded zero bytes.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The build's own windows get the same parent as the message boxes. Message boxes and the beep go
// through `dialogs`; every other call is forwarded to `m_windows`.
AppBuildMessages::AppBuildMessages(QWidget* parent, UserDialogs& dialogs)
    : m_parent(parent),
      m_dialogs(dialogs),
      m_windows(std::make_unique<nasm::QtBuildMessages>(parent)) {}

AppBuildMessages::~AppBuildMessages() = default;

void AppBuildMessages::ShowError(const std::string& text) {
    m_dialogs.Message(
        m_parent, {FromUtf8(text), QStringLiteral("出错"), MessageIcon::Error, MessageButtons::Ok});
}

void AppBuildMessages::ShowInformation(const std::string& text) {
    m_dialogs.Message(m_parent,
                      {FromUtf8(text), QString(), MessageIcon::Information, MessageButtons::Ok});
}

// Only a Yes answer counts as yes; No, or any other answer the dialog interface returns, gives
// false.
bool AppBuildMessages::AskYesNo(const std::string& question) {
    return m_dialogs.Message(m_parent, {FromUtf8(question), QString(), MessageIcon::Question,
                                        MessageButtons::YesNo}) == MessageAnswer::Yes;
}

void AppBuildMessages::ShowOutputWindow(const nasm::BuildOutput& output,
                                        std::function<void(int line)> goToLine) {
    m_windows->ShowOutputWindow(output, std::move(goToLine));
}

void AppBuildMessages::ShowResultWindow(const std::string& statement) {
    m_windows->ShowResultWindow(statement);
}

void AppBuildMessages::BeginWait() {
    m_windows->BeginWait();
}

void AppBuildMessages::EndWait() {
    m_windows->EndWait();
}

void AppBuildMessages::ShowProgress(std::function<void()> cancel) {
    m_windows->ShowProgress(std::move(cancel));
}

void AppBuildMessages::HideProgress() {
    m_windows->HideProgress();
}

void AppBuildMessages::Beep() {
    m_dialogs.Beep();
}

std::unique_ptr<nasm::WaitLoop> AppBuildMessages::MakeWaitLoop() {
    return m_windows->MakeWaitLoop();
}

// Member order matters here. `m_messages` is declared before `m_builder`, so it already exists
// when the builder is constructed with it and with this object as its editor. Destruction runs in
// reverse, so the builder goes first.
BuildCommands::BuildCommands(QWidget* parent, EditorProxy& editor, UserDialogs& dialogs,
                             std::function<QString()> documentPath)
    : m_parent(parent),
      m_editor(editor),
      m_dialogs(dialogs),
      m_documentPath(std::move(documentPath)),
      m_messages(std::make_unique<AppBuildMessages>(parent, dialogs)),
      m_builder(std::make_unique<nasm::NasmBuilder>(*this, *m_messages,
                                                    nasm::NasmBuildOptions::ForThisProgram())) {}

BuildCommands::~BuildCommands() = default;

// `m_statement` changes only when the outcome is Shown. Any other outcome keeps the previous
// statement, so LastStatement stays that of the last successful inline build.
void BuildCommands::CompileToInlineCode() {
    std::string statement;
    if (nasm::CompileToInlineCode(*m_builder, *m_messages, &statement) ==
        nasm::InlineOutcome::Shown) {
        m_statement = std::move(statement);
    }
}

void BuildCommands::CompileToFile() {
    // Start beside the document, named after it; a new document offers "code.bin".
    const QString document = m_documentPath();
    // For example, "/work/demo.asm" gives "/work/demo.bin". completeBaseName drops only the last
    // suffix, so "a.b.asm" gives "a.b.bin".
    const QString initial =
        document.isEmpty() ? QStringLiteral("code.bin")
                           : QFileInfo(document).absolutePath() + QLatin1Char('/') +
                                 QFileInfo(document).completeBaseName() + QStringLiteral(".bin");
    const std::optional<QString> chosen = m_dialogs.SaveFileName(
        m_parent, {QStringLiteral("请选择或输入要编译到二进制文件"),
                   QStringLiteral("二进制数据文件(*.bin);;所有文件(*)"), initial});
    // A cancelled dialog ends the command with no build and no message.
    if (!chosen) return;
    // The build receives the path in the local file-system encoding, not in UTF-8.
    std::string path = QFile::encodeName(*chosen).toStdString();
    // When the build reports failure, no success message is shown here.
    if (!m_builder->BuildWithNasm(path, nasm::BuildMode::File)) return;
    // The path is shown in its quoted form, as the build returned it.
    m_messages->ShowInformation(
        "编译到文件" + QFile::decodeName(QByteArray::fromStdString(path)).toUtf8().toStdString() +
        "成功！");
}

std::string BuildCommands::GetText() {
    return m_editor.GetText();
}

void BuildCommands::GoToPosition(int line, int column) {
    m_editor.GoToPosition(line, column);
}

// Uses the same local encoding as the path CompileToFile hands to the build; a new document gives
// an empty string.
std::string BuildCommands::DocumentPath() {
    return QFile::encodeName(m_documentPath()).toStdString();
}

}  // namespace app
