// Paths for programs that read their command line in the system's ANSI code page (a program
// with a narrow main, such as the assembler): which paths survive that trip, and the short
// names that can stand in for those that do not.
#pragma once

#include <string>

namespace platform {

// Whether the UTF-8 `text` comes out of the ANSI code page unchanged. POSIX passes bytes
// through, so everything fits there.
bool FitsAnsiCodePage(const std::string& text);

// The short (8.3) name of an existing file or folder, UTF-8; empty when the system gives none
// (POSIX, a volume without short names, a path that does not exist).
std::string ShortPathName(const std::string& path);

}  // namespace platform
