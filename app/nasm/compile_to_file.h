// The compile-to-file command once the user has chosen the target (the save dialog belongs to
// the main window).
#pragma once

#include <string>

namespace nasm {

class BuildMessages;
class NasmBuilder;

// The save dialog's title, filter (Qt form) and initial name, for the main window.
extern const char kCompileToFileTitle[];
extern const char kCompileToFileFilter[];
extern const char kCompileToFileInitialName[];

// Builds into `path` (a relative path is taken from the current directory); on success shows
// "编译到文件" + the quoted path + "成功！" and returns true. Failures have been reported.
bool CompileToFile(NasmBuilder& builder, BuildMessages& messages, const std::string& path);

}  // namespace nasm
