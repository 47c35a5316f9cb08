// The main window's Find, Replace and About windows, and the keyboard handling that the open
// modeless ones need from the message loop.
#pragma once

#include <memory>
#include <string>

#include "app/logic/find_options.h"
#include "app/logic/search_windows.h"
#include "platform/win32/windows_api.h"

namespace app {

namespace dlg {
class ReplaceDialog;
}

class Win32Dialogs {
public:
    Win32Dialogs();
    // Closes the Replace window when it is open.
    ~Win32Dialogs();
    Win32Dialogs(const Win32Dialogs&) = delete;
    Win32Dialogs& operator=(const Win32Dialogs&) = delete;

    // The modal Find window over `owner`, seeded with `seed` (UTF-8); returns when it closes.
    void ShowFind(HWND owner, SearchWindows& search, const FindOptions& options,
                  const std::string& seed);
    // The modeless Replace window, owned by `owner`: opened (its check boxes from `options`)
    // or, while open, raised; seeded anew either way.
    void ShowReplace(HWND owner, SearchWindows& search, const FindOptions& options,
                     const std::string& seed, bool inSelection);
    void CloseReplace();
    // The Replace window while it is open, else null.
    HWND ReplaceWindow() const;
    // The modal About window over `owner`.
    void ShowAbout(HWND owner);

    // The message loop calls this for every message before translating it: Tab, Enter,
    // Escape and the mnemonics work in the open modeless dialogs. True when the message was
    // handled (the loop then neither translates nor dispatches it).
    static bool PreTranslateMessage(MSG& message);
    // Other modeless dialogs of the program (the build's windows) join the keyboard handling
    // until they are destroyed.
    static void AddModeless(HWND dialog);
    // Keys of its own for a modeless dialog (F10, F11): while the focus is in it, `keys` is
    // tried before the dialog's keyboard handling and sends WM_COMMAND to the dialog. The
    // table is the caller's and must outlive the dialog.
    static void AddModeless(HWND dialog, HACCEL keys);

private:
    std::unique_ptr<dlg::ReplaceDialog> m_replace;
};

}  // namespace app
