// The settings file: every value read back with its type and range checked, so that a damaged
// file costs the user only his settings.
#include "app/logic/settings_store.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/logic/editor_text.h"
#include "app/logic/ini_file.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/utf8_path.h"

namespace app {
namespace {

// Where each value lives: section and key, as the file shows them.
struct Key {
    const char* section;
    const char* name;
};

namespace key {
constexpr Key kFace{"font", "face"};
constexpr Key kHeight{"font", "height"};
constexpr Key kWeight{"font", "weight"};
constexpr Key kItalic{"font", "italic"};
constexpr Key kUnderline{"font", "underline"};
constexpr Key kStrikeOut{"font", "strikeOut"};
constexpr Key kCharSet{"font", "charSet"};
constexpr Key kPitchAndFamily{"font", "pitchAndFamily"};
constexpr Key kX{"window", "x"};
constexpr Key kY{"window", "y"};
constexpr Key kWidth{"window", "width"};
constexpr Key kHeightOfWindow{"window", "height"};
constexpr Key kMaximized{"window", "maximized"};
constexpr Key kWhitespace{"view", "whitespace"};
constexpr Key kLineBreaks{"view", "lineBreaks"};
constexpr Key kLineNumbers{"view", "lineNumbers"};
constexpr Key kRuler{"view", "ruler"};
constexpr Key kWrap{"view", "wrap"};
constexpr Key kMachineCode{"view", "machineCode"};
constexpr Key kLastFolder{"files", "lastFolder"};
// Recent files form a numbered array in this section, each entry under a key like "3\path".
constexpr const char* kRecent = "recent";
constexpr const char* kRecentPath = "path";
}  // namespace key

// Far outside any desktop: a position beyond this is damage, not a second monitor.
constexpr int kFarthestPosition = 1 << 20;
// An array longer than this is damage.
constexpr int kLongestArray = 1000;

// Only ASCII letters are lowered, so "TRUE" becomes "true" while other bytes stay as they are.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::optional<std::string> ReadText(const IniFile& file, const Key& where) {
    return file.Text(where.section, where.name);
}

std::optional<bool> ReadBool(const IniFile& file, const Key& where) {
    const std::optional<std::string> text = ReadText(file, where);
    if (!text) return std::nullopt;
    const std::string word = Lower(*text);
    // Only true/false/1/0, in any case, are accepted; "yes" or "2" read as nothing, so the setting
    // falls back as if absent.
    if (word == "true" || word == "1") return true;
    if (word == "false" || word == "0") return false;
    return std::nullopt;
}

std::optional<int> ParseInt(const std::string& text, int low, int high) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // std::from_chars does not take a leading '+', so one is skipped here. "++1" still fails,
    // because the second '+' reaches from_chars.
    if (begin != end && *begin == '+') ++begin;
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The whole text must be the number: "12px" stops at 'p', and "" or "+" leaves begin == end. A
    // value beyond int gives an error code, so it also reads as nothing.
    if (error != std::errc() || stop != end || begin == end) return std::nullopt;
    // Both bounds are inclusive.
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<int> ReadInt(const IniFile& file, const Key& where, int low, int high) {
    const std::optional<std::string> text = ReadText(file, where);
    if (!text) return std::nullopt;
    return ParseInt(*text, low, high);
}

// The face name must fit the record with its terminating zero, in the code page.
bool SetFace(platform::LogFont& font, const std::string& face) {
    const std::string bytes = EditorTextFromUtf8(face);
    // A blank face, or one the editor code page cannot hold, is refused. The byte count must stay
    // below the array size to leave room for the terminating zero, so a name exactly as long as
    // the array is refused.
    if (face.find_first_not_of(" \t") == std::string::npos || !FitsEditorCodePage(face) ||
        bytes.size() >= sizeof font.lfFaceName) {
        return false;
    }
    // Zeroing first makes every byte after the name zero, which also terminates it.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, bytes.data(), bytes.size());
    return true;
}

// All eight values are read before anything is decided. Any missing or out-of-range one drops the
// whole font, so stored values are never mixed with a default font.
std::optional<platform::LogFont> ReadFont(const IniFile& file) {
    platform::LogFont font;
    const std::optional<std::string> face = ReadText(file, key::kFace);
    const std::optional<int> height =
        ReadInt(file, key::kHeight, -kLargestFontPixels, kLargestFontPixels);
    const std::optional<int> weight = ReadInt(file, key::kWeight, 1, 1000);
    const std::optional<bool> italic = ReadBool(file, key::kItalic);
    const std::optional<bool> underline = ReadBool(file, key::kUnderline);
    const std::optional<bool> strikeOut = ReadBool(file, key::kStrikeOut);
    const std::optional<int> charSet = ReadInt(file, key::kCharSet, 0, 255);
    const std::optional<int> pitch = ReadInt(file, key::kPitchAndFamily, 0, 255);
    if (!face || !height || !weight || !italic || !underline || !strikeOut || !charSet || !pitch ||
        std::abs(*height) < kSmallestFontPixels || !SetFace(font, *face)) {
        return std::nullopt;
    }
    font.lfHeight = *height;
    font.lfWeight = *weight;
    font.lfItalic = *italic ? 1 : 0;
    font.lfUnderline = *underline ? 1 : 0;
    font.lfStrikeOut = *strikeOut ? 1 : 0;
    // The 0 to 255 range check above means these casts keep the value.
    font.lfCharSet = static_cast<uint8_t>(*charSet);
    font.lfPitchAndFamily = static_cast<uint8_t>(*pitch);
    return font;
}

std::optional<WindowPlacement> ReadPlacement(const IniFile& file) {
    const std::optional<int> x = ReadInt(file, key::kX, -kFarthestPosition, kFarthestPosition);
    const std::optional<int> y = ReadInt(file, key::kY, -kFarthestPosition, kFarthestPosition);
    const std::optional<int> width =
        ReadInt(file, key::kWidth, kSmallestWindowWidth, kLargestWindowSide);
    const std::optional<int> height =
        ReadInt(file, key::kHeightOfWindow, kSmallestWindowHeight, kLargestWindowSide);
    // The four numbers are required together. A missing or unreadable maximized flag counts as
    // false rather than dropping the placement.
    if (!x || !y || !width || !height) return std::nullopt;
    return WindowPlacement{*x, *y, *width, *height,
                           ReadBool(file, key::kMaximized).value_or(false)};
}

// Entries are numbered from 1 under the array's section, with its length in "size".
std::vector<std::string> ReadRecentFiles(const IniFile& file) {
    std::vector<std::string> paths;
    const std::optional<int> count = ReadInt(file, {key::kRecent, "size"}, 0, 1 << 30);
    // The size is first accepted up to 1 << 30 and then capped. For example, size=5000 reads
    // entries 1 to 1000, and a missing or unreadable size reads none.
    for (int i = 1; i <= std::min(count.value_or(0), kLongestArray); ++i) {
        const std::string name = std::to_string(i) + "\\" + key::kRecentPath;
        // A missing entry is skipped, so the list closes up and can be shorter than the stored
        // size.
        if (std::optional<std::string> path = file.Text(key::kRecent, name))
            paths.push_back(std::move(*path));
    }
    return paths;
}

std::string BoolText(bool value) {
    return value ? "true" : "false";
}

void Set(IniFile& file, const Key& where, const std::string& value) {
    file.Set(where.section, where.name, value);
}

// Writes the same eight keys that ReadFont requires, so a font written here reads back whole when
// its values lie in ReadFont's ranges.
void WriteFont(IniFile& file, const platform::LogFont& font) {
    Set(file, key::kFace, FaceNameUtf8(font));
    Set(file, key::kHeight, std::to_string(font.lfHeight));
    Set(file, key::kWeight, std::to_string(font.lfWeight));
    Set(file, key::kItalic, BoolText(font.lfItalic != 0));
    Set(file, key::kUnderline, BoolText(font.lfUnderline != 0));
    Set(file, key::kStrikeOut, BoolText(font.lfStrikeOut != 0));
    Set(file, key::kCharSet, std::to_string(font.lfCharSet));
    Set(file, key::kPitchAndFamily, std::to_string(font.lfPitchAndFamily));
}

void WritePlacement(IniFile& file, const WindowPlacement& placement) {
    Set(file, key::kX, std::to_string(placement.x));
    Set(file, key::kY, std::to_string(placement.y));
    Set(file, key::kWidth, std::to_string(placement.width));
    Set(file, key::kHeightOfWindow, std::to_string(placement.height));
    Set(file, key::kMaximized, BoolText(placement.maximized));
}

void WriteToggle(IniFile& file, const Key& where, const std::optional<bool>& value) {
    // An unset toggle writes no key, so it reads back as unset instead of as false.
    if (value) Set(file, where, BoolText(*value));
}

void WriteRecentFiles(IniFile& file, const std::vector<std::string>& paths) {
    // Numbering starts at 1 to match ReadRecentFiles. The size is written even for an empty list.
    for (size_t i = 0; i < paths.size(); ++i)
        file.Set(key::kRecent, std::to_string(i + 1) + "\\" + key::kRecentPath, paths[i]);
    file.Set(key::kRecent, "size", std::to_string(paths.size()));
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    platform::CFile file;
    if (!file.Open(path, platform::CFile::modeRead)) return std::nullopt;
    std::string text;
    char buffer[4096];
    // Settings are small; a huge file is not ours.
    while (text.size() < (1u << 20)) {
        const size_t read = file.Read(buffer, sizeof buffer);
        // A read of zero bytes ends the file.
        if (read == 0) break;
        text.append(buffer, read);
    }
    return text;
}

}  // namespace

// Each part falls back on its own (nothing, empty or an empty list), so one damaged value costs
// only its own setting, or the whole font or placement it belongs to.
StoredSettings ParseSettings(const std::string& text) {
    const IniFile file = IniFile::Parse(text);
    StoredSettings stored;
    stored.font = ReadFont(file);
    stored.placement = ReadPlacement(file);
    stored.view.whitespace = ReadBool(file, key::kWhitespace);
    stored.view.lineBreaks = ReadBool(file, key::kLineBreaks);
    stored.view.lineNumbers = ReadBool(file, key::kLineNumbers);
    stored.view.ruler = ReadBool(file, key::kRuler);
    stored.view.wrap = ReadBool(file, key::kWrap);
    stored.view.machineCode = ReadBool(file, key::kMachineCode);
    // A missing folder becomes empty, and SerializeSettings writes no key for an empty folder, so
    // the two agree.
    stored.lastFolder = ReadText(file, key::kLastFolder).value_or(std::string());
    stored.recentFiles = ReadRecentFiles(file);
    stored.trialSetups = ReadTrialSetups(file);
    return stored;
}

std::string SerializeSettings(const StoredSettings& stored) {
    IniFile file;
    if (stored.font) WriteFont(file, *stored.font);
    if (stored.placement) WritePlacement(file, *stored.placement);
    WriteToggle(file, key::kWhitespace, stored.view.whitespace);
    WriteToggle(file, key::kLineBreaks, stored.view.lineBreaks);
    WriteToggle(file, key::kLineNumbers, stored.view.lineNumbers);
    WriteToggle(file, key::kRuler, stored.view.ruler);
    WriteToggle(file, key::kWrap, stored.view.wrap);
    WriteToggle(file, key::kMachineCode, stored.view.machineCode);
    if (!stored.lastFolder.empty()) Set(file, key::kLastFolder, stored.lastFolder);
    WriteRecentFiles(file, stored.recentFiles);
    WriteTrialSetups(file, stored.trialSetups);
    return file.Serialize();
}

StoredSettings LoadSettings(const std::string& file) {
    // An empty path or an unreadable file gives default settings, not an error.
    if (file.empty()) return {};
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) return {};
    return ParseSettings(*text);
}

bool SaveSettings(const std::string& file, const StoredSettings& stored) {
    namespace fs = std::filesystem;
    if (file.empty()) return false;
    const fs::path path = platform::PathFromUtf8(file);
    std::error_code error;
    // A folder at the settings path could never be opened as a file, so the save is refused at
    // once.
    if (fs::is_directory(path, error)) return false;
    // The parent folder, such as a user configuration folder, may not exist yet. The error is not
    // checked here, since Open then fails and the save reports false.
    fs::create_directories(path.parent_path(), error);
    const std::string text = SerializeSettings(stored);
    try {
        platform::CAtomicFile out;
        if (!out.Open(file, platform::CFile::modeWrite)) return false;
        out.Write(text.data(), text.size());
        out.Commit();
        return true;
    } catch (const platform::CFileException&) {
        return false;
    }
}

}  // namespace app
