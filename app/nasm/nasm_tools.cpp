// Finding the assembler and the prelude; the per-process work directory.
#include "app/nasm/nasm_tools.h"

#include <memory>
#include <system_error>

#include "platform/private_directory.h"
#include "platform/program_location.h"
#include "platform/utf8_path.h"

namespace nasm {

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
#ifdef _WIN32
    if (dir.back() == '\\') return dir + name;
#endif
    return dir + "/" + name;
}

std::string FindAssembler(const std::string& programDir, const std::string& searchPath) {
    if (!programDir.empty()) {
        const std::string beside =
            JoinPath(programDir, std::string(kAssemblerName) + platform::kExecutableSuffix);
        if (platform::IsExecutableFile(beside)) return beside;
    }
    // An empty PATH searches nothing (not the current directory, as an empty entry would).
    return platform::FindInSearchPath(kAssemblerName, searchPath);
}

std::string FindPrelude(const std::string& programDir) {
    if (programDir.empty()) return {};
    const std::string path = JoinPath(programDir, kPreludeName);
    std::error_code error;
    return std::filesystem::is_regular_file(platform::PathFromUtf8(path), error) ? path
                                                                                 : std::string();
}

std::string ProgramDirectory() {
    return platform::ExecutableDirectory();
}

std::string SearchPathFromEnvironment() {
    return platform::EnvironmentVariable("PATH");
}

const std::string& WorkDirectory() {
    // Made with mode 0700 on first use; the static's destructor removes it, with its files,
    // when the process exits normally.
    static std::string error;
    static const std::unique_ptr<platform::PrivateDirectory> dir =
        platform::PrivateDirectory::Create("pellicor-build-", error);
    static const std::string path = dir ? dir->Path() : std::string();
    return path;
}

}  // namespace nasm
