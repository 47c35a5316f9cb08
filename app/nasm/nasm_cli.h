// The command-line converter: the build and the inline-code writer without windows.
#pragma once

namespace nasm {

// pellicor --inline FILE.asm [--comments]   the statement on standard output
// pellicor --binary FILE.asm -o OUT.bin     the binary written to OUT.bin
// Exit codes: 0 done; 1 the assembler reported errors (its messages on standard error, naming
// FILE.asm); 2 bad arguments, unreadable input, no assembler or no "bits32.asm"; 3 the build
// produced no bytes. Needs no display; makes a QCoreApplication when none exists.
int RunNasmCommandLine(int argc, char** argv);

// Whether the arguments ask for the converter (--inline or --binary among them).
bool IsNasmCommandLine(int argc, char** argv);

}  // namespace nasm
