// The modal Find window: find text, match case, whole word, direction.
#include "app/win32/win32_find_dialog.h"

#include "app/win32/resources/dialog_ids.h"
#include "app/win32/win32_dialog_font.h"
#include "app/win32/win32_dialog_owner.h"
#include "app/win32/win32_dialog_text.h"
#include "app/win32/win32_modal_box.h"

namespace app::dlg {
namespace {

// The list position doubles as the direction value in both directions: CB_SETCURSEL takes the
// options' direction as an index, and OnFind reads the selected index back as the direction. This
// order must therefore follow kFindAll to kFindUp.
constexpr const wchar_t* kDirections[] = {L"0.所有方向", L"1.向下查找", L"2.向上查找"};

// Only references to the caller's objects. It lives on RunFindDialog's stack, which outlasts the
// dialog because DialogBoxParamW blocks until EndDialog.
struct FindWindow {
    SearchWindows& search;
    const FindOptions& options;
    const std::string& seed;
};

void Initialise(HWND dialog, const FindWindow& window) {
    SetControlUtf8(dialog, IDC_FIND_TEXT, window.seed);
    CheckDlgButton(dialog, IDC_MATCH_CASE, window.options.matchCase ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_WHOLE_WORD, window.options.wholeWord ? BST_CHECKED : BST_UNCHECKED);
    for (const wchar_t* direction : kDirections)
        SendDlgItemMessageW(dialog, IDC_DIRECTION, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(direction));
    // A stored direction outside kFindAll..kFindUp selects kFindAll instead of leaving the list
    // with no selection.
    const int direction =
        window.options.direction >= kFindAll && window.options.direction <= kFindUp
            ? window.options.direction
            : kFindAll;
    SendDlgItemMessageW(dialog, IDC_DIRECTION, CB_SETCURSEL, static_cast<WPARAM>(direction), 0);
    UseReadableFont(dialog);
    CentreOverOwner(dialog);
    HWND text = GetDlgItem(dialog, IDC_FIND_TEXT);
    // The seed is selected whole so that typing replaces it.
    SendMessageW(text, EM_SETSEL, 0, -1);
    SetFocus(text);
}

// The window closes only when the search finds a match. On a failed search with empty text, focus
// returns to the text box; with text, the window stays as it is.
void OnFind(HWND dialog, FindWindow& window) {
    SearchRequest request;
    request.text = ControlUtf8(dialog, IDC_FIND_TEXT);
    const LRESULT direction = SendDlgItemMessageW(dialog, IDC_DIRECTION, CB_GETCURSEL, 0, 0);
    // CB_ERR means nothing is selected, which searches in every direction.
    request.direction = direction == CB_ERR ? kFindAll : static_cast<int>(direction);
    request.matchCase = IsDlgButtonChecked(dialog, IDC_MATCH_CASE) == BST_CHECKED;
    request.wholeWord = IsDlgButtonChecked(dialog, IDC_WHOLE_WORD) == BST_CHECKED;
    if (window.search.Find(request)) {
        EndDialog(dialog, IDOK);
    } else if (request.text.empty()) {
        SetFocus(GetDlgItem(dialog, IDC_FIND_TEXT));
    }
}

}  // namespace

void RunFindDialog(HWND owner, SearchWindows& search, const FindOptions& options,
                   const std::string& seed) {
    const ModalOwner modal(owner);
    FindWindow window{search, options, seed};
    // ModalBoxProc receives Initialise and OnFind as template arguments and `window` through
    // lParam.
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PELLICOR_FIND), modal.Window(),
                    ModalBoxProc<FindWindow, Initialise, OnFind>,
                    reinterpret_cast<LPARAM>(&window));
}

}  // namespace app::dlg
