// The wide command line split by the system's own rule, each argument made UTF-8.
#include <windows.h>
// shellapi.h needs the types windows.h defines.
#include <shellapi.h>

#include "platform/program_arguments.h"
#include "platform/utf8_path.h"

namespace platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr || count != argc) {
        if (wide != nullptr) LocalFree(wide);
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Utf8FromPath(std::filesystem::path(wide[i])));
    LocalFree(wide);
    return arguments;
}

}  // namespace platform
