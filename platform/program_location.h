// This program's own file, other programs found on a search path, environment variables.
#pragma once

#include <string>

namespace platform {

// "" here, ".exe" on Windows: what a program's file name ends in.
extern const char kExecutableSuffix[];
// What separates the folders of PATH: ':' here, ';' on Windows.
extern const char kSearchPathSeparator;

// The running executable: absolute, links resolved, UTF-8; empty when it cannot be told.
std::string ExecutablePath();
// Its folder, without a trailing separator; empty when unknown.
std::string ExecutableDirectory();

// Whether the path names a regular file this user may run.
bool IsExecutableFile(const std::string& path);

// `name` (plus kExecutableSuffix) in the first folder of `searchPath` that holds it as an
// executable file; empty entries are skipped (they do not mean the current folder); "" when
// none has it.
std::string FindInSearchPath(const std::string& name, const std::string& searchPath);

// An environment variable's value (UTF-8); empty when it is unset.
std::string EnvironmentVariable(const char* name);

}  // namespace platform
