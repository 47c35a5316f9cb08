// Spelling the assembler's paths for its narrow command line.
#include "app/nasm/assembler_arguments.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/nasm/nasm_tools.h"
#include "platform/ansi_arguments.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/utf8_path.h"

namespace nasm {
namespace {

namespace fs = std::filesystem;

// An -I option: the folder ends in a separator, since the assembler glues the included name
// straight onto it.
std::string IncludeOption(const std::string& spelledDir) {
    std::string path =
        platform::Utf8FromPath(platform::PathFromUtf8(spelledDir).lexically_normal());
    const char separator = static_cast<char>(fs::path::preferred_separator);
    if (path.empty() || (path.back() != '/' && path.back() != separator)) path += separator;
    return "-I" + path;
}

// The folder without a trailing separator, which short names are not asked for.
std::string WithoutTrailingSeparator(std::string dir) {
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\') &&
           dir[dir.size() - 2] != ':') {
        dir.pop_back();
    }
    return dir;
}

}  // namespace

PathSpeller PathSpeller::ForThisSystem() {
    return PathSpeller{&platform::FitsAnsiCodePage, &platform::ShortPathName};
}

std::string SpellForAssembler(const std::string& path, const PathSpeller& speller) {
    if (speller.fits(path)) return path;
    const std::string shortName = speller.shortName(path);
    if (!shortName.empty() && speller.fits(shortName)) return shortName;
    return {};
}

AssemblerCommand MakeAssemblerCommand(const AssemblerInputs& inputs, const PathSpeller& speller) {
    AssemblerCommand command;
    std::string output = kWorkBinaryName;
    if (!inputs.outputPath.empty()) {
        if (speller.fits(inputs.outputPath)) {
            output = inputs.outputPath;
        } else {
            output = kStagedOutputName;
            command.stagedOutput = JoinPath(inputs.workDir, kStagedOutputName);
        }
    }
    command.arguments = {"-f", "bin", kWorkSourceName, "-o", output};
    // The source no longer lies beside the document: %include looks there, then beside us.
    // A folder that cannot be spelled is left out; its includes fail as "not found".
    for (const std::string& dir : {inputs.documentDir, inputs.programDir}) {
        if (dir.empty()) continue;
        const std::string spelled = SpellForAssembler(WithoutTrailingSeparator(dir), speller);
        if (!spelled.empty()) command.arguments.push_back(IncludeOption(spelled));
    }
    std::string prelude = SpellForAssembler(inputs.prelude, speller);
    if (prelude.empty()) {
        command.preludeCopy = JoinPath(inputs.workDir, kPreludeName);
        prelude = kPreludeName;
    }
    command.arguments.push_back("-P" + prelude);
    return command;
}

bool MoveStagedOutput(const std::string& staged, const std::string& target) {
    std::ifstream in(platform::PathFromUtf8(staged), std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    in.close();
    // Written as a save is: the target is the old file or the whole new one, never half.
    try {
        platform::CAtomicFile out;
        if (!out.Open(target, platform::CFile::modeWrite)) return false;
        out.Write(bytes.data(), bytes.size());
        out.Commit();
    } catch (const platform::CFileException&) {
        return false;
    }
    std::error_code ignored;
    fs::remove(platform::PathFromUtf8(staged), ignored);
    return true;
}

}  // namespace nasm
