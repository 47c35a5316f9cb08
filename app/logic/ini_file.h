// An INI file in the dialect the Qt application's settings always used: sections, "key=value"
// lines, values quoted when they hold ',', ';' or '=' or edge blanks, C-style escapes, raw
// UTF-8, a leading '@' doubled, arrays as "N\key" entries with a "size".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

class IniFile {
public:
    // Reads any bytes: lines that make no sense are skipped, never an error.
    static IniFile Parse(std::string_view text);

    // A value that is one plain string; nothing when it is missing, a list (an unquoted ',' or
    // ';') or a typed value ("@Variant(...)" and the like).
    std::optional<std::string> Text(const std::string& section, const std::string& key) const;

    // Sets a string value; the section and key keep the order of their first setting.
    void Set(const std::string& section, const std::string& key, const std::string& value);

    // The file's text: one block per section, a blank line between blocks, "\n" line ends.
    std::string Serialize() const;

private:
    struct Entry {
        std::string key;
        std::optional<std::string> value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Section& SectionNamed(const std::string& name);

    std::vector<Section> m_sections;
};

// One value as the file writes it (escaped, quoted when needed) and back.
std::string EscapeIniValue(const std::string& value);
std::optional<std::string> UnescapeIniValue(std::string_view raw);

}  // namespace app
