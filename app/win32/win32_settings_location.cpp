// Where the Win32 shell keeps the settings file.
#include "app/win32/win32_settings_location.h"

#include <filesystem>

#include "app/win32/win32_text.h"
#include "platform/win32/windows_api.h"

// These need the types windows.h defines.
#include <shlobj.h>

namespace app {
namespace {

std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // Zero is a failure, and it yields an empty folder.
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        // Doubles the buffer, for example 260 to 520 characters, and tries again.
        path.resize(path.size() * 2);
    }
    // Drops the executable's own name, leaving its folder.
    return std::filesystem::path(path).parent_path().wstring();
}

std::wstring ApplicationDataFolder() {
    wchar_t folder[MAX_PATH] = {};
    // Failure leaves the user folder empty.
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        return {};
    }
    return (std::filesystem::path(folder) / L"Pellicor").wstring();
}

}  // namespace

SettingsPlaces Win32SettingsPlaces() {
    SettingsPlaces places;
    places.programFolder = Utf8FromWide(ProgramFolder());
    places.userFolder = Utf8FromWide(ApplicationDataFolder());
    places.preferProgramFolder = true;  // the program travels with its settings
    return places;
}

std::string Win32SettingsFilePath() {
    // The chosen file depends on the places above, with the program's folder preferred.
    return ChooseSettingsFile(Win32SettingsPlaces());
}

}  // namespace app
