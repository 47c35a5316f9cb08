// The window program's own options and the Qt options it passes on, checked before Qt starts.
#include "app/qt/start_options.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "app/cli/command_line.h"
#include "app/nasm/nasm_cli.h"

namespace app {
namespace {

enum ExitCode { kDone = 0, kBadRequest = 2 };

// Options the QApplication takes for itself (also written with two dashes); the first group
// is followed by a value.
constexpr std::string_view kQtOptionsWithValue[] = {"platform",        "platformpluginpath",
                                                    "platformtheme",   "plugin",
                                                    "qwindowgeometry", "qwindowicon",
                                                    "qwindowtitle",    "style",
                                                    "stylesheet",      "session",
                                                    "display",         "geometry"};
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The option's name without its dashes ("-style=x" and "--style" both give "style").
std::string_view QtOptionName(std::string_view arg) {
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    return arg.substr(0, arg.find('='));
}

bool IsQtFlag(std::string_view arg) {
    for (std::string_view flag : kQtFlags) {
        if (QtOptionName(arg) == flag) return true;
    }
    return false;
}

// A Qt option with a value: 1 when the value is inside it ("-style=fusion"), 2 when it is the
// next argument, 0 when it is not such an option.
int QtOptionWithValueLength(std::string_view arg) {
    for (std::string_view option : kQtOptionsWithValue) {
        if (QtOptionName(arg) == option) return arg.find('=') != std::string_view::npos ? 1 : 2;
    }
    return 0;
}

std::string WindowUsage(const std::string& name) {
    return "usage: " + name + " [FILE.asm]                  open the editor (with FILE.asm)\n" +
           "       " + name +
           " [FILE.asm] --screenshot PNG save a picture of the window and quit\n" + "       " +
           name + " -- FILE                     open a file whose name starts with -\n" +
           "Qt's own options (-platform NAME, -style NAME, ...) are passed on to Qt.\n" +
           "The same program works without a window:\n" + cli::CommandLineUsage(name);
}

void Print(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// Whether the arguments after the program name are all known; help and version are looked
// for first by the caller.
bool AllOptionsKnown(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") return true;  // only files follow
        if (arg.size() < 2 || arg[0] != '-') continue;
        if (arg == "--screenshot") {
            if (++i >= argc) return false;
        } else if (const int length = QtOptionWithValueLength(arg)) {
            if (length == 2 && ++i >= argc) return false;
        } else if (!IsQtFlag(arg)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<int> AnswerStartOptions(int argc, char** argv) {
    const std::string name = nasm::ProgramName(argc, argv, "pellicor");
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") {
            Print(stdout, WindowUsage(name));
            return kDone;
        }
        if (arg == "--version") {
            Print(stdout, nasm::VersionLine(name));
            return kDone;
        }
    }
    if (!AllOptionsKnown(argc, argv)) {
        Print(stderr, WindowUsage(name));
        return kBadRequest;
    }
    return std::nullopt;
}

}  // namespace app
