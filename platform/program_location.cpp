// Searching PATH and the executable's folder, the same on every system.
#include "platform/program_location.h"

#include "platform/utf8_path.h"

namespace platform {

std::string ExecutableDirectory() {
    const std::string path = ExecutablePath();
    if (path.empty()) return {};
    // The UTF-8 path goes through std::filesystem and back so parent_path splits at the platform's
    // separators: "/usr/bin/tool" gives "/usr/bin".
    return Utf8FromPath(PathFromUtf8(path).parent_path());
}

std::string FindInSearchPath(const std::string& name, const std::string& searchPath) {
    const std::string fileName = name + kExecutableSuffix;
    size_t start = 0;
    // With `<=` the entry after the last separator is still visited; in "/bin::/opt/bin:" the
    // empty middle and trailing entries give end == start and are passed over.
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(kSearchPathSeparator, start);
        if (end == std::string::npos) end = searchPath.size();
        if (end > start) {
            const std::string candidate = Utf8FromPath(
                PathFromUtf8(searchPath.substr(start, end - start)) / PathFromUtf8(fileName));
            if (IsExecutableFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    return {};
}

}  // namespace platform
