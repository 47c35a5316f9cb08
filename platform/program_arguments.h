// The program's command-line arguments as UTF-8 (Windows hands main() the ANSI code page's
// bytes, which lose characters outside it).
#pragma once

#include <string>
#include <vector>

namespace platform {

// argv[0] .. argv[argc - 1]: here as given; on Windows read again from the wide command line.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace platform
