// The import dialog's procedure: filling the box (from the clipboard when asked), reading the
// answer.
#include "app/win32/win32_import_dialog.h"

#include "app/win32/resources/dialog_ids.h"
#include "app/win32/win32_dialog_font.h"
#include "app/win32/win32_dialog_owner.h"
#include "app/win32/win32_dialog_text.h"
#include "app/win32/win32_modal_box.h"

namespace app::dlg {
namespace {

// `answer` stays empty unless Confirm runs. RunImportDialog reads it only after the dialog has
// ended with IDOK.
struct ImportBox {
    std::wstring text;
    bool byteComments = false;
    std::optional<ImportTextAnswer> answer;
};

// The clipboard's Unicode text; empty when it holds none or cannot be opened.
std::wstring ClipboardText(HWND owner) {
    std::wstring text;
    // The clipboard is opened only when Unicode text is available. The early return skips
    // CloseClipboard, which is correct, since the clipboard was not opened.
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The text is copied up to its first zero before the memory is unlocked, so nothing
            // refers to the clipboard afterwards.
            text = units;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void Initialise(HWND dialog, const ImportBox& box) {
    HWND edit = GetDlgItem(dialog, IDC_IMPORT_TEXT);
    // A 64 KiB statement is about a quarter of a million characters.
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    // The edit box needs CR LF line breaks; text arriving with bare LF or bare CR would show on
    // one line.
    SetWindowTextW(edit, WithCrLf(box.text).c_str());
    SendMessageW(edit, EM_SETSEL, 0, -1);
    CheckDlgButton(dialog, IDC_IMPORT_BYTE_COMMENTS,
                   box.byteComments ? BST_CHECKED : BST_UNCHECKED);
    UseReadableFont(dialog);
    CentreOverOwner(dialog);
    SetFocus(edit);
}

// The answer is stored before EndDialog because RunImportDialog takes it after DialogBoxParamW
// returns. The box's text is converted back to UTF-8 exactly as the box holds it, with CR LF line
// breaks.
void Confirm(HWND dialog, ImportBox& box) {
    box.answer =
        ImportTextAnswer{Utf8FromWide(WindowTextOf(GetDlgItem(dialog, IDC_IMPORT_TEXT))),
                         IsDlgButtonChecked(dialog, IDC_IMPORT_BYTE_COMMENTS) == BST_CHECKED};
    EndDialog(dialog, IDOK);
}

}  // namespace

// Each line break becomes one CR LF. For example, "a\rb\nc\r\nd" becomes "a\r\nb\r\nc\r\nd".
std::wstring WithCrLf(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r') {
            out += L"\r\n";
            // An LF right after a CR is skipped, so an existing CR LF pair stays single instead of
            // becoming CR LF LF.
            if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        } else if (c == L'\n') {
            out += L"\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<ImportTextAnswer> RunImportDialog(HWND owner, const ImportTextRequest& request) {
    const ModalOwner modal(owner);
    ImportBox box;
    box.text = WideFromUtf8(request.text);
    box.byteComments = request.byteComments;
    // The clipboard is read only when the request brings no text and supplies clipboardFits. The
    // test sees the clipboard as UTF-8, but the wide text is kept for the box.
    if (box.text.empty() && request.clipboardFits) {
        const std::wstring clipboard = ClipboardText(modal.Window());
        if (request.clipboardFits(Utf8FromWide(clipboard))) box.text = clipboard;
    }
    const INT_PTR result = DialogBoxParamW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PELLICOR_IMPORT), modal.Window(),
        ModalBoxProc<ImportBox, Initialise, Confirm>, reinterpret_cast<LPARAM>(&box));
    // Cancel, closing the window and a failed DialogBoxParamW all give no answer.
    if (result != IDOK) return std::nullopt;
    return box.answer;
}

}  // namespace app::dlg
