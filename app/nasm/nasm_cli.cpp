// Command-line converter: argument parsing, console messages, exit codes.
#include "app/nasm/nasm_cli.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/nasm/build_messages.h"
#include "app/nasm/code_page_text.h"
#include "app/nasm/doc_view_nasm_editor.h"
#include "app/nasm/inline_code.h"
#include "app/nasm/nasm_build.h"
#include "app/nasm/nasm_output.h"
#include "app/nasm/nasm_tools.h"
#include "app/nasm/wait_loop.h"
#include "editor/document/pfx_edit_doc.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/program_arguments.h"
#include "platform/utf8_path.h"

#ifndef PELLICOR_VERSION
// The build may define PELLICOR_VERSION; without it, --version prints unknown.
#define PELLICOR_VERSION "unknown"
#endif

namespace nasm {
namespace {

namespace fs = std::filesystem;

enum ExitCode { kDone = 0, kAssemblerErrors = 1, kUnusable = 2, kNoBytes = 3 };

struct Arguments {
    BuildMode mode = BuildMode::Inline;
    std::string input;
    std::string output;
    bool comments = false;
};

bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

// args[0] is the program name and is skipped. A mode word may appear only once, -o only once and
// with a value, and there is only one input. A lone "-" counts as the input; any other word
// starting with a dash is rejected. For example, "--binary a.asm -o b.bin --comments" fails,
// because --comments belongs to --inline.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& args) {
    Arguments parsed;
    bool modeGiven = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--inline" || arg == "--binary") {
            if (modeGiven) return std::nullopt;
            modeGiven = true;
            parsed.mode = arg == "--inline" ? BuildMode::Inline : BuildMode::File;
        } else if (arg == "--comments") {
            parsed.comments = true;
        } else if (arg == "-o") {
            if (i + 1 >= args.size() || !parsed.output.empty()) return std::nullopt;
            parsed.output = args[++i];
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return std::nullopt;
        } else {
            if (!parsed.input.empty()) return std::nullopt;
            parsed.input = arg;
        }
    }
    const bool isInline = parsed.mode == BuildMode::Inline;
    if (!modeGiven || parsed.input.empty()) return std::nullopt;
    // This parses as isInline ? (output given) : (no output, or comments given). Inline forbids
    // -o; binary needs -o and forbids --comments.
    if (isInline ? !parsed.output.empty() : parsed.output.empty() || parsed.comments) {
        return std::nullopt;
    }
    return parsed;
}

void PrintError(const std::string& text) {
    std::fprintf(stderr, "pellicor: %s\n", text.c_str());
}

// Each write is flushed at once, so text on standard output and standard error appears in the
// order it was written.
void WriteAll(std::FILE* stream, const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

// Messages go to the console: errors and information on standard error, the statement on
// standard output (in UTF-8 when a person reads it on a UTF-8 terminal, else the code-page
// bytes); the question is answered by --comments.
class ConsoleMessages final : public BuildMessages {
public:
    ConsoleMessages(bool comments, bool utf8Terminal)
        : m_comments(comments), m_utf8Terminal(utf8Terminal) {}
    void ShowError(const std::string& text) override { PrintError(text); }
    void ShowInformation(const std::string& text) override { PrintError(text); }
    // No question is asked: the answer to whether comment lines are added comes from --comments.
    bool AskYesNo(const std::string&) override { return m_comments; }
    // The raw messages are printed by the caller, naming the input as the user typed it.
    void ShowOutputWindow(const BuildOutput&, std::function<void(int)>) override {}
    // The bytes are converted only for a UTF-8 terminal, so files and pipes receive the code-page
    // bytes exactly.
    void ShowResultWindow(const std::string& statement) override {
        WriteAll(stdout, m_utf8Terminal ? CodePageToUtf8(statement) : statement);
    }
    void BeginWait() override {}
    void EndWait() override {}
    void ShowProgress(std::function<void()>) override {}
    void HideProgress() override {}
    void Beep() override {}
    std::unique_ptr<WaitLoop> MakeWaitLoop() override { return MakeBlockingWaitLoop(); }

private:
    bool m_comments;
    bool m_utf8Terminal;
};

// Failures other than the assembler's were already printed through ShowError or ShowInformation
// and give exit code 2. The assembler's raw output is printed here through RenameWorkFile, with
// the input as the user typed it, and gives exit code 1.
int ExitCodeForFailure(const NasmBuilder& builder, const std::string& inputName) {
    if (builder.LastFailure() != BuildFailure::AssemblerFailed) return kUnusable;
    WriteAll(stderr, RenameWorkFile(builder.RawOutput(), kWorkSourceName, inputName));
    return kAssemblerErrors;
}

bool IsReadableFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && std::ifstream(path, std::ios::binary).good();
}

// The input is loaded through CPfxEditDoc, as the editor loads it, so the build assembles the text
// that GetText gives in the editor.
int Convert(const Arguments& args) {
    const fs::path input = platform::PathFromUtf8(args.input);
    if (!IsReadableFile(input)) {
        PrintError("cannot read the input file " + args.input);
        return kUnusable;
    }
    std::error_code error;
    const fs::path absolute = fs::absolute(input, error);
    CPfxEditDoc doc;
    // An error from fs::absolute also counts as a load failure, and the message then carries
    // whatever LastError holds.
    if (error || !doc.OnOpenDocument(platform::Utf8FromPath(absolute))) {
        PrintError("cannot load " + args.input + ": " + doc.LastError());
        return kUnusable;
    }
    // No view is passed, so moving to an error line does nothing here.
    DocViewNasmEditor editor(doc);
    ConsoleMessages messages(args.comments, platform::StandardOutputIsUtf8Terminal());
    NasmBuildOptions options = NasmBuildOptions::ForThisProgram();
    // The 2000 ms default becomes -1; the console's ShowProgress does nothing in any case.
    options.progressDelayMs = -1;
    NasmBuilder builder(editor, messages, options);

    // Inline outcomes give exit code 0, 3 or the failure's code. The file build below runs only
    // when --binary was given.
    if (args.mode == BuildMode::Inline) {
        switch (CompileToInlineCode(builder, messages)) {
            case InlineOutcome::Shown:
                return kDone;
            case InlineOutcome::EmptyBinary:
                return kNoBytes;
            case InlineOutcome::BuildFailed:
                return ExitCodeForFailure(builder, args.input);
        }
    }
    // This is a copy, because BuildWithNasm rewrites its argument to the quoted form; the size
    // check below therefore uses args.output.
    std::string outputPath = args.output;
    if (!builder.BuildWithNasm(outputPath, BuildMode::File)) {
        return ExitCodeForFailure(builder, args.input);
    }
    // An empty output file, or one whose size cannot be read, counts as no machine code and gives
    // exit code 3, even though the assembler succeeded.
    if (fs::file_size(platform::PathFromUtf8(args.output), error) == 0 || error) {
        PrintError("没有生成任何机器码");
        return kNoBytes;
    }
    return kDone;
}

}  // namespace

// This is argv[0]'s file name without a lowercase ".exe": "pellicor.exe" gives "pellicor". A bare
// ".exe" stays, since its length is not above 4, and an empty or missing argv[0] gives the
// fallback.
std::string ProgramName(int argc, char** argv, const char* fallback) {
    if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0') return fallback;
    std::string name = platform::Utf8FromPath(platform::PathFromUtf8(argv[0]).filename());
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
        name.resize(name.size() - 4);
    return name.empty() ? fallback : name;
}

std::string ConverterUsage(const std::string& name) {
    // The usage names the code page in effect for this run, which is the one the statement's bytes
    // would be written in.
    const int page = platform::AnsiCodePage().Number();
    return "usage: " + name + " --inline FILE.asm [--comments]\n" +  //
           "       " + name + " --binary FILE.asm -o OUT.bin\n" +
           "  --inline    print the 置入代码 statement on standard output\n"
           "  --comments  add the source lines as comment lines after the statement\n"
           "  --binary    assemble FILE.asm into OUT.bin\n"
           "  -h, --help  show this text and exit\n"
           "  --version   show the version and exit\n"
           "Redirected to a file or a pipe, standard output receives the statement as the bytes\n"
           "易语言 needs: code page " +
           std::to_string(page) +
           " (PELLICOR_CODEPAGE chooses another), lines ending in CR LF. On a\n"
           "terminal whose locale is UTF-8 it is shown in UTF-8 instead, so it can be read.\n"
           "Exit codes: 0 done; 1 the assembler reported errors (on standard error); 2 a bad\n"
           "request, an unreadable file, no nasm or no bits32.asm; 3 no machine code.\n";
}

std::string VersionLine(const std::string& name) {
    return name + " " + PELLICOR_VERSION + "\n";
}

// Either mode word anywhere selects the converter, even in an otherwise bad command line, so the
// converter can answer that line with the usage and exit code 2.
bool IsNasmCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--inline" || arg == "--binary") return true;
    }
    return false;
}

int RunNasmCommandLine(int argc, char** argv) {
    // The statement's CR LF must reach the file or pipe as written.
    platform::SetStandardOutputBinary();
    // The converted arguments drive the parsing, and their paths later go through PathFromUtf8;
    // argv itself is used only for the program name.
    const std::vector<std::string> args = platform::ProgramArguments(argc, argv);
    const std::string name = ProgramName(argc, argv, "pellicor-inline");
    // Help is looked for first and wins wherever it stands, even beside invalid words; --version
    // comes second.
    for (size_t i = 1; i < args.size(); ++i) {
        if (IsHelp(args[i])) {
            WriteAll(stdout, ConverterUsage(name));
            return kDone;
        }
    }
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--version") {
            WriteAll(stdout, VersionLine(name));
            return kDone;
        }
    }
    const std::optional<Arguments> parsed = ParseArguments(args);
    if (!parsed) {
        // A rejected request prints the usage on standard error rather than standard output, and
        // returns 2.
        WriteAll(stderr, ConverterUsage(name));
        return kUnusable;
    }
    return Convert(*parsed);
}

}  // namespace nasm
