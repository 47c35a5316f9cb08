// The modeless Replace window: find next, replace the match, replace all (in the whole text
// or only in the selection).
#pragma once

#include <optional>
#include <string>

#include "app/logic/find_options.h"
#include "app/logic/search_windows.h"
#include "platform/win32/windows_api.h"

namespace app::dlg {

class ReplaceDialog {
public:
    // Creates the window hidden, owned by `owner`; its check boxes start from `options`, and
    // its buttons ask the shared search, which writes back into `options` when it finds.
    ReplaceDialog(HWND owner, SearchWindows& search, const FindOptions& options);
    // Destroys the window when it is still open.
    ~ReplaceDialog();
    ReplaceDialog(const ReplaceDialog&) = delete;
    ReplaceDialog& operator=(const ReplaceDialog&) = delete;

    // Null once the user closed it.
    HWND Window() const { return m_window; }

    // Gives the window its find text (UTF-8) when it opens or is asked for again while open,
    // checks 仅在选定区域 as the search says, and shows and activates it.
    void Reseed(const std::string& seed, bool inSelection);

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    bool OnCommand(int id, int notification);
    SearchRequest Request() const;
    // After a find or replace: 替换 is enabled while a match is selected; an empty find text
    // gets the focus back.
    void Follow(const std::optional<bool>& matchSelected);
    void FollowFindText();
    void Close();

    SearchWindows& m_search;
    HWND m_window = nullptr;
};

}  // namespace app::dlg
