// The integer input box: a prompt, an empty text box that takes a whole number, 确定 and 取消.
#include "app/win32/win32_integer_dialog.h"

#include "app/win32/resources/dialog_ids.h"
#include "app/win32/win32_dialog_font.h"
#include "app/win32/win32_dialog_forms.h"
#include "app/win32/win32_dialog_owner.h"
#include "app/win32/win32_dialog_text.h"
#include "app/win32/win32_modal_box.h"

namespace app::dlg {
namespace {

struct IntegerBox {
    const IntegerRequest& request;
    std::optional<int> value;
};

void Initialise(HWND dialog, const IntegerBox& box) {
    SetWindowTextW(dialog, WideFromUtf8(box.request.title).c_str());
    SetControlUtf8(dialog, IDC_INTEGER_PROMPT, box.request.prompt);
    // The box accepts at most 32 characters.
    SendDlgItemMessageW(dialog, IDC_INTEGER_VALUE, EM_LIMITTEXT, 32, 0);
    UseReadableFont(dialog);
    CentreOverOwner(dialog);
    SetFocus(GetDlgItem(dialog, IDC_INTEGER_VALUE));
}

void Confirm(HWND dialog, IntegerBox& box) {
    HWND edit = GetDlgItem(dialog, IDC_INTEGER_VALUE);
    const std::wstring text = WindowTextOf(edit);
    // Text made only of spaces, tabs and ideographic spaces (U+3000), or no text at all, ends the
    // dialog as if cancelled, so the caller receives nothing.
    if (text.find_first_not_of(L" \t\x3000") == std::wstring::npos) {
        EndDialog(dialog, IDCANCEL);
        return;
    }
    box.value = ParseInteger(text);
    // ParseInteger rejected the text. The box stays open with the text selected so the user can
    // retype, and `value` stays empty.
    if (!box.value) {
        MessageBeep(MB_ICONWARNING);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
        return;
    }
    EndDialog(dialog, IDOK);
}

}  // namespace

std::optional<int> RunIntegerDialog(HWND owner, const IntegerRequest& request) {
    const ModalOwner modal(owner);
    IntegerBox box{request, std::nullopt};
    const INT_PTR result = DialogBoxParamW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PELLICOR_INTEGER), modal.Window(),
        ModalBoxProc<IntegerBox, Initialise, Confirm>, reinterpret_cast<LPARAM>(&box));
    // Only IDOK returns a value, and Confirm sets one before ending with IDOK.
    if (result != IDOK) return std::nullopt;
    return box.value;
}

}  // namespace app::dlg
