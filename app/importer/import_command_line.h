// pellicor --import STATEMENT_OR_FILE [--bytes] [-o OUT.asm]: statements or hex bytes to NASM
// source without a window.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace importer {

// `args` are the arguments after the program's name (UTF-8), "--import" among them. The
// argument is read as a file when a file of that name exists (UTF-8, else code-page text),
// otherwise as the statement text itself. The source goes to `out` (ASCII), or to OUT.asm with
// -o; what happened goes to `err` (UTF-8). --bytes adds the original bytes as comments.
// Exit codes: 0 the source assembles to exactly the input's bytes; 1 it does not; 2 malformed
// input (its line and column on `err`), bad arguments, an unwritable output or missing tools.
int RunImportCommandLine(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err);

struct ImportPlace;
// The same with the tools looked for in `place` (tests).
int RunImportCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                         const ImportPlace& place);

// The usage lines of --import for a program called `name`.
std::string ImportUsage(const std::string& name);

}  // namespace importer
