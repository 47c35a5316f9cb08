// Texts between the shared logic (UTF-8) and the dialogs' controls (UTF-16).
#include "app/win32/win32_dialog_text.h"

namespace app::dlg {

std::wstring WideFromUtf8(const std::string& utf8) {
    // Returns early since the conversion calls cannot measure an empty input.
    if (utf8.empty()) return std::wstring();
    const int size = static_cast<int>(utf8.size());
    // First call measures, second converts; passing the size explicitly means the result holds no
    // terminating null.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    // Same two-call pattern as WideFromUtf8, in the other direction.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::wstring WindowTextOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // One extra unit for the null GetWindowTextW writes; the text is then cut to what was copied,
    // and empty when nothing was.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

std::string ControlUtf8(HWND dialog, int id) {
    return Utf8FromWide(WindowTextOf(GetDlgItem(dialog, id)));
}

void SetControlUtf8(HWND dialog, int id, const std::string& utf8) {
    SetDlgItemTextW(dialog, id, WideFromUtf8(utf8).c_str());
}

}  // namespace app::dlg
