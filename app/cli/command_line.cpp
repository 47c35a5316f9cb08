// Choosing the command from the first option that names one, with the arguments as UTF-8 and
// standard output kept binary.
#include "app/cli/command_line.h"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/cli/listing_command.h"
#include "app/emulator/trial_run.h"
#include "app/importer/import_command_line.h"
#include "app/nasm/code_page_text.h"
#include "app/nasm/nasm_cli.h"
#include "platform/console.h"
#include "platform/program_arguments.h"

namespace cli {
namespace {

enum class Command { None, Converter, Listing, Run, Import };

// Scans from argv[1] and returns the first option that names a command, so "--listing --run" runs
// the listing. "--" ends the scan, so an option after it is ignored here, and no command option
// gives None.
Command CommandOf(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg == "--inline" || arg == "--binary") return Command::Converter;
        if (arg == "--listing") return Command::Listing;
        if (arg == "--run") return Command::Run;
        if (arg == "--import") return Command::Import;
    }
    return Command::None;
}

// Exact match only: an option written with an attached value, such as "--json=1", is not found.
bool Has(const std::vector<std::string>& args, std::string_view option) {
    return std::find(args.begin(), args.end(), option) != args.end();
}

// The report is for reading: in UTF-8 on a terminal that shows it, else in the code page like
// every other text the program prints (a Chinese console's). JSON stays UTF-8 everywhere.
int RunTrialCommand(const std::vector<std::string>& args) {
    // The report streams straight to std::cout in this case. Otherwise it is buffered whole,
    // converted once and then written. Text on std::cerr is never converted.
    if (Has(args, "--json") || platform::StandardOutputIsUtf8Terminal()) {
        return emulator::RunEmulatorCommandLine(args, std::cout, std::cerr);
    }
    std::ostringstream out;
    const int code = emulator::RunEmulatorCommandLine(args, out, std::cerr);
    std::cout << nasm::Utf8ToCodePage(out.str());
    return code;
}

}  // namespace

bool IsCommandLine(int argc, char** argv) {
    return CommandOf(argc, argv) != Command::None;
}

int RunCommandLine(int argc, char** argv) {
    const Command command = CommandOf(argc, argv);
    // The converter gets the raw argc and argv and returns before standard output is made binary
    // and before the arguments are re-read, so neither step applies to it here.
    if (command == Command::Converter) return nasm::RunNasmCommandLine(argc, argv);
    platform::SetStandardOutputBinary();
    // Drops the program name so each command sees only the arguments after it, as the command
    // headers expect.
    std::vector<std::string> args = platform::ProgramArguments(argc, argv);
    if (!args.empty()) args.erase(args.begin());
    // The value 2 survives only for Command::None, which happens when this is called although
    // IsCommandLine would be false.
    int code = 2;
    switch (command) {
        case Command::Listing:
            code = RunListingCommandLine(args, std::cout, std::cerr,
                                         platform::StandardOutputIsUtf8Terminal());
            break;
        case Command::Run:
            code = RunTrialCommand(args);
            break;
        case Command::Import:
            code = importer::RunImportCommandLine(args, std::cout, std::cerr);
            break;
        case Command::Converter:
        case Command::None:
            break;
    }
    // Flushed before returning so everything written reaches standard output before the exit code
    // is handed back.
    std::cout.flush();
    return code;
}

// The listing's usage lines are spelled out here, while the other commands supply their own.
std::string CommandLineUsage(const std::string& name) {
    return nasm::ConverterUsage(name) + "       " + name +
           " --listing FILE.asm\n"
           "  --listing   print each source line with its offset and the bytes it assembled to\n" +
           "       " + emulator::EmulatorCommandUsage(name) + importer::ImportUsage(name);
}

}  // namespace cli
