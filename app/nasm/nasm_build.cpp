// Build steps: work file, assembler located and run, output parsed and shown.
#include "app/nasm/nasm_build.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "app/nasm/assembler_arguments.h"
#include "app/nasm/assembler_run.h"
#include "app/nasm/build_messages.h"
#include "app/nasm/code_page_text.h"
#include "app/nasm/nasm_editor.h"
#include "app/nasm/nasm_output.h"
#include "app/nasm/nasm_tools.h"
#include "platform/program_location.h"
#include "platform/utf8_path.h"

namespace nasm {
namespace {

namespace fs = std::filesystem;

// A path made absolute against the current directory, as UTF-8.
std::string AbsolutePath(const std::string& path) {
    // Any error from std::filesystem::absolute leaves the path as the caller gave it, so a path
    // always comes back, possibly still relative.
    std::error_code error;
    const fs::path absolute = fs::absolute(platform::PathFromUtf8(path), error);
    return error ? path : platform::Utf8FromPath(absolute);
}

// The file is opened binary and truncating, so the editor's bytes land unchanged and nothing is
// left over from an older, longer work file.
bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(platform::PathFromUtf8(path), std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check means that a failure while flushing the buffered bytes also shows
    // up in fail(), not just a failed open.
    file.close();
    return !file.fail();
}

// Errors leave the guard's flag set no longer than the call.
class RunningFlag {
public:
    // The flag is set for the guard's lifetime. The destructor clears it on every way out of
    // BuildWithNasm, including each early return through Fail.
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

// Only the file-name part of the path is kept; MakeBuildOutput gets it with the work file's name
// for the shown messages.
std::string NasmBuilder::DocumentDisplayName() const {
    const std::string path = m_editor.DocumentPath();
    if (path.empty()) return "无标题";
    return platform::Utf8FromPath(platform::PathFromUtf8(path).filename());
}

// Records the reason for LastFailure and always returns false, so callers can end with return
// Fail(...). An empty message records the failure without showing anything.
bool NasmBuilder::Fail(BuildFailure failure, const std::string& message) {
    m_lastFailure = failure;
    if (!message.empty()) m_messages.ShowError(message);
    return false;
}

namespace {

// Names the file that was looked for and the folder it was looked for in, so the user knows
// where to put it.
std::string AssemblerMissingMessage(const std::string& programDir) {
    const std::string file = std::string(kAssemblerName) + platform::kExecutableSuffix;
#ifdef _WIN32
    // The install hint is added only outside Windows; there the message only asks for the file
    // beside the program.
    const char* install = "";
#else
    const char* install = "，或安装 nasm（例如 sudo apt-get install nasm）使它位于 PATH 中";
#endif
    return "运行NASM编译器失败！找不到 " + file + "：本程序的目录 " + programDir +
           " 中没有，PATH 中也没有。请把 " + file + " 放在本程序的目录中" + install + "。";
}

}  // namespace

// An empty work directory counts as a write failure, so the work source is never written relative
// to the current directory.
bool NasmBuilder::WriteWorkSource() {
    return !m_options.workDir.empty() && WriteFileBytes(WorkSourcePath(), m_editor.GetText());
}

bool NasmBuilder::BuildWithNasm(std::string& outputPath, BuildMode mode) {
    // A second build started from the event loop while one runs would share the work files.
    if (m_running) return false;
    RunningFlag running(m_running);
    // Reset so that a success leaves None. The error line and messages of an earlier failure are
    // not cleared here.
    m_lastFailure = BuildFailure::None;

    if (!WriteWorkSource()) return Fail(BuildFailure::WorkFileNotWritten, "保存备份源码失败！");
    const std::string assembler = FindAssembler(m_options.programDir, m_options.searchPath);
    if (assembler.empty()) {
        return Fail(BuildFailure::AssemblerMissing, AssemblerMissingMessage(m_options.programDir));
    }
    const std::string prelude = FindPrelude(m_options.programDir);
    if (prelude.empty()) {
        return Fail(
            BuildFailure::PreludeMissing,
            "找不到预包含文件 bits32.asm：它应位于本程序的目录 " + m_options.programDir + " 中。");
    }

    std::string userOutput;
    // Inline mode always assembles to code.bin in the work directory. File mode makes the user's
    // path absolute against the current directory for the command and the delivery, and hands the
    // quoted form back.
    if (mode == BuildMode::Inline) {
        // A stale binary must never pass for this build's output.
        std::error_code ignored;
        fs::remove(platform::PathFromUtf8(WorkBinaryPath()), ignored);
        outputPath = kWorkBinaryName;
    } else {
        userOutput = AbsolutePath(outputPath);
        outputPath = "\"" + outputPath + "\"";
    }

    AssemblerInputs inputs;
    inputs.workDir = m_options.workDir;
    inputs.programDir = m_options.programDir;
    inputs.prelude = prelude;
    inputs.outputPath = userOutput;
    const std::string documentPath = m_editor.DocumentPath();
    if (!documentPath.empty()) {
        inputs.documentDir = platform::Utf8FromPath(
            platform::PathFromUtf8(AbsolutePath(documentPath)).parent_path());
    }
    const AssemblerCommand command = MakeAssemblerCommand(inputs, PathSpeller::ForThisSystem());
    // This runs after the command is made, because the command says whether there is a staged
    // output to clear and a prelude copy to make.
    if (!PrepareWorkFiles(command, prelude)) {
        return Fail(BuildFailure::WorkFileNotWritten, "复制预包含文件 bits32.asm 到工作目录失败！");
    }
    const std::vector<std::string>& arguments = command.arguments;

    const AssemblerRun run = RunAssembler(assembler, arguments, m_options.workDir, m_messages,
                                          m_options.progressDelayMs);
    if (!run.started) {
        return Fail(BuildFailure::AssemblerNotStarted,
                    "运行NASM编译器失败！无法启动 " + assembler + "：" + run.startError);
    }
    if (run.cancelled) {
        m_lastFailure = BuildFailure::Cancelled;
        m_messages.ShowInformation("编译已取消。");
        return false;
    }
    // Success needs exit code 0 and no crash. Only then is a staged output moved, and that move
    // can still fail the build.
    if (run.exitCode == 0 && !run.crashed) return DeliverOutput(command, userOutput);
    ReportAssemblerFailure(run.output);
    return false;
}

bool NasmBuilder::PrepareWorkFiles(const AssemblerCommand& command, const std::string& prelude) {
    std::error_code error;
    if (!command.stagedOutput.empty()) {
        // A stale staged file must never be moved as this build's output.
        fs::remove(platform::PathFromUtf8(command.stagedOutput), error);
    }
    if (command.preludeCopy.empty()) return true;
    fs::copy_file(platform::PathFromUtf8(prelude), platform::PathFromUtf8(command.preludeCopy),
                  fs::copy_options::overwrite_existing, error);
    return !error;
}

bool NasmBuilder::DeliverOutput(const AssemblerCommand& command, const std::string& target) {
    // An empty staged path means the command wrote to the target itself, so there is nothing to
    // move.
    if (command.stagedOutput.empty() || MoveStagedOutput(command.stagedOutput, target)) return true;
    return Fail(BuildFailure::OutputNotWritten, "写入文件 " + target + " 失败！");
}

void NasmBuilder::ReportAssemblerFailure(const std::string& output) {
    m_lastFailure = BuildFailure::AssemblerFailed;
    m_rawOutput = output;
    // The code-page output becomes UTF-8 with CR LF line ends before MakeBuildOutput sees it.
    // m_rawOutput keeps the bytes as written.
    const std::string text = CrLfFromBareLf(CodePageToUtf8(output));
    const BuildOutput shown = MakeBuildOutput(text, kWorkSourceName, DocumentDisplayName());
    if (shown.errorLine > 0) m_editor.GoToPosition(shown.errorLine - 1, 0);
    m_errorLine = shown.errorLine;
    m_assemblerMessages = shown.text;
    NasmEditor& editor = m_editor;
    // The callback holds the editor by reference, so the output window must not outlive it. A
    // click reporting line n goes to line n-1.
    m_messages.ShowOutputWindow(shown, [&editor](int line) {
        if (line > 0) editor.GoToPosition(line - 1, 0);
    });
    m_messages.Beep();
}

}  // namespace nasm
