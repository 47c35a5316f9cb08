// The executable's path from /proc/self/exe; executability by access(2).
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/program_location.h"
#include "platform/utf8_path.h"

namespace platform {

const char kExecutableSuffix[] = "";
const char kSearchPathSeparator = ':';

std::string ExecutablePath() {
    std::error_code error;
    // /proc/self/exe is the kernel's link to the running binary; where it cannot be read, the
    // error code makes the result empty.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : Utf8FromPath(path);
}

bool IsExecutableFile(const std::string& path) {
    std::error_code error;
    // The error_code overload returns false instead of throwing; the regular-file test comes first
    // because access(X_OK) also succeeds on a searchable directory.
    return std::filesystem::is_regular_file(PathFromUtf8(path), error) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace platform
