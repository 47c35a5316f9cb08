// Where the Win32 shell keeps the settings file: beside the program when that folder takes new
// files, else in the user's profile.
#pragma once

#include <string>

#include "app/logic/settings_location.h"

namespace app {

SettingsPlaces Win32SettingsPlaces();
// UTF-8.
std::string Win32SettingsFilePath();

}  // namespace app
