// UTF-8 to UTF-16 and back through the system's converters, refusing malformed input.
#include "platform/wide_path_win32.h"

#include <windows.h>

namespace platform {

bool WideFromUtf8(const std::string& utf8, std::wstring& wide) {
    // Measures first with a null buffer, then converts into a string of exactly that size.
    // MB_ERR_INVALID_CHARS makes a malformed sequence fail the measuring call, which leaves `wide`
    // empty and returns false.
    wide.clear();
    // An empty input succeeds with an empty result, because the converter's 0 for it would read as
    // failure below.
    if (utf8.empty()) return true;
    const int length = static_cast<int>(utf8.size());
    const int units =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (units <= 0) return false;
    wide.resize(static_cast<size_t>(units));
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), units);
    return true;
}

std::string Utf8FromWide(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int length = static_cast<int>(wide.size());
    const int bytes =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    // A failed measuring call (0 or less) gives an empty string rather than a negative size.
    std::string utf8(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), bytes, nullptr,
                              nullptr);
    return utf8;
}

}  // namespace platform
