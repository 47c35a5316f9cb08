// Where the build finds the assembler and the pre-included "bits32.asm", and where its work
// files live.
#pragma once

#include <string>

namespace nasm {

constexpr const char* kAssemblerName = "nasm";
constexpr const char* kPreludeName = "bits32.asm";
constexpr const char* kWorkSourceName = "bak.asm";
constexpr const char* kWorkBinaryName = "code.bin";

// The assembler: an executable `nasm` (`nasm.exe` on Windows) in `programDir`, else the first
// one in the folders of `searchPath` (PATH's form); empty when there is none.
std::string FindAssembler(const std::string& programDir, const std::string& searchPath);
// "bits32.asm" in `programDir`; empty when it is not there.
std::string FindPrelude(const std::string& programDir);

// The directory of the running executable (links resolved).
std::string ProgramDirectory();
// The value of PATH, empty when unset.
std::string SearchPathFromEnvironment();

// A private directory for this process's work files (mode 0700), made on first use and
// removed when the process exits normally; empty when it could not be made.
const std::string& WorkDirectory();

// `dir` + "/" + `name` (no second separator when `dir` ends in one).
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace nasm
