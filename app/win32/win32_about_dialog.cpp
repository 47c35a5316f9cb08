// The About window: the program's picture, a short description and an OK button.
#include "app/win32/win32_about_dialog.h"

#include "app/win32/resources/dialog_ids.h"
#include "app/win32/win32_dialog_font.h"
#include "app/win32/win32_dialog_owner.h"

namespace app::dlg {
namespace {

constexpr int kPictureSize = 48;  // at 96 dots per inch

// The picture's side in pixels on this screen, so that it keeps its size beside the text.
int PictureSide(HWND dialog) {
    HDC dc = GetDC(dialog);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(dialog, dc);
    return MulDiv(kPictureSize, dpi > 0 ? dpi : 96, 96);
}

BOOL CALLBACK TakeFirstIconGroup(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    *reinterpret_cast<LPCWSTR*>(found) = name;
    return FALSE;
}

// The program's own picture is its first icon group, the one Explorer shows; nothing for a
// program without one.
HICON ProgramPicture(int side) {
    HMODULE module = GetModuleHandleW(nullptr);
    LPCWSTR name = nullptr;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, TakeFirstIconGroup,
                       reinterpret_cast<LONG_PTR>(&name));
    if (name == nullptr) return nullptr;
    return static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
}

void Initialise(HWND dialog) {
    HWND picture = GetDlgItem(dialog, IDC_ABOUT_ICON);
    const int side = PictureSide(dialog);
    HICON icon = ProgramPicture(side);
    // The dialog owns the picture it loaded; the system's shared one is never destroyed.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(icon));
    if (icon == nullptr) icon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512) /* IDI_APPLICATION */);
    SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    // The picture's own size, whatever the dialog font makes of dialog units.
    RECT place{};
    GetWindowRect(picture, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    SetWindowPos(picture, nullptr, place.left, place.top, side, side,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    UseReadableFont(dialog);
    CentreOverOwner(dialog);
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Initialise(dialog);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            break;
        case WM_DESTROY:
            if (auto* icon = reinterpret_cast<HICON>(GetWindowLongPtrW(dialog, DWLP_USER)))
                DestroyIcon(icon);
            break;
        default:
            break;
    }
    return FALSE;
}

}  // namespace

void RunAboutDialog(HWND owner) {
    const ModalOwner modal(owner);
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PELLICOR_ABOUT), modal.Window(),
                    AboutProc, 0);
}

}  // namespace app::dlg
