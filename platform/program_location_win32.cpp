// The executable's path from GetModuleFileNameW; wide environment variables.
#include <windows.h>

#include <cstdlib>
#include <system_error>

#include "platform/program_location.h"
#include "platform/utf8_path.h"

namespace platform {

const char kExecutableSuffix[] = ".exe";
const char kSearchPathSeparator = ';';

std::string ExecutablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // Zero means the call failed, and the result is empty.
        if (length == 0) return {};
        // A cut-short path fills the buffer and returns its size, so only a shorter length is
        // complete: a 300-character path returns 260 first, then 300 from a 520-unit buffer.
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);  // cut short: try a larger buffer
    }
    return Utf8FromPath(std::filesystem::path(buffer));
}

bool IsExecutableFile(const std::string& path) {
    std::error_code error;
    // Any regular file passes here; FindInSearchPath has already added the ".exe" suffix.
    return std::filesystem::is_regular_file(PathFromUtf8(path), error);
}

std::string EnvironmentVariable(const char* name) {
    // The wide name and _wgetenv keep characters outside the ANSI code page, in the name and in
    // the value.
    const std::wstring wideName = PathFromUtf8(name).wstring();
    const wchar_t* value = _wgetenv(wideName.c_str());
    return value != nullptr ? Utf8FromPath(std::filesystem::path(value)) : std::string();
}

}  // namespace platform
