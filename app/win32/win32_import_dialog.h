// The 从置入代码导入 dialog: a multi-line box for statements or hex bytes, a check box for the
// original bytes as comments, 导入 and 取消.
#pragma once

#include <optional>
#include <string>

#include "app/logic/user_dialogs.h"
#include "platform/win32/windows_api.h"

namespace app::dlg {

// Modal over `owner` (the active window when null). The box shows the request's text, or the
// clipboard's Unicode text when that is empty and the request's clipboardFits accepts it.
std::optional<ImportTextAnswer> RunImportDialog(HWND owner, const ImportTextRequest& request);

// Bare LF and CR made CR LF, as a multi-line edit box needs them.
std::wstring WithCrLf(const std::wstring& text);

}  // namespace app::dlg
