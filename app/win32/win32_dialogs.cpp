// The main window's Find, Replace and About windows, and the keyboard handling that the open
// modeless ones need from the message loop.
#include "app/win32/win32_dialogs.h"

#include <algorithm>
#include <vector>

#include "app/win32/win32_about_dialog.h"
#include "app/win32/win32_find_dialog.h"
#include "app/win32/win32_replace_dialog.h"

namespace app {
namespace {

// The modeless dialogs of every Win32Dialogs; a closed one is dropped when next looked at.
std::vector<HWND>& ModelessWindows() {
    static std::vector<HWND> windows;
    return windows;
}

void Remember(HWND window) {
    auto& windows = ModelessWindows();
    if (window != nullptr && std::find(windows.begin(), windows.end(), window) == windows.end())
        windows.push_back(window);
}

}  // namespace

Win32Dialogs::Win32Dialogs() = default;

Win32Dialogs::~Win32Dialogs() {
    CloseReplace();
}

void Win32Dialogs::ShowFind(HWND owner, SearchWindows& search, const FindOptions& options,
                            const std::string& seed) {
    dlg::RunFindDialog(owner, search, options, seed);
}

void Win32Dialogs::ShowReplace(HWND owner, SearchWindows& search, const FindOptions& options,
                               const std::string& seed, bool inSelection) {
    if (ReplaceWindow() == nullptr) {
        m_replace.reset();
        m_replace = std::make_unique<dlg::ReplaceDialog>(owner, search, options);
        AddModeless(m_replace->Window());
    }
    m_replace->Reseed(seed, inSelection);
}

void Win32Dialogs::CloseReplace() {
    m_replace.reset();
}

HWND Win32Dialogs::ReplaceWindow() const {
    return m_replace != nullptr ? m_replace->Window() : nullptr;
}

void Win32Dialogs::AddModeless(HWND dialog) {
    Remember(dialog);
}

void Win32Dialogs::ShowAbout(HWND owner) {
    dlg::RunAboutDialog(owner);
}

bool Win32Dialogs::PreTranslateMessage(MSG& message) {
    auto& windows = ModelessWindows();
    std::erase_if(windows, [](HWND window) { return !IsWindow(window); });
    if (message.hwnd == nullptr) return false;
    for (HWND window : windows) {
        if (message.hwnd == window || IsChild(window, message.hwnd))
            return IsDialogMessageW(window, &message) != FALSE;
    }
    return false;
}

}  // namespace app
