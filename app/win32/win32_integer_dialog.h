// The integer input box: a prompt, an empty text box that takes a whole number, 确定 and 取消.
#pragma once

#include <optional>

#include "app/logic/user_dialogs.h"
#include "platform/win32/windows_api.h"

namespace app::dlg {

// Modal over `owner`. Nothing when cancelled or confirmed empty; 确定 with text that is no
// whole number beeps and keeps the box open with the text selected.
std::optional<int> RunIntegerDialog(HWND owner, const IntegerRequest& request);

}  // namespace app::dlg
