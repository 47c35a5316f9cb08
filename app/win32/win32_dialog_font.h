// A dialog font that shows the dialogs' Chinese texts on every system.
#pragma once

#include "platform/win32/windows_api.h"

namespace app::dlg {

// Called from WM_INITDIALOG. The templates ask for 宋体; where it is missing (a Western
// system without the Chinese fonts, or Wine) the dialog and its controls get the first
// installed Chinese face at the same size instead, so no text shows as empty boxes.
void UseReadableFont(HWND dialog);

}  // namespace app::dlg
