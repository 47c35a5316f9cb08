// The modeless Replace window: find next, replace the match, replace all (in the whole text
// or only in the selection).
#include "app/win32/win32_replace_dialog.h"

#include "app/win32/resources/dialog_ids.h"
#include "app/win32/win32_dialog_font.h"
#include "app/win32/win32_dialog_owner.h"
#include "app/win32/win32_dialog_text.h"

namespace app::dlg {
namespace {

// Sets a check box from a bool, so a caller never passes an indeterminate state.
void Check(HWND dialog, int id, bool checked) {
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// Only BST_CHECKED counts, so an indeterminate box reads as unchecked.
bool Checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// Moves the focus as the Tab key would, so that the dialog's default button follows.
void FocusControl(HWND dialog, int id) {
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
}

// Carries the object and the starting options into WM_INITDIALOG through the creation LPARAM. It
// lives on the constructor's stack, which is enough because CreateDialogParamW sends WM_INITDIALOG
// before it returns.
struct Creation {
    ReplaceDialog* dialog;
    const FindOptions& options;
};

}  // namespace

ReplaceDialog::ReplaceDialog(HWND owner, SearchWindows& search, const FindOptions& options)
    : m_search(search) {
    Creation creation{this, options};
    // The handle is not taken from the return value: WM_INITDIALOG stores it. If creation fails,
    // m_window stays null and Reseed, Follow and Close do nothing.
    CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PELLICOR_REPLACE), owner,
                       Proc, reinterpret_cast<LPARAM>(&creation));
}

// WM_NCDESTROY clears m_window, so a window the user already closed is not destroyed twice.
ReplaceDialog::~ReplaceDialog() {
    if (m_window != nullptr) DestroyWindow(m_window);
}

INT_PTR CALLBACK ReplaceDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Until WM_INITDIALOG stores the pointer, the slot holds zero, so messages that come earlier
    // see a null self and fall through.
    auto* self = reinterpret_cast<ReplaceDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            const auto& creation = *reinterpret_cast<Creation*>(lParam);
            self = creation.dialog;
            self->m_window = dialog;
            // Later messages find the object through this slot.
            SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
            Check(dialog, IDC_MATCH_CASE, creation.options.matchCase);
            Check(dialog, IDC_WHOLE_WORD, creation.options.wholeWord);
            UseReadableFont(dialog);
            CentreOverOwner(dialog);
            // TRUE lets the dialog manager put the focus on the first tab stop.
            return TRUE;
        }
        case WM_COMMAND:
            // Returning false for commands OnCommand does not know leaves them to the dialog
            // manager.
            return self != nullptr && self->OnCommand(LOWORD(wParam), HIWORD(wParam));
        case WM_CLOSE:
            // The title bar's close goes through Close too, so the owner gets the activation back.
            if (self != nullptr) self->Close();
            return TRUE;
        case WM_NCDESTROY:
            // This is the window's last message: clearing the handle makes Window() null and keeps
            // the destructor from destroying it again.
            if (self != nullptr) self->m_window = nullptr;
            return FALSE;
        default:
            break;
    }
    return FALSE;
}

bool ReplaceDialog::OnCommand(int id, int notification) {
    switch (id) {
        case IDC_FIND_TEXT:
            // Every edit of the find text rechecks whether Replace all may be used.
            if (notification == EN_CHANGE) FollowFindText();
            return true;
        case IDOK:
            Follow(m_search.FindNext(Request()));
            return true;
        case IDC_REPLACE:
            Follow(m_search.Replace(Request()));
            return true;
        case IDC_REPLACE_ALL: {
            const SearchRequest request = Request();
            m_search.ReplaceAll(request);
            // Replace all returns nothing, so an empty find text sends the focus back to the box
            // directly.
            if (request.text.empty()) FocusControl(m_window, IDC_FIND_TEXT);
            return true;
        }
        case IDCANCEL:
            Close();
            return true;
        default:
            return false;
    }
}

void ReplaceDialog::Reseed(const std::string& seed, bool inSelection) {
    if (m_window == nullptr) return;
    Check(m_window, IDC_IN_SELECTION, inSelection);
    SetControlUtf8(m_window, IDC_FIND_TEXT, seed);
    // Recomputes Replace all's state for the new seed.
    FollowFindText();
    // SW_SHOW alone would leave a minimized window minimized, so it is restored first.
    if (IsIconic(m_window)) ShowWindow(m_window, SW_RESTORE);
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
    SetActiveWindow(m_window);
    FocusControl(m_window, IDC_FIND_TEXT);
    // Selects the whole seed, so typing replaces it.
    SendDlgItemMessageW(m_window, IDC_FIND_TEXT, EM_SETSEL, 0, -1);
}

// "Replace all" needs something to look for.
void ReplaceDialog::FollowFindText() {
    EnableWindow(GetDlgItem(m_window, IDC_REPLACE_ALL),
                 GetWindowTextLengthW(GetDlgItem(m_window, IDC_FIND_TEXT)) > 0);
}

SearchRequest ReplaceDialog::Request() const {
    SearchRequest request;
    request.text = ControlUtf8(m_window, IDC_FIND_TEXT);
    request.replacement = ControlUtf8(m_window, IDC_REPLACEMENT);
    // This window always searches downward.
    request.direction = kFindDown;
    request.matchCase = Checked(m_window, IDC_MATCH_CASE);
    request.wholeWord = Checked(m_window, IDC_WHOLE_WORD);
    request.inSelection = Checked(m_window, IDC_IN_SELECTION);
    return request;
}

void ReplaceDialog::Follow(const std::optional<bool>& matchSelected) {
    if (m_window == nullptr) return;
    if (matchSelected) {
        HWND replace = GetDlgItem(m_window, IDC_REPLACE);
        // A disabled button cannot keep the focus; hand it to the default button first.
        if (!*matchSelected && GetFocus() == replace) FocusControl(m_window, IDOK);
        EnableWindow(replace, *matchSelected);
    } else {
        // Without a result, as when the find text is empty, the find box takes the focus.
        FocusControl(m_window, IDC_FIND_TEXT);
    }
}

// The owner gets the activation back before the window goes, so the main window does not
// fall behind other programs.
void ReplaceDialog::Close() {
    if (m_window == nullptr) return;
    // The owner is read before DestroyWindow, while the handle is still valid.
    HWND owner = GetWindow(m_window, GW_OWNER);
    if (owner != nullptr && GetActiveWindow() == m_window) SetActiveWindow(owner);
    DestroyWindow(m_window);
}

}  // namespace app::dlg
