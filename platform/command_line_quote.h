// Quoting an argument list into one command line that the Microsoft C runtime splits back
// into the same arguments (a Windows child receives one string, not a list).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One argument quoted so the runtime's splitting gives it back unchanged: left bare when it
// is non-empty and holds no blank, tab, line break or quote; otherwise in quotes, with each
// run of backslashes doubled before a quote (and before the closing quote) and each quote
// escaped. Works on UTF-8 as on any ASCII-compatible text.
std::string QuoteArgument(std::string_view argument);

// The program's own name (quoted whole: the runtime takes it up to the next quote without
// escapes, and a Windows path cannot hold one) and then every argument, blank-separated.
std::string BuildCommandLine(std::string_view program, const std::vector<std::string>& arguments);

}  // namespace platform
