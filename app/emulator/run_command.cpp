// pellicor --run: the file assembled quietly and run in the emulator, the report on out.
#include <charconv>
#include <ostream>

#include "app/emulator/trial_run.h"
#include "app/nasm/document_file.h"
#include "app/nasm/quiet_assembly.h"

namespace emulator {
namespace {

// kUnusable has the same value, 2, that Report::ExitCode gives for a run that never started. The
// codes 0, 4 and 5 come only from the report.
enum ExitCode { kAssemblerErrors = 1, kUnusable = 2 };

// Filled by ParseRequest. Parsing stops at the first error, so `error` holds a single message.
struct Request {
    std::string file;
    std::vector<Argument> arguments;
    RunOptions options;
    bool json = false;
    std::string error;  // UTF-8; non-empty: a usage error
};

// Reads a decimal number from from_chars. The whole text must be consumed, so "12x", "", "-1" and
// values beyond uint64_t are all rejected.
bool ParseCount(const std::string& text, uint64_t* value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// One option with its value; false with `request.error` set when it is bad.
bool TakeOption(const std::string& option, const std::string& value, Request& request) {
    if (option == "--arg") {
        // The limit is tested before the value is parsed, so the first argument past kMaxArguments
        // is the one reported.
        if (request.arguments.size() == kMaxArguments) {
            request.error = "参数太多：最多 " + std::to_string(kMaxArguments) + " 个";
            return false;
        }
        ArgumentParse parse = ParseArgument(value);
        if (!parse.ok) {
            request.error = parse.error;
            return false;
        }
        request.arguments.push_back(std::move(parse.argument));
        return true;
    }
    if (option == "--mode") {
        if (value != "function" && value != "subroutine") {
            request.error = "--mode 只能是 function 或 subroutine";
            return false;
        }
        request.options.mode = value == "function" ? RunMode::Function : RunMode::Subroutine;
        return true;
    }
    // Only --max-steps and --time-limit reach this point, and both reject 0.
    uint64_t count = 0;
    if (!ParseCount(value, &count) || count == 0) {
        request.error = option + " 需要一个正整数";
        return false;
    }
    if (option == "--max-steps") {
        request.options.maxInstructions = count;
    } else {
        // Clamps a larger count to UINT32_MAX milliseconds instead of truncating it.
        request.options.timeLimitMs = static_cast<uint32_t>(std::min<uint64_t>(count, UINT32_MAX));
    }
    return true;
}

// "--run" is skipped only as the first word; anywhere else it is rejected as an unknown option. A
// lone "-" is taken as the file name. The word after a value option is always consumed as its
// value, so "--arg --json" hands "--json" to ParseArgument.
Request ParseRequest(const std::vector<std::string>& args) {
    Request request;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--run" && i == 0) continue;
        if (arg == "--json") {
            request.json = true;
        } else if (arg == "--arg" || arg == "--mode" || arg == "--max-steps" ||
                   arg == "--time-limit") {
            if (i + 1 == args.size()) {
                request.error = arg + " 后面缺少值";
                return request;
            }
            if (!TakeOption(arg, args[++i], request)) return request;
        } else if (arg.size() > 1 && arg[0] == '-') {
            request.error = "不认识的选项 " + arg;
            return request;
        } else if (!request.file.empty()) {
            request.error = "只能运行一个文件";
            return request;
        } else {
            request.file = arg;
        }
    }
    if (request.file.empty() && request.error.empty()) request.error = "缺少要运行的文件";
    return request;
}

}  // namespace

std::string EmulatorCommandUsage(const std::string& program) {
    return program +
           " --run FILE [--arg VALUE]... [--mode function|subroutine] [--max-steps N]"
           " [--time-limit MS] [--json]\n"
           "    VALUE: 42, -1, 0x1F, text:TEXT, buf:N, bytes:HEX\n";
}

// The steps run in order: parse, check that an emulator exists, read the file, assemble, run.
// Anything that keeps the code from running returns 2, assembler errors return 1, and otherwise
// the report's own exit code is returned.
int RunEmulatorCommandLine(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err) {
    const Request request = ParseRequest(args);
    if (!request.error.empty()) {
        err << "pellicor: " << request.error << "\nusage: " << EmulatorCommandUsage("pellicor");
        return kUnusable;
    }
    if (!EmulatorAvailable()) {
        err << "pellicor: " << UnavailableMessage() << '\n';
        return kUnusable;
    }
    const nasm::DocumentFile file = nasm::ReadDocumentFile(request.file);
    if (!file.loaded) {
        err << "pellicor: " << file.error << '\n';
        return kUnusable;
    }
    nasm::QuietAssembler assembler;
    const nasm::QuietAssembly assembly =
        assembler.Run(nasm::QuietAssemblyInputs::ForThisProgram(file.text, file.directory, "run"));
    if (!assembly.ran) {
        err << "pellicor: " << assembly.failure << '\n';
        return kUnusable;
    }
    if (!assembly.ok) {
        // When the assembler gave no structured messages, its raw output is the only diagnostic.
        if (assembly.messages.empty()) err << assembly.output;
        for (const nasm::AssemblyMessage& message : assembly.messages) {
            err << request.file << ':' << message.line << ": "
                << (message.error ? "error" : "warning") << ": " << message.text << '\n';
        }
        return kAssemblerErrors;
    }
    const Report report =
        RunTrial(assembly.binary, assembly.listing, request.arguments, request.options);
    out << (request.json ? FormatReportJson(report) : FormatReportText(report));
    // A run that never started writes its report to out and also repeats the failure on err.
    if (!report.ran) err << "pellicor: " << report.failure << '\n';
    return report.ExitCode();
}

}  // namespace emulator
