// An INI file in the settings dialect the Qt application has always written.
#include "app/logic/ini_file.h"

#include <cstdint>

namespace app {
namespace {

// Strips blanks, tabs and carriage returns from both ends and gives an empty view when nothing
// else is left. Parse splits lines on '\n' only, so the '\r' of "\r\n" line ends goes here.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Writes one code point as one to three UTF-8 bytes, and its callers give values up to 0xFFFF. A
// lone surrogate half becomes U+FFFD. For example, 0x4E2D is at least 0x800, so it takes three
// bytes: 0xE4, 0xB8 and 0xAD.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;  // a lone half of a pair
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Gives -1 for any character that is not a hex digit, so callers test the result with ">= 0".
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Maps the character after a backslash to the control character it names.
char SimpleEscape(char c) {
    switch (c) {
        case 'a':
            return '\a';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'v':
            return '\v';
        default:
            return c;  // '"', '\\', '\'', '?', ';', ',' and anything else stand for themselves
    }
}

// "\x4e2d" and "\101": a UTF-16 code unit in hex or octal, as older files wrote non-ASCII.
size_t ReadNumericEscape(std::string_view raw, size_t at, std::string& out) {
    // Hex digits are read for as long as they last, and only the low 16 bits are kept, so
    // "\x12345" gives 0x2345.
    uint32_t value = 0;
    if (raw[at] == 'x') {
        ++at;
        while (at < raw.size() && HexDigit(raw[at]) >= 0) {
            value = ((value << 4) | static_cast<uint32_t>(HexDigit(raw[at]))) & 0xFFFF;
            ++at;
        }
    } else {
        // Octal takes at most three digits, so "\1018" reads 0101 (65, 'A') and leaves the '8' as
        // plain text. The returned index is the first character not consumed, and the caller
        // resumes there.
        for (int digits = 0; digits < 3 && at < raw.size() && raw[at] >= '0' && raw[at] <= '7';
             ++digits, ++at) {
            value = (value << 3) | static_cast<uint32_t>(raw[at] - '0');
        }
    }
    AppendUtf8(out, value);
    return at;
}

// The inverse of SimpleEscape for the characters written back with a backslash. The quote and the
// backslash are included so that a quoted value reads back unchanged; other characters give null.
const char* ControlEscape(char c) {
    switch (c) {
        case '\a':
            return "\\a";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        case '\v':
            return "\\v";
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        default:
            return nullptr;
    }
}

}  // namespace

// Output bytes of 0x80 and above are copied raw, so UTF-8 stays readable. For example, "a;b"
// becomes "\"a;b\"", and "@x" becomes "@@x", which UnescapeIniValue turns back into "@x".
std::string EscapeIniValue(const std::string& value) {
    std::string out;
    if (!value.empty() && value.front() == '@') out += '@';  // "@" starts a typed value
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ';' || c == ',' || c == '=') needsQuotes = true;
        // "\x1" followed by "a" would read back as "\x1a".
        if (escapeNextIfHex && HexDigit(c) >= 0) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
            continue;
        }
        escapeNextIfHex = false;
        if (const char* escape = ControlEscape(c)) {
            out += escape;
        } else if (byte == 0) {
            out += "\\0";
            escapeNextIfHex = true;
        } else if (byte < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
            escapeNextIfHex = true;
        } else {
            out += c;
        }
    }
    // Edge blanks force quotes because UnescapeIniValue trims unquoted values. Tabs never reach
    // this check, since they were already escaped as "\t".
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' ')))
        out = "\"" + out + "\"";
    return out;
}

// Quotes toggle a mode in which ',' and ';' are plain text. An escaped quote goes through
// SimpleEscape and does not toggle. A backslash as the last character is kept literally.
std::optional<std::string> UnescapeIniValue(std::string_view raw) {
    raw = Trimmed(raw);
    std::string out;
    bool quoted = false;
    bool wasQuoted = false;
    size_t i = 0;
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '"') {
            quoted = !quoted;
            wasQuoted = true;
            ++i;
        } else if (c == '\\' && i + 1 < raw.size()) {
            const char next = raw[i + 1];
            if (next == 'x' || (next >= '0' && next <= '7')) {
                i = ReadNumericEscape(raw, i + 1, out);
            } else {
                out += SimpleEscape(next);
                i += 2;
            }
        } else if ((c == ',' || c == ';') && !quoted) {
            return std::nullopt;  // a list, which no single text is
        } else {
            out += c;
            ++i;
        }
    }
    // Trimming happens only when no quote appeared at all, so "\" a \"" keeps its blanks.
    if (!wasQuoted) out = std::string(Trimmed(out));
    // "@@x" gives "@x", while a single leading '@' marks a typed value.
    if (out.empty() || out.front() != '@') return out;
    if (out.size() > 1 && out[1] == '@') return out.substr(1);
    return std::nullopt;  // "@Invalid()", "@Variant(...)": not a plain text
}

// Entries before any header go to "General". Because the loop runs while start is at most the
// size, a last line without '\n' is still read.
IniFile IniFile::Parse(std::string_view text) {
    IniFile file;
    Section* section = &file.SectionNamed("General");
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos) continue;
            // The pointer is taken afresh after each SectionNamed call, because adding a section
            // can move the vector's elements. A header without ']' is skipped and keeps the
            // previous section.
            section = &file.SectionNamed(std::string(line.substr(1, close - 1)));
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string key(Trimmed(line.substr(0, equals)));
        if (key.empty()) continue;
        // A list or typed value is stored as an empty optional, so Text reports nothing and
        // Serialize leaves that entry out.
        section->entries.push_back({key, UnescapeIniValue(line.substr(equals + 1))});
    }
    return file;
}

// Names match exactly, with case. A new section is added empty at the end, and Serialize skips
// empty sections, so a lookup alone writes nothing.
IniFile::Section& IniFile::SectionNamed(const std::string& name) {
    for (Section& section : m_sections) {
        if (section.name == name) return section;
    }
    m_sections.push_back({name, {}});
    return m_sections.back();
}

std::optional<std::string> IniFile::Text(const std::string& section, const std::string& key) const {
    for (const Section& candidate : m_sections) {
        if (candidate.name != section) continue;
        // A key given twice: the last one counts.
        for (auto entry = candidate.entries.rbegin(); entry != candidate.entries.rend(); ++entry) {
            if (entry->key == key) return entry->value;
        }
    }
    return std::nullopt;
}

// An existing key keeps its place, while a new key or section is appended.
void IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
    Section& target = SectionNamed(section);
    for (Entry& entry : target.entries) {
        if (entry.key == key) {
            entry.value = value;
            return;
        }
    }
    target.entries.push_back({key, value});
}

std::string IniFile::Serialize() const {
    std::string out;
    for (const Section& section : m_sections) {
        // A section whose entries are all empty optionals still gets its header.
        if (section.entries.empty()) continue;
        if (!out.empty()) out += '\n';
        out += "[" + section.name + "]\n";
        for (const Entry& entry : section.entries) {
            if (entry.value) out += entry.key + "=" + EscapeIniValue(*entry.value) + "\n";
        }
    }
    return out;
}

}  // namespace app
