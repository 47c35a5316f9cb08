// The ANSI round trip and GetShortPathNameW.
#include <windows.h>

#include "platform/ansi_arguments.h"
#include "platform/wide_path_win32.h"

namespace platform {

// Encodes the UTF-16 form into the ANSI page without best fit and decodes it again; the path fits
// only when no default character was used and the decoding gives back the same units.
bool FitsAnsiCodePage(const std::string& text) {
    std::wstring wide;
    if (!WideFromUtf8(text, wide)) return false;
    // An empty path fits.
    if (wide.empty()) return true;
    const int units = static_cast<int>(wide.size());
    // No best fit: a look-alike character would name another file.
    const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units, nullptr,
                                          0, nullptr, nullptr);
    if (bytes <= 0) return false;
    std::string narrow(static_cast<size_t>(bytes), '\0');
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units, narrow.data(), bytes,
                        nullptr, &usedDefault);
    if (usedDefault) return false;
    std::wstring back(static_cast<size_t>(units) * 2 + 1, L'\0');
    const int backUnits = MultiByteToWideChar(CP_ACP, 0, narrow.data(), bytes, back.data(),
                                              static_cast<int>(back.size()));
    // A failed decoding returns 0 and leaves an empty string, which cannot equal the non-empty
    // source.
    back.resize(static_cast<size_t>(backUnits > 0 ? backUnits : 0));
    return back == wide;
}

std::string ShortPathName(const std::string& path) {
    std::wstring wide;
    if (!WideFromUtf8(path, wide) || wide.empty()) return {};
    // Called with no buffer, this returns the size needed including the terminator; 0 means the
    // system gives no short name.
    const DWORD needed = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (needed == 0) return {};
    std::wstring shortName(needed, L'\0');
    const DWORD written = GetShortPathNameW(wide.c_str(), shortName.data(), needed);
    // On success the count excludes the terminator, so a value at or above `needed` means the name
    // no longer fits the buffer.
    if (written == 0 || written >= needed) return {};
    shortName.resize(written);
    return Utf8FromWide(shortName);
}

}  // namespace platform
