// Command-line converter: argument parsing, console messages, exit codes.
#include "app/nasm/nasm_cli.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/nasm/build_messages.h"
#include "app/nasm/doc_view_nasm_editor.h"
#include "app/nasm/inline_code.h"
#include "app/nasm/nasm_build.h"
#include "app/nasm/nasm_output.h"
#include "app/nasm/nasm_tools.h"
#include "editor/document/pfx_edit_doc.h"

namespace nasm {
namespace {

enum ExitCode { kDone = 0, kAssemblerErrors = 1, kUnusable = 2, kNoBytes = 3 };

struct Arguments {
    BuildMode mode = BuildMode::Inline;
    std::string input;
    std::string output;
    bool comments = false;
};

const char kUsage[] =
    "usage: %s --inline FILE.asm [--comments]\n"
    "       %s --binary FILE.asm -o OUT.bin\n"
    "  --inline    print the 置入代码 statement (code-page bytes, CR LF) on standard output\n"
    "  --comments  add the source lines as comment lines after the statement\n"
    "  --binary    assemble FILE.asm into OUT.bin\n";

std::optional<Arguments> ParseArguments(int argc, char** argv) {
    Arguments parsed;
    bool modeGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--inline" || arg == "--binary") {
            if (modeGiven) return std::nullopt;
            modeGiven = true;
            parsed.mode = arg == "--inline" ? BuildMode::Inline : BuildMode::File;
        } else if (arg == "--comments") {
            parsed.comments = true;
        } else if (arg == "-o") {
            if (i + 1 >= argc || !parsed.output.empty()) return std::nullopt;
            parsed.output = argv[++i];
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return std::nullopt;
        } else {
            if (!parsed.input.empty()) return std::nullopt;
            parsed.input = arg;
        }
    }
    const bool isInline = parsed.mode == BuildMode::Inline;
    if (!modeGiven || parsed.input.empty()) return std::nullopt;
    if (isInline ? !parsed.output.empty() : parsed.output.empty() || parsed.comments) {
        return std::nullopt;
    }
    return parsed;
}

void PrintError(const std::string& text) {
    std::fprintf(stderr, "pellicor: %s\n", text.c_str());
}

// Messages go to the console: errors and information on standard error, the statement on
// standard output; the question is answered by --comments.
class ConsoleMessages final : public BuildMessages {
public:
    explicit ConsoleMessages(bool comments) : m_comments(comments) {}
    void ShowError(const std::string& text) override { PrintError(text); }
    void ShowInformation(const std::string& text) override { PrintError(text); }
    bool AskYesNo(const std::string&) override { return m_comments; }
    // The raw messages are printed by the caller, naming the input as the user typed it.
    void ShowOutputWindow(const BuildOutput&, std::function<void(int)>) override {}
    void ShowResultWindow(const std::string& statement) override {
        std::fwrite(statement.data(), 1, statement.size(), stdout);
        std::fflush(stdout);
    }
    void BeginWait() override {}
    void EndWait() override {}
    void ShowProgress(std::function<void()>) override {}
    void HideProgress() override {}
    void Beep() override {}

private:
    bool m_comments;
};

int ExitCodeForFailure(const NasmBuilder& builder, const std::string& inputName) {
    if (builder.LastFailure() != BuildFailure::AssemblerFailed) return kUnusable;
    const std::string messages = RenameWorkFile(builder.RawOutput(), kWorkSourceName, inputName);
    std::fwrite(messages.data(), 1, messages.size(), stderr);
    return kAssemblerErrors;
}

int Convert(const Arguments& args) {
    const QFileInfo input(QString::fromLocal8Bit(args.input.c_str()));
    if (!input.isFile() || !input.isReadable()) {
        PrintError("cannot read the input file " + args.input);
        return kUnusable;
    }
    CPfxEditDoc doc;
    if (!doc.OnOpenDocument(input.absoluteFilePath().toLocal8Bit().toStdString())) {
        PrintError("cannot load " + args.input + ": " + doc.LastError());
        return kUnusable;
    }
    DocViewNasmEditor editor(doc);
    ConsoleMessages messages(args.comments);
    NasmBuildOptions options = NasmBuildOptions::ForThisProgram();
    options.progressDelayMs = -1;
    NasmBuilder builder(editor, messages, options);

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
    std::string outputPath = args.output;
    if (!builder.BuildWithNasm(outputPath, BuildMode::File)) {
        return ExitCodeForFailure(builder, args.input);
    }
    if (QFileInfo(QString::fromLocal8Bit(args.output.c_str())).size() == 0) {
        PrintError("没有生成任何机器码");
        return kNoBytes;
    }
    return kDone;
}

}  // namespace

bool IsNasmCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--inline" || arg == "--binary") return true;
    }
    return false;
}

int RunNasmCommandLine(int argc, char** argv) {
    const std::optional<Arguments> args = ParseArguments(argc, argv);
    if (!args) {
        const char* name = argc > 0 ? argv[0] : "pellicor";
        std::fprintf(stderr, kUsage, name, name);
        return kUnusable;
    }
    // The run waits for the assembler in an event loop; no display is needed for that.
    std::unique_ptr<QCoreApplication> app;
    static int appArgc = 1;
    static char appName[] = "pellicor";
    static char* appArgv[] = {appName, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        app = std::make_unique<QCoreApplication>(appArgc, appArgv);
    }
    return Convert(*args);
}

}  // namespace nasm
