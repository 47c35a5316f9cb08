// The assembler's command line with paths it can open. It reads its arguments in the system's
// ANSI code page, so a path with characters outside that page is passed by its short name, or
// goes through the private work folder (the prelude is copied there, the output is written
// there and moved afterwards); the work source is named relative to the work folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nasm {

// How a path fares on the assembler's command line.
struct PathSpeller {
    std::function<bool(const std::string&)> fits;              // arrives unchanged
    std::function<std::string(const std::string&)> shortName;  // empty when none
    static PathSpeller ForThisSystem();
};

// `path` when it fits, else its short name when that fits; empty when neither does.
std::string SpellForAssembler(const std::string& path, const PathSpeller& speller);

struct AssemblerInputs {
    std::string workDir;      // the assembler's working directory, holding the work source
    std::string programDir;   // searched for %include after the document's folder
    std::string prelude;      // full path of "bits32.asm"
    std::string documentDir;  // absolute; empty for a new document
    std::string outputPath;   // file builds: the absolute path chosen; inline builds: empty
};

struct AssemblerCommand {
    std::vector<std::string> arguments;
    // Set when the prelude's path does not fit: copy it here (in the work folder) first.
    std::string preludeCopy;
    // Set when the output path does not fit: the assembler writes this work file, which is
    // moved to `outputPath` after a successful run.
    std::string stagedOutput;
};

// The work files' names in the work folder.
constexpr const char* kStagedOutputName = "output.bin";

AssemblerCommand MakeAssemblerCommand(const AssemblerInputs& inputs, const PathSpeller& speller);

// Moves the staged output onto the user's path, replacing a file there whole (also across
// volumes); false when it could not be written, the old file then unchanged.
bool MoveStagedOutput(const std::string& staged, const std::string& target);

}  // namespace nasm
