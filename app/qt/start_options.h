// What the window program's command line asks before any window exists: the usage, the
// version, or a refusal of an option it does not know.
#pragma once

#include <optional>

namespace app {

// --help/-h: the usage on standard output, exit code 0; --version: the version, 0; an option
// neither the program nor Qt knows, or --screenshot without its file: the usage on standard
// error, 2. Nothing (continue starting) otherwise. Needs no display: call it before the
// QApplication is made.
std::optional<int> AnswerStartOptions(int argc, char** argv);

}  // namespace app
