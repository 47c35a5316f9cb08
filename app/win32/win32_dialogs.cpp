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

struct Modeless {
    HWND window = nullptr;
    HACCEL keys = nullptr;  // its own hot keys; null when it has none
};

// The modeless dialogs of every Win32Dialogs; a closed one is dropped when next looked at.
std::vector<Modeless>& ModelessWindows() {
    static std::vector<Modeless> windows;
    return windows;
}

// A handle may come back for a new window before the old entry was dropped: the entry then
// takes the new window's keys.
void Remember(HWND window, HACCEL keys = nullptr) {
    if (window == nullptr) return;
    auto& windows = ModelessWindows();
    const auto known =
        std::find_if(windows.begin(), windows.end(),
                     [window](const Modeless& entry) { return entry.window == window; });
    if (known != windows.end()) {
        known->keys = keys;
    } else {
        windows.push_back({window, keys});
    }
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

void Win32Dialogs::AddModeless(HWND dialog, HACCEL keys) {
    Remember(dialog, keys);
}

void Win32Dialogs::ShowAbout(HWND owner) {
    dlg::RunAboutDialog(owner);
}

bool Win32Dialogs::PreTranslateMessage(MSG& message) {
    auto& windows = ModelessWindows();
    std::erase_if(windows, [](const Modeless& entry) { return !IsWindow(entry.window); });
    if (message.hwnd == nullptr) return false;
    for (const auto& [window, keys] : windows) {
        if (message.hwnd != window && !IsChild(window, message.hwnd)) continue;
        if (keys != nullptr && TranslateAcceleratorW(window, keys, &message)) return true;
        return IsDialogMessageW(window, &message) != FALSE;
    }
    return false;
}

}  // namespace app
