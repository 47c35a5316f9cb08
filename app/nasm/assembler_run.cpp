// The assembler's child process on QProcess.
#include "app/nasm/assembler_run.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include "app/nasm/build_messages.h"

namespace nasm {
namespace {

QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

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

void WaitForChild(QProcess& process, AssemblerRun& run, BuildMessages& messages,
                  int progressDelayMs) {
    if (process.state() == QProcess::NotRunning) return;
    WaitScope wait(messages);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // First the quiet wait: the window repaints, typing and clicks wait for the build.
    QTimer progressTimer;
    progressTimer.setSingleShot(true);
    QObject::connect(&progressTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (progressDelayMs >= 0) progressTimer.start(progressDelayMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (process.state() == QProcess::NotRunning) return;
    // Still running: the (modal) progress dialog takes input so that Cancel can be pressed.
    wait.ShowProgress([&process, &run] {
        run.cancelled = true;
        process.kill();
    });
    while (process.state() != QProcess::NotRunning) loop.exec();
}

}  // namespace

AssemblerRun RunAssembler(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingDirectory, BuildMessages& messages,
                          int progressDelayMs) {
    AssemblerRun run;
    QProcess process;
    QStringList args;
    for (const std::string& argument : arguments) args.push_back(FromLocal(argument));
    process.setProgram(FromLocal(program));
    process.setArguments(args);
    process.setWorkingDirectory(FromLocal(workingDirectory));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) return run;
    run.started = true;
    WaitForChild(process, run, messages, progressDelayMs);
    const QByteArray output = process.readAll();
    run.output.assign(output.constData(), static_cast<size_t>(output.size()));
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = run.crashed ? -1 : process.exitCode();
    return run;
}

}  // namespace nasm
