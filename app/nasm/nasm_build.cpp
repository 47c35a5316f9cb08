// Build steps: work file, assembler located and run, output parsed and shown.
#include "app/nasm/nasm_build.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <vector>

#include "app/nasm/assembler_run.h"
#include "app/nasm/build_messages.h"
#include "app/nasm/code_page_text.h"
#include "app/nasm/nasm_editor.h"
#include "app/nasm/nasm_output.h"
#include "app/nasm/nasm_tools.h"

namespace nasm {
namespace {

QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToLocal(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

// The folder of a file, ending in "/", for an -I option.
std::string IncludeOption(const QString& dir) {
    QString path = QDir::cleanPath(dir);
    if (!path.endsWith('/')) path += '/';
    return "-I" + ToLocal(path);
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// Errors leave the guard's flag set no longer than the call.
class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~RunningFlag() { m_flag = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& m_flag;
};

}  // namespace

NasmBuildOptions NasmBuildOptions::ForThisProgram() {
    NasmBuildOptions options;
    options.programDir = ProgramDirectory();
    options.searchPath = SearchPathFromEnvironment();
    options.workDir = WorkDirectory();
    return options;
}

NasmBuilder::NasmBuilder(NasmEditor& editor, BuildMessages& messages, NasmBuildOptions options)
    : m_editor(editor), m_messages(messages), m_options(std::move(options)) {}

std::string NasmBuilder::WorkSourcePath() const {
    return JoinPath(m_options.workDir, kWorkSourceName);
}

std::string NasmBuilder::WorkBinaryPath() const {
    return JoinPath(m_options.workDir, kWorkBinaryName);
}

std::string NasmBuilder::DocumentDisplayName() const {
    const std::string path = m_editor.DocumentPath();
    if (path.empty()) return "无标题";
    return QFileInfo(FromLocal(path)).fileName().toStdString();
}

bool NasmBuilder::Fail(BuildFailure failure, const std::string& message) {
    m_lastFailure = failure;
    if (!message.empty()) m_messages.ShowError(message);
    return false;
}

bool NasmBuilder::WriteWorkSource() {
    return !m_options.workDir.empty() && WriteFileBytes(WorkSourcePath(), m_editor.GetText());
}

bool NasmBuilder::BuildWithNasm(std::string& outputPath, BuildMode mode) {
    // A second build started from the event loop while one runs would share the work files.
    if (m_running) return false;
    RunningFlag running(m_running);
    m_lastFailure = BuildFailure::None;

    if (!WriteWorkSource()) return Fail(BuildFailure::WorkFileNotWritten, "保存备份源码失败！");
    const std::string assembler = FindAssembler(m_options.programDir, m_options.searchPath);
    if (assembler.empty()) {
        return Fail(BuildFailure::AssemblerMissing,
                    "运行NASM编译器失败！找不到 nasm 程序：请把 nasm 放在本程序的目录中，"
                    "或安装 nasm（例如 sudo apt-get install nasm）使它位于 PATH 中。");
    }
    const std::string prelude = FindPrelude(m_options.programDir);
    if (prelude.empty()) {
        return Fail(BuildFailure::PreludeMissing,
                    "找不到预包含文件 bits32.asm：它应位于本程序的目录 " +
                        FromLocal(m_options.programDir).toStdString() + " 中。");
    }

    std::string outputArgument;
    if (mode == BuildMode::Inline) {
        // A stale binary must never pass for this build's output.
        std::remove(WorkBinaryPath().c_str());
        outputArgument = kWorkBinaryName;
        outputPath = kWorkBinaryName;
    } else {
        outputArgument = ToLocal(QFileInfo(FromLocal(outputPath)).absoluteFilePath());
        outputPath = "\"" + outputPath + "\"";
    }

    std::vector<std::string> arguments = {"-f", "bin", kWorkSourceName, "-o", outputArgument};
    // The source no longer lies beside the document: %include looks there, then beside us.
    const std::string documentPath = m_editor.DocumentPath();
    if (!documentPath.empty()) {
        arguments.push_back(IncludeOption(QFileInfo(FromLocal(documentPath)).absolutePath()));
    }
    arguments.push_back(IncludeOption(FromLocal(m_options.programDir)));
    arguments.push_back("-P" + prelude);

    const AssemblerRun run = RunAssembler(assembler, arguments, m_options.workDir, m_messages,
                                          m_options.progressDelayMs);
    if (!run.started) {
        return Fail(BuildFailure::AssemblerNotStarted,
                    "运行NASM编译器失败！无法启动 " + FromLocal(assembler).toStdString());
    }
    if (run.cancelled) {
        m_lastFailure = BuildFailure::Cancelled;
        m_messages.ShowInformation("编译已取消。");
        return false;
    }
    if (run.exitCode == 0 && !run.crashed) return true;
    ReportAssemblerFailure(run.output);
    return false;
}

void NasmBuilder::ReportAssemblerFailure(const std::string& output) {
    m_lastFailure = BuildFailure::AssemblerFailed;
    m_rawOutput = output;
    const std::string text = CrLfFromBareLf(CodePageToUtf8(output));
    const BuildOutput shown = MakeBuildOutput(text, kWorkSourceName, DocumentDisplayName());
    if (shown.errorLine > 0) m_editor.GoToPosition(shown.errorLine - 1, 0);
    m_errorLine = shown.errorLine;
    m_assemblerMessages = shown.text;
    NasmEditor& editor = m_editor;
    m_messages.ShowOutputWindow(shown, [&editor](int line) {
        if (line > 0) editor.GoToPosition(line - 1, 0);
    });
    m_messages.Beep();
}

}  // namespace nasm
