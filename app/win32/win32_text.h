// UTF-8 texts of the shared logic and the wide texts of the Win32 functions.
#pragma once

#include <string>

namespace app {

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

}  // namespace app
