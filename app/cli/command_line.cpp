// Choosing the command from the first option that names one, with the arguments as UTF-8 and
// standard output kept binary.
#include "app/cli/command_line.h"

#include <iostream>
#include <string_view>
#include <vector>

#include "app/cli/listing_command.h"
#include "app/nasm/nasm_cli.h"
#include "platform/console.h"
#include "platform/program_arguments.h"

namespace cli {
namespace {

enum class Command { None, Converter, Listing };

Command CommandOf(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg == "--inline" || arg == "--binary") return Command::Converter;
        if (arg == "--listing") return Command::Listing;
    }
    return Command::None;
}

}  // namespace

bool IsCommandLine(int argc, char** argv) {
    return CommandOf(argc, argv) != Command::None;
}

int RunCommandLine(int argc, char** argv) {
    const Command command = CommandOf(argc, argv);
    if (command == Command::Converter) return nasm::RunNasmCommandLine(argc, argv);
    platform::SetStandardOutputBinary();
    std::vector<std::string> args = platform::ProgramArguments(argc, argv);
    if (!args.empty()) args.erase(args.begin());
    int code = 2;
    switch (command) {
        case Command::Listing:
            code = RunListingCommandLine(args, std::cout, std::cerr,
                                         platform::StandardOutputIsUtf8Terminal());
            break;
        case Command::Converter:
        case Command::None:
            break;
    }
    std::cout.flush();
    return code;
}

std::string CommandLineUsage(const std::string& name) {
    return nasm::ConverterUsage(name) + "       " + name +
           " --listing FILE.asm\n"
           "  --listing   print each source line with its offset and the bytes it assembled to\n";
}

}  // namespace cli
