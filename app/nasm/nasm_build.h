// The build driver: the editor's text to a work file, the assembler run on it, the outcome
// reported to the user.
#pragma once

#include <string>

namespace nasm {

class BuildMessages;
class NasmEditor;
struct AssemblerCommand;

enum class BuildMode { Inline, File };

// Why the last build failed; the command line turns it into an exit code.
enum class BuildFailure {
    None,
    WorkFileNotWritten,
    AssemblerMissing,
    PreludeMissing,
    AssemblerNotStarted,
    AssemblerFailed,
    Cancelled,
    OutputNotWritten,  // assembled, but the binary could not be moved to the chosen path
};

struct NasmBuildOptions {
    std::string programDir;  // where `nasm` and "bits32.asm" are looked for first
    std::string searchPath;  // PATH, searched for `nasm` next
    std::string workDir;     // private directory for "bak.asm" and "code.bin"
    int progressDelayMs = 2000;
    // The options of the running program: its directory, PATH, the process's work directory.
    static NasmBuildOptions ForThisProgram();
};

class NasmBuilder {
public:
    NasmBuilder(NasmEditor& editor, BuildMessages& messages, NasmBuildOptions options);

    // Assembles the editor's text. In file mode `outputPath` holds the user's path on entry
    // (relative paths are taken from the current directory) and its quoted form on return;
    // in inline mode it is set to "code.bin". True when the assembler exited with code 0;
    // every failure has been reported through the messages when it returns false.
    bool BuildWithNasm(std::string& outputPath, BuildMode mode);

    // Outcome of the last failed build: 1-based error line (0 none), the output window's
    // text, the assembler's output as it wrote it, and what went wrong.
    int ErrorLine() const { return m_errorLine; }
    const std::string& AssemblerMessages() const { return m_assemblerMessages; }
    const std::string& RawOutput() const { return m_rawOutput; }
    BuildFailure LastFailure() const { return m_lastFailure; }

    // Paths of the work files.
    std::string WorkSourcePath() const;
    std::string WorkBinaryPath() const;
    // The document's file name for messages, "无标题" for a new document (UTF-8).
    std::string DocumentDisplayName() const;

private:
    bool Fail(BuildFailure failure, const std::string& message);
    bool WriteWorkSource();
    // The prelude copied into the work folder when its path cannot be passed; no stale
    // staged output.
    bool PrepareWorkFiles(const AssemblerCommand& command, const std::string& prelude);
    // A staged output moved to the user's path.
    bool DeliverOutput(const AssemblerCommand& command, const std::string& target);
    void ReportAssemblerFailure(const std::string& output);

    NasmEditor& m_editor;
    BuildMessages& m_messages;
    NasmBuildOptions m_options;
    int m_errorLine = 0;
    std::string m_assemblerMessages;
    std::string m_rawOutput;
    BuildFailure m_lastFailure = BuildFailure::None;
    bool m_running = false;
};

}  // namespace nasm
