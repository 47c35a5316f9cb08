// The command-line converter: the build and the inline-code writer without windows.
#pragma once

#include <string>

namespace nasm {

// pellicor --inline FILE.asm [--comments]   the statement on standard output
// pellicor --binary FILE.asm -o OUT.bin     the binary written to OUT.bin
// pellicor --help | -h | --version
// Exit codes: 0 done (and for --help, --version); 1 the assembler reported errors (its
// messages on standard error, naming FILE.asm); 2 bad arguments (the usage on standard error),
// unreadable input, no assembler or no "bits32.asm"; 3 the build produced no bytes. Needs no
// display and no event loop.
int RunNasmCommandLine(int argc, char** argv);

// Whether the arguments ask for the converter (--inline or --binary among them).
bool IsNasmCommandLine(int argc, char** argv);

// The converter's usage lines for a program called `name`, with what its output is made of.
std::string ConverterUsage(const std::string& name);

// "NAME VERSION" and a line break.
std::string VersionLine(const std::string& name);

// The base name of argv[0] ("pellicor" when there is none), for usage lines.
std::string ProgramName(int argc, char** argv, const char* fallback);

}  // namespace nasm
