// File names around the file dialogs: the extension a filter stands for, and the folder a
// dialog starts in.
#pragma once

#include <string>

namespace app {

// The first filter of a dialog's filter list ("A(*.a);;B(*)" gives "A(*.a)"): what the dialog
// shows until the user picks another.
std::string FirstFilter(const std::string& filters);

// The extension a filter's first pattern names, without the dot: "汇编文件(*.asm *.inc)" gives
// "asm"; a pattern with no fixed extension ("*", "*.*", "a*") gives an empty string.
std::string FilterSuffix(const std::string& filter);

// The path with the filter's extension added when its file name has no extension (no dot):
// what a user who typed "prog" under "*.asm" means.
std::string WithFilterSuffix(const std::string& path, const std::string& filter);

// The folder a dialog starts in: the first of these that is an existing folder, else
// `lastResort` (the user's documents folder, or home; the shell knows where it is). Never the
// program's own folder.
std::string DialogStartFolder(const std::string& preferred, const std::string& fallback,
                              const std::string& lastResort);

}  // namespace app
