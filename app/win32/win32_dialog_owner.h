// The window a dialog opens over, and placing the dialog there.
#pragma once

#include <vector>

#include "platform/win32/windows_api.h"

namespace app::dlg {

// Chooses a dialog's owner (the given window, else the window that is active) and, while it
// lives, keeps the program's other windows from taking input: a box over the Replace window
// must not let the user edit the main window behind it, nor a question from the main window
// let the user press the Replace window's buttons.
class ModalOwner {
public:
    explicit ModalOwner(HWND preferred = nullptr);
    ~ModalOwner();
    ModalOwner(const ModalOwner&) = delete;
    ModalOwner& operator=(const ModalOwner&) = delete;

    // Null when the program has no active window.
    HWND Window() const { return m_owner; }

private:
    HWND m_owner = nullptr;
    std::vector<HWND> m_disabled;
};

// Centres a dialog over its owner, kept inside the owner's monitor's work area.
void CentreOverOwner(HWND dialog);

}  // namespace app::dlg
