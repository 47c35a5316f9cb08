// The modal Find window: find text, match case, whole word, direction.
#pragma once

#include <string>

#include "app/logic/find_options.h"
#include "app/logic/search_windows.h"
#include "platform/win32/windows_api.h"

namespace app::dlg {

// Seeds the controls from `seed` (UTF-8) and `options`; 查找关键字 asks the shared search,
// which writes `options` when it finds, and the window then closes.
void RunFindDialog(HWND owner, SearchWindows& search, const FindOptions& options,
                   const std::string& seed);

}  // namespace app::dlg
