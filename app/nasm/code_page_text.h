// Conversions between UTF-8 (our literals, file names, messages) and the process's ANSI code
// page (the editor's text, the work files, the statement).
#pragma once

#include <string>
#include <string_view>

namespace nasm {

// Characters the code page lacks become its default character ('?').
std::string Utf8ToCodePage(std::string_view utf8);
// Invalid sequences become U+FFFD.
std::string CodePageToUtf8(std::string_view bytes);

}  // namespace nasm
