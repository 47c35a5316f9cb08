// File names as the application logic handles them: UTF-8 strings, absolute and clean, and
// the few questions it asks the file system about them.
#pragma once

#include <string>

namespace app {

// Absolute, without "." and ".." parts or a trailing separator; links are kept.
std::string AbsolutePath(const std::string& path);
// The folder of the path's last part, absolute.
std::string FolderOf(const std::string& path);
// The last part of the path ("a/b.asm" gives "b.asm").
std::string FileNameOf(const std::string& path);
// The file name up to its last dot ("prog.v2.asm" gives "prog.v2").
std::string BaseNameOf(const std::string& path);
// `name` inside `folder`.
std::string JoinPath(const std::string& folder, const std::string& name);
// The path as the system writes it: backslashes on Windows, unchanged elsewhere.
std::string NativeSeparators(const std::string& path);

bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);
bool PathExists(const std::string& path);
// Whether two paths name one file (links and "..", not only equal spellings).
bool SameFile(const std::string& a, const std::string& b);
// Whether two clean absolute paths are spelled alike: letter case counts only where the file
// system's names do.
bool SamePathSpelling(const std::string& a, const std::string& b);

}  // namespace app
