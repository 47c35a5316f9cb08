// The real dialogs of the Win32 shell: the system's message box, file and font dialogs and
// beep, and the program's own integer input box.
#include "app/win32/win32_user_dialogs.h"

#include <cderr.h>

#include <algorithm>
#include <vector>

#include "app/logic/file_dialog_names.h"
#include "app/win32/win32_dialog_forms.h"
#include "app/win32/win32_dialog_owner.h"
#include "app/win32/win32_dialog_text.h"
#include "app/win32/win32_import_dialog.h"
#include "app/win32/win32_integer_dialog.h"
#include "platform/win32/gdi_font.h"

namespace app {
namespace {

// Long paths fit; the dialog reports a longer one as an error, which reads as cancelled.
constexpr size_t kPathCapacity = 32768;

bool IsExistingFolder(const std::string& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(dlg::WideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// One run of a file dialog with the request's settings.
class FileDialog {
public:
    FileDialog(const FileRequest& request, HWND owner, DWORD flags)
        : m_title(dlg::WideFromUtf8(request.title)),
          m_filters(dlg::FilterList(request.filter)),
          m_defaultExtension(dlg::WideFromUtf8(FilterSuffix(FirstFilter(request.filter)))),
          m_path(kPathCapacity, L'\0') {
        const dlg::StartName start =
            dlg::SplitStartName(request.initialName, IsExistingFolder(request.initialName));
        m_folder = dlg::WideFromUtf8(start.folder);
        OfferName(dlg::WideFromUtf8(start.file));
        m_dialog.lStructSize = sizeof m_dialog;
        m_dialog.hwndOwner = owner;
        m_dialog.lpstrFilter = m_filters.c_str();
        m_dialog.nFilterIndex = 1;
        m_dialog.lpstrFile = m_path.data();
        m_dialog.nMaxFile = static_cast<DWORD>(m_path.size());
        m_dialog.lpstrInitialDir = m_folder.empty() ? nullptr : m_folder.c_str();
        m_dialog.lpstrTitle = m_title.empty() ? nullptr : m_title.c_str();
        m_dialog.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
        m_dialog.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY |
                         OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    }
    // The dialog's record points into the strings held here.
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    // The chosen path; nothing when cancelled. An offered name the dialog refuses (a title
    // with characters no file name may have) is dropped and the dialog shown again.
    template <typename Show>
    std::optional<std::string> Run(Show show) {
        if (show(&m_dialog)) return Chosen();
        if (CommDlgExtendedError() != FNERR_INVALIDFILENAME || m_path[0] == L'\0')
            return std::nullopt;
        OfferName(std::wstring());
        if (show(&m_dialog)) return Chosen();
        return std::nullopt;
    }

    unsigned FilterIndex() const { return m_dialog.nFilterIndex; }

private:
    void OfferName(const std::wstring& name) {
        std::fill(m_path.begin(), m_path.end(), L'\0');
        if (name.size() < m_path.size()) name.copy(m_path.data(), name.size());
    }
    std::optional<std::string> Chosen() const {
        const std::wstring path(m_path.c_str());
        if (path.empty()) return std::nullopt;
        return dlg::Utf8FromWide(path);
    }

    std::wstring m_title;
    std::wstring m_filters;
    std::wstring m_defaultExtension;
    std::wstring m_folder;
    std::wstring m_path;
    OPENFILENAMEW m_dialog{};
};

}  // namespace

MessageAnswer Win32UserDialogs::Message(const MessageRequest& request) {
    const dlg::ModalOwner owner;
    UINT style = dlg::MessageBoxStyle(request);
    if (owner.Window() == nullptr) style |= MB_TASKMODAL;
    const std::wstring text = dlg::WideFromUtf8(request.text);
    const std::wstring title = dlg::WideFromUtf8(request.title);
    const int result = MessageBoxW(owner.Window(), text.c_str(),
                                   title.empty() ? dlg::kDefaultCaption : title.c_str(), style);
    return dlg::AnswerOf(result, request.buttons);
}

std::optional<int> Win32UserDialogs::AskInteger(const IntegerRequest& request) {
    return dlg::RunIntegerDialog(nullptr, request);
}

std::optional<ImportTextAnswer> Win32UserDialogs::AskImportText(const ImportTextRequest& request) {
    return dlg::RunImportDialog(nullptr, request);
}

std::optional<std::string> Win32UserDialogs::OpenFileName(const FileRequest& request) {
    const dlg::ModalOwner owner;
    FileDialog dialog(request, owner.Window(), OFN_FILEMUSTEXIST);
    return dialog.Run(GetOpenFileNameW);
}

// The dialog adds the first filter's extension to a name typed without one, and asks before
// replacing an existing file.
std::optional<FileChoice> Win32UserDialogs::SaveFileName(const FileRequest& request) {
    const dlg::ModalOwner owner;
    FileDialog dialog(request, owner.Window(), OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN);
    const std::optional<std::string> path = dialog.Run(GetSaveFileNameW);
    if (!path) return std::nullopt;
    return FileChoice{*path, dlg::FilterEntry(request.filter, dialog.FilterIndex())};
}

std::optional<platform::LogFont> Win32UserDialogs::ChooseFont(const platform::LogFont& initial) {
    const dlg::ModalOwner owner;
    LOGFONTW font = platform::ToLogFontW(initial);
    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner.Window();
    dialog.lpLogFont = &font;
    dialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_NOVERTFONTS | CF_FORCEFONTEXIST;
    if (!ChooseFontW(&dialog)) return std::nullopt;
    return dlg::LogFontFromWin32(font);
}

void Win32UserDialogs::Beep() {
    MessageBeep(MB_OK);
}

}  // namespace app
