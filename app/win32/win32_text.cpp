// UTF-8 and wide texts through the system's converter.
#include "app/win32/win32_text.h"

#include "platform/win32/windows_api.h"

namespace app {

// Sizes the result with a first call that passes no buffer, then converts into a string of exactly
// that many units. The explicit byte count keeps any terminator out of both calls. Empty input
// returns early because a zero count makes the call fail.
std::wstring WideFromUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

// Uses the same two-call sizing in the other direction. The two trailing nulls are the
// default-character arguments, which must be null for UTF-8.
std::string Utf8FromWide(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

}  // namespace app
