// Where the Qt shell keeps the settings file: this platform's candidate places.
#pragma once

#include <QString>

#include "app/logic/settings_location.h"

namespace app {

// This platform's places: on Windows the program's folder, then the user's application data;
// elsewhere the user's configuration folder ($XDG_CONFIG_HOME/pellicor, ~/.config/pellicor).
SettingsPlaces ThisPlatformSettingsPlaces();

// The settings file the program uses.
QString SettingsFilePath();

}  // namespace app
