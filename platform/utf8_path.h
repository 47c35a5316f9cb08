// File-system paths from and to the editor's UTF-8 path strings (on Windows the wide names,
// whatever the ANSI code page; elsewhere the bytes unchanged).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace platform
