// The editor's UTF-8 path strings as the UTF-16 names every wide (W) Windows call takes.
#pragma once

#include <string>

namespace platform {

// False (and `wide` empty) when `utf8` is not valid UTF-8; such a name cannot exist on disk.
bool WideFromUtf8(const std::string& utf8, std::wstring& wide);
std::string Utf8FromWide(const std::wstring& wide);

}  // namespace platform
