// The private folder under the user's temporary folder, named after the process and a counter.
#include <windows.h>

#include <atomic>

#include "platform/private_directory.h"
#include "platform/utf8_path.h"

namespace platform {

std::string PrivateDirectory::MakeUnique(const std::string& prefix, std::string& error) {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    // A result above MAX_PATH is the size the path would need, so a longer temporary path is
    // refused rather than cut short.
    if (length == 0 || length > MAX_PATH) {
        error = "GetTempPathW failed";
        return {};
    }
    static std::atomic<unsigned> counter{0};
    const std::wstring widePrefix = PathFromUtf8(prefix).wstring();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The counter keeps names apart within this process and the tick count varies them between
        // runs; the process id in the name separates processes.
        const unsigned serial = counter++ ^ GetTickCount();
        const std::wstring name = std::wstring(temp, length) + widePrefix +
                                  std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(serial);
        if (CreateDirectoryW(name.c_str(), nullptr)) {
            return Utf8FromPath(std::filesystem::path(name));
        }
        // Only a name clash leads to another try, up to 100 in all; any other error stops at once.
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    error = "cannot create a folder in the temporary folder";
    return {};
}

}  // namespace platform
