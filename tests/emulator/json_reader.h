// Test helper: a small JSON reader, enough to read the trial-run report back and check that it
// is well-formed (strings with escapes, numbers, true/false/null, arrays, objects).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace emulator_test {

// A parsed value. Only the member that matches type is filled; the others keep their defaults.
// Fields live in a std::map, so they iterate sorted by name rather than in source order.
struct Json {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;

    // A missing name, or a lookup on a value that is not an object, returns one shared static
    // Null. Chains such as report["fault"]["kind"] therefore never throw and simply read defaults.
    const Json& operator[](const std::string& name) const {
        static const Json missing;
        const auto it = fields.find(name);
        return it == fields.end() ? missing : it->second;
    }
    bool Has(const std::string& name) const { return fields.count(name) != 0; }
    // Numbers are held as double, which holds every integer up to 2^53 exactly. So 32-bit values
    // such as 0xFFFFFFFF come back unchanged; any fraction is truncated.
    uint64_t Unsigned() const { return static_cast<uint64_t>(number); }
};

// A recursive-descent reader. m_at is the single cursor that every routine advances, and a routine
// that returns false leaves it wherever it stopped.
class JsonReader {
public:
    // False when the text is not exactly one JSON value (surrounding white space allowed).
    static bool Parse(std::string_view text, Json* value) {
        JsonReader reader(text);
        if (!reader.Value(value)) return false;
        reader.Space();
        // The value must be followed by nothing but white space: for "1 2", the cursor stops at
        // the 2 and Parse returns false.
        return reader.m_at == text.size();
    }

private:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    void Space() {
        while (m_at < m_text.size() &&
               std::string_view(" \t\r\n").find(m_text[m_at]) != std::string_view::npos) {
            ++m_at;
        }
    }
    // Take skips white space before matching, so callers need not call Space first.
    bool Take(char c) {
        Space();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // Word neither skips white space nor checks what follows the word: "truex" matches "true" and
    // leaves "x" for the caller to reject.
    bool Word(std::string_view word) {
        if (m_text.substr(m_at, word.size()) != word) return false;
        m_at += word.size();
        return true;
    }
    // Reads a quoted string, appending to out. It returns false on a raw control character below
    // 0x20, an unknown escape, or text that ends before the closing quote.
    bool String(std::string* out) {
        if (!Take('"')) return false;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (m_at >= m_text.size()) return false;
            const char e = m_text[m_at++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    *out += e;
                    break;
                case 'n':
                    *out += '\n';
                    break;
                case 'r':
                    *out += '\r';
                    break;
                case 't':
                    *out += '\t';
                    break;
                case 'b':
                    *out += '\b';
                    break;
                case 'f':
                    *out += '\f';
                    break;
                case 'u': {
                    if (m_at + 4 > m_text.size()) return false;
                    const unsigned unit =
                        std::stoul(std::string(m_text.substr(m_at, 4)), nullptr, 16);
                    m_at += 4;
                    if (unit >= 0x80) return false;  // the report escapes only control characters
                    *out += static_cast<char>(unit);
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }
    // Dispatches on the first non-space character: brace, bracket, quote, a literal word, or else
    // a number.
    bool Value(Json* value) {
        Space();
        if (m_at >= m_text.size()) return false;
        const char c = m_text[m_at];
        if (c == '{') return Object(value);
        if (c == '[') return Array(value);
        if (c == '"') {
            value->type = Json::Type::String;
            return String(&value->text);
        }
        if (Word("true") || Word("false")) {
            value->type = Json::Type::Bool;
            // Word has moved the cursor past the word, so its last two characters tell the
            // literals apart: "true" ends in "ue", "false" in "se".
            value->boolean = m_text[m_at - 1] == 'e' && m_text[m_at - 2] == 'u';
            return true;
        }
        // null leaves type at its default, Null.
        if (Word("null")) return true;
        size_t used = 0;
        // At most 40 characters are copied for stod. The leading '-' or digit test keeps stod from
        // accepting forms JSON forbids, such as "+1", "inf" or leading white space.
        const std::string rest(m_text.substr(m_at, 40));
        if (rest.empty() || !(rest[0] == '-' || (rest[0] >= '0' && rest[0] <= '9'))) return false;
        value->number = std::stod(rest, &used);
        value->type = Json::Type::Number;
        m_at += used;
        return true;
    }
    bool Array(Json* value) {
        value->type = Json::Type::Array;
        // Consumes the '[' that Value has already seen. "[]" returns at once. A trailing comma, as
        // in "[1,]", fails because Value then meets ']'.
        Take('[');
        if (Take(']')) return true;
        do {
            value->items.emplace_back();
            if (!Value(&value->items.back())) return false;
        } while (Take(','));
        return Take(']');
    }
    bool Object(Json* value) {
        value->type = Json::Type::Object;
        Take('{');
        if (Take('}')) return true;
        do {
            std::string name;
            Space();
            if (!String(&name) || !Take(':')) return false;
            if (value->fields.count(name)) return false;  // names are unique in the report
            // fields[name] inserts a Null entry and fills it in place, so on failure a half-read
            // field stays in the map.
            if (!Value(&value->fields[name])) return false;
        } while (Take(','));
        return Take('}');
    }

    std::string_view m_text;
    // Offset of the next unread character in m_text.
    size_t m_at = 0;
};

}  // namespace emulator_test
