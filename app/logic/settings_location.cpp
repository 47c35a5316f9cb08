// Where the settings file lives.
#include "app/logic/settings_location.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "app/logic/file_paths.h"
#include "platform/file.h"
#include "platform/utf8_path.h"

namespace app {

// The probe name carries a random number so it does not meet an existing file; if it does, the
// answer is false rather than touching a file this code did not make.
bool TakesNewFiles(const std::string& folder) {
    if (!IsFolder(folder)) return false;
    std::random_device random;
    const std::string probe = JoinPath(folder, "settings-probe-" + std::to_string(random()));
    if (PathExists(probe)) return false;
    bool made = false;
    {
        platform::CFile file;
        made = file.Open(probe, platform::CFile::modeWrite | platform::CFile::modeCreate);
    }
    std::error_code error;
    if (made) std::filesystem::remove(platform::PathFromUtf8(probe), error);
    return made;
}

std::string ChooseSettingsFile(const SettingsPlaces& places) {
    // The probe runs only when the program folder is preferred.
    if (places.preferProgramFolder && TakesNewFiles(places.programFolder))
        return JoinPath(places.programFolder, kSettingsFileName);
    return JoinPath(places.userFolder, kSettingsFileName);
}

}  // namespace app
