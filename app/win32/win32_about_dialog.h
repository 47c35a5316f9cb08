// The About window: the program's picture, a short description and an OK button.
#pragma once

#include "platform/win32/windows_api.h"

namespace app::dlg {

// Modal over `owner`.
void RunAboutDialog(HWND owner);

}  // namespace app::dlg
