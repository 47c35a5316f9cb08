// The settings remembered between runs and their INI file: read with every value checked,
// written whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/logic/trial_setup.h"
#include "platform/font.h"

namespace app {

// The main window's frame position and client size; `maximized` restores the state too.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The 查看 menu's toggles that are remembered (read-only mode belongs to a document).
struct ViewToggles {
    std::optional<bool> whitespace;
    std::optional<bool> lineBreaks;
    std::optional<bool> lineNumbers;
    std::optional<bool> ruler;
    std::optional<bool> wrap;         // true: lines wrap (the editor's WrapOff is false)
    std::optional<bool> machineCode;  // the bytes beside each line
    friend bool operator==(const ViewToggles&, const ViewToggles&) = default;
};

// Every value is absent when the file lacks it or holds something unusable; the window then
// keeps its own default. Texts are UTF-8.
struct StoredSettings {
    std::optional<platform::LogFont> font;
    std::optional<WindowPlacement> placement;
    ViewToggles view;
    std::string lastFolder;                         // empty: none yet
    std::vector<std::string> recentFiles;           // most recent first
    std::vector<RememberedTrialSetup> trialSetups;  // most recent first
};

// Sizes a window may be restored to; anything outside is taken for damage.
inline constexpr int kSmallestWindowWidth = 200;
inline constexpr int kSmallestWindowHeight = 150;
inline constexpr int kLargestWindowSide = 16384;
// Font heights in pixels that make sense for an editor.
inline constexpr int kSmallestFontPixels = 5;
inline constexpr int kLargestFontPixels = 144;

// Reads the settings from the text of an INI file.
StoredSettings ParseSettings(const std::string& text);
// The text of the INI file that holds the settings.
std::string SerializeSettings(const StoredSettings& settings);

// Reads the file. A missing, unreadable or damaged file gives no values, never an error; a
// value out of range is dropped alone.
StoredSettings LoadSettings(const std::string& file);

// Writes every value, replacing a damaged file; creates the folder when needed. False when
// the file could not be written (the caller carries on: settings are a convenience).
bool SaveSettings(const std::string& file, const StoredSettings& settings);

}  // namespace app
