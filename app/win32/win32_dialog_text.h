// Texts between the shared logic (UTF-8) and the dialogs' controls (UTF-16).
#pragma once

#include <string>

#include "platform/win32/windows_api.h"

namespace app::dlg {

std::wstring WideFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const std::wstring& wide);

// A window's (or a dialog control's) text.
std::wstring WindowTextOf(HWND window);
std::string ControlUtf8(HWND dialog, int id);
void SetControlUtf8(HWND dialog, int id, const std::string& utf8);

}  // namespace app::dlg
