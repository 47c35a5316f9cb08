// Where the settings file lives: the one place that decides it.
#pragma once

#include <QString>

namespace app {

inline constexpr char kSettingsFileName[] = "pellicor.ini";

// The candidates of this platform.
struct SettingsPlaces {
    QString programFolder;  // the folder of the running program
    QString userFolder;     // the user's own configuration folder for the program
    // Whether a writable program folder wins (a program that travels with its settings, as on
    // Windows); elsewhere the user's folder is always used.
    bool preferProgramFolder = false;
};

// The settings file among the places: beside the program when that is preferred and the
// folder really takes a new file, else in the user's folder.
QString ChooseSettingsFile(const SettingsPlaces& places);

// This platform's places: on Windows the program's folder, then the user's application data;
// elsewhere the user's configuration folder ($XDG_CONFIG_HOME/pellicor, ~/.config/pellicor).
SettingsPlaces ThisPlatformSettingsPlaces();

// The settings file the program uses.
QString SettingsFilePath();

}  // namespace app
