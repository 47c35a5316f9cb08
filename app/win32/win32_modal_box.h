// The dialog procedure of a simple modal box: it keeps the caller's record, fills the controls
// from it, and OK hands the controls back to it while Cancel ends the box.
#pragma once

#include "platform/win32/windows_api.h"

namespace app::dlg {

// `Initialise(dialog, box)` fills the controls and sets the focus; `Confirm(dialog, box)` reads
// them and ends the dialog when they are acceptable. The record comes as the LPARAM of
// DialogBoxParamW.
template <typename Box, auto Initialise, auto Confirm>
INT_PTR CALLBACK ModalBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            Initialise(dialog, *reinterpret_cast<Box*>(lParam));
            return FALSE;  // the focus was set
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK && box != nullptr) {
                Confirm(dialog, *box);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
        default:
            break;
    }
    return FALSE;
}

}  // namespace app::dlg
