// Message boxes, the output, result and progress windows, the wait cursor.
#include "app/nasm/qt_build_messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>

#include "app/nasm/output_window.h"
#include "app/nasm/qt_wait_loop.h"
#include "app/nasm/result_window.h"

namespace nasm {
namespace {

// Converts with the explicit length, so the whole string is read as UTF-8, including any zero
// bytes inside it.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// `m_progress` is a QPointer, so if the dialog is already gone this deletes nothing.
QtBuildMessages::~QtBuildMessages() {
    delete m_progress;
}

void QtBuildMessages::ShowError(const std::string& text) {
    QMessageBox::critical(m_parent, QStringLiteral("出错"), FromUtf8(text));
}

void QtBuildMessages::ShowInformation(const std::string& text) {
    QMessageBox::information(m_parent, QString(), FromUtf8(text));
}

bool QtBuildMessages::AskYesNo(const std::string& question) {
    return QMessageBox::question(m_parent, QString(), FromUtf8(question),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QtBuildMessages::ShowOutputWindow(const BuildOutput& output,
                                       std::function<void(int line)> goToLine) {
    // The next failed build replaces the window, so only its own output is on screen.
    delete m_outputWindow;
    // The window deletes itself on close and the QPointer then reads null, so the delete above
    // only ever hits an open window.
    m_outputWindow = new OutputWindow(output, std::move(goToLine), m_parent);
    m_outputWindow->show();
}

void QtBuildMessages::ShowResultWindow(const std::string& statement) {
    // `exec` blocks until the window is closed; the window lives on this stack frame.
    ResultWindow window(statement, m_parent);
    window.exec();
}

// Override cursors stack, so each BeginWait needs exactly one EndWait.
void QtBuildMessages::BeginWait() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtBuildMessages::EndWait() {
    QApplication::restoreOverrideCursor();
}

void QtBuildMessages::ShowProgress(std::function<void()> cancel) {
    delete m_progress;
    // A range of 0 to 0 shows a busy indicator rather than a percentage.
    m_progress = new QProgressDialog(QStringLiteral("正在运行 nasm 编译……"), QStringLiteral("取消"),
                                     0, 0, m_parent);
    m_progress->setWindowTitle(QStringLiteral("编译"));
    m_progress->setWindowModality(Qt::ApplicationModal);
    // With a minimum duration of 0, the dialog appears at once instead of after Qt's default
    // delay.
    m_progress->setMinimumDuration(0);
    // With the dialog as context, the connection goes away when the dialog is deleted.
    QObject::connect(m_progress, &QProgressDialog::canceled, m_progress, std::move(cancel));
    // The dialog is the one thing to press now: an arrow over it, not the wait cursor.
    if (!m_arrowCursor) QApplication::setOverrideCursor(Qt::ArrowCursor);
    // Records that one arrow override is pushed, so a second ShowProgress pushes none and
    // HideProgress pops exactly one.
    m_arrowCursor = true;
    m_progress->show();
}

void QtBuildMessages::HideProgress() {
    if (m_arrowCursor) QApplication::restoreOverrideCursor();
    m_arrowCursor = false;
    // deleteLater lets the dialog finish the event it is handling; nulling the pointer stops a
    // later call from deleting it twice.
    if (m_progress != nullptr) m_progress->deleteLater();
    m_progress = nullptr;
}

void QtBuildMessages::Beep() {
    QApplication::beep();
}

std::unique_ptr<WaitLoop> QtBuildMessages::MakeWaitLoop() {
    return std::make_unique<QtWaitLoop>();
}

}  // namespace nasm
