// The commands `pellicor` runs without a window: the converter (--inline, --binary), the
// listing (--listing), and what the other command folders add.
#pragma once

#include <string>

namespace cli {

// Whether the arguments ask for a command rather than the window.
bool IsCommandLine(int argc, char** argv);

// Runs the command the arguments name and returns its exit code. Standard output is binary.
int RunCommandLine(int argc, char** argv);

// Every command's usage lines, for the window program's --help.
std::string CommandLineUsage(const std::string& name);

}  // namespace cli
