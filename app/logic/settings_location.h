// Where the settings file lives, among the places a shell offers: the one rule for every
// system.
#pragma once

#include <string>

namespace app {

inline constexpr char kSettingsFileName[] = "pellicor.ini";

// The candidates of a platform (UTF-8 folders).
struct SettingsPlaces {
    std::string programFolder;  // the folder of the running program
    std::string userFolder;     // the user's own configuration folder for the program
    // Whether a writable program folder wins (a program that travels with its settings, as on
    // Windows); elsewhere the user's folder is always used.
    bool preferProgramFolder = false;
};

// The settings file among the places: beside the program when that is preferred and the
// folder really takes a new file, else in the user's folder.
std::string ChooseSettingsFile(const SettingsPlaces& places);

// Whether a new file can be made in the folder: permission bits and ACLs aside, only trying
// tells (a folder under the system's program folder may refuse though it looks writable).
bool TakesNewFiles(const std::string& folder);

}  // namespace app
