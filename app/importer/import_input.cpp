// Reads statements or hex bytes character by character, keeping the line and column of each.
#include "app/importer/import_input.h"

#include <optional>

namespace importer {
namespace {

// Peek returns this at the end of the text. It lies above every code point, so no decoded
// character compares equal to it.
constexpr char32_t kEnd = 0xFFFFFFFF;

// A reader over UTF-8 text that knows the line and column of the character it stands on.
class Cursor {
public:
    // The cursor keeps only a view, so the text must outlive it. Line and column both start at 1.
    explicit Cursor(std::string_view text) : m_text(text) {}

    char32_t Peek() const { return Decode(m_pos, nullptr); }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    int Line() const { return m_line; }
    int Column() const { return m_column; }

    void Advance() {
        if (AtEnd()) return;
        size_t length = 0;
        char32_t c = Decode(m_pos, &length);
        m_pos += length;
        if (c == '\n' || (c == '\r' && Peek() != '\n')) {
            ++m_line;
            m_column = 1;
        } else if (c != '\r') {
            ++m_column;
        }
    }

    // Compares bytes, so `word` must be UTF-8 like the text.
    bool StartsWith(std::string_view word) const { return m_text.substr(m_pos).starts_with(word); }
    void Skip(std::string_view word) {
        // Advancing by whole characters until the byte length of `word` is passed keeps line and
        // column right for multi-byte words such as the keyword.
        size_t end = m_pos + word.size();
        while (m_pos < end) Advance();
    }

private:
    // The code point at `pos` (a byte that does not start valid UTF-8 stands for itself).
    char32_t Decode(size_t pos, size_t* length) const {
        if (pos >= m_text.size()) {
            if (length) *length = 0;
            return kEnd;
        }
        auto byte = [&](size_t i) { return static_cast<unsigned char>(m_text[i]); };
        unsigned char b = byte(pos);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // These are the payload bits of the lead byte. For a 3-byte lead such as 0xE7 that is
        // 0x07, and each continuation byte then adds six bits.
        char32_t c = extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // ASCII, an invalid lead, or a sequence cut off by the end of the text is one byte
        // standing for itself, so the cursor always moves on.
        if (extra <= 0 || pos + static_cast<size_t>(extra) >= m_text.size()) {
            if (length) *length = 1;
            return b;
        }
        for (int i = 1; i <= extra; ++i) {
            unsigned char t = byte(pos + i);
            if ((t & 0xC0) != 0x80) {
                if (length) *length = 1;
                return b;
            }
            c = (c << 6) | (t & 0x3F);
        }
        if (length) *length = extra + 1;
        return c;
    }

    std::string_view m_text;
    size_t m_pos = 0;
    int m_line = 1;
    int m_column = 1;
};

bool IsBlank(char32_t c) {
    // Besides ASCII whitespace, the ideographic space U+3000, the byte order mark U+FEFF and the
    // no-break space U+00A0 count as blanks.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0x3000 || c == 0xFEFF ||
           c == 0xA0;
}
bool IsLineEnd(char32_t c) {
    return c == '\r' || c == '\n';
}
bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
int HexValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}
// Full-width forms are accepted beside ASCII: U+FF08/U+FF09 as parentheses, U+FF5B/U+FF5D as
// braces, and U+FF0C or U+3001 as a comma.
bool IsOpenParen(char32_t c) {
    return c == '(' || c == 0xFF08;
}
bool IsCloseParen(char32_t c) {
    return c == ')' || c == 0xFF09;
}
bool IsOpenBrace(char32_t c) {
    return c == '{' || c == 0xFF5B;
}
bool IsCloseBrace(char32_t c) {
    return c == '}' || c == 0xFF5D;
}
bool IsComma(char32_t c) {
    return c == ',' || c == 0xFF0C || c == 0x3001;
}

constexpr std::string_view kKeyword = "置入代码";

// Encodes one code point as UTF-8 for messages. kEnd never reaches it, because Shown handles kEnd
// first.
std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// "“x”" for a message, or "文本结尾" at the end.
std::string Shown(char32_t c) {
    if (c == kEnd) return "文本结尾";
    if (IsLineEnd(c)) return "行尾";
    return "“" + Utf8(c) + "”";
}

class Reader {
public:
    explicit Reader(std::string_view text) : m_cursor(text) {}

    ImportInput Read() {
        SkipBlanksAndComments();
        // After leading blanks and comment lines, the keyword or an opening brace selects
        // statements; anything else is read as hex.
        bool statements = m_cursor.StartsWith(kKeyword) || IsOpenBrace(m_cursor.Peek());
        bool done = statements ? ReadStatements() : ReadHex();
        // A read that succeeds with no bytes still fails at the cursor's position, for example
        // "置入代码({})" or text that is only blanks.
        if (done && m_result.bytes.empty()) {
            Fail(m_cursor.Line(), m_cursor.Column(), "没有可导入的字节");
            done = false;
        }
        m_result.ok = done;
        // On a fault the partial bytes and starts are dropped, so callers see either the whole
        // input or only the fault.
        if (!done) {
            m_result.bytes.clear();
            m_result.starts.clear();
        }
        return std::move(m_result);
    }

private:
    bool Fail(int line, int column, std::string message) {
        m_result.fault = InputFault{line, column, std::move(message)};
        return false;
    }
    bool FailHere(std::string message) {
        return Fail(m_cursor.Line(), m_cursor.Column(), std::move(message));
    }

    void SkipBlanks() {
        while (IsBlank(m_cursor.Peek())) m_cursor.Advance();
    }
    // Blank lines and the `'` comment lines the build writes after a statement.
    void SkipBlanksAndComments() {
        for (;;) {
            SkipBlanks();
            // A `'` line is skipped to its line end. The loop then skips that line break and looks
            // for another comment line.
            if (m_cursor.Peek() != '\'') return;
            while (!m_cursor.AtEnd() && !IsLineEnd(m_cursor.Peek())) m_cursor.Advance();
        }
    }

    bool ReadStatements() {
        while (!m_cursor.AtEnd()) {
            if (!ReadStatement()) return false;
            SkipBlanksAndComments();
        }
        return true;
    }

    bool ReadStatement() {
        // The keyword and its parentheses are optional. A bare brace body is read the same way,
        // but no closing parenthesis is expected after it.
        bool keyword = m_cursor.StartsWith(kKeyword);
        bool paren = false;
        if (keyword) {
            m_cursor.Skip(kKeyword);
            SkipBlanks();
            if (!IsOpenParen(m_cursor.Peek()))
                return FailHere("“置入代码”后应为“(”，却是" + Shown(m_cursor.Peek()));
            m_cursor.Advance();
            paren = true;
            SkipBlanks();
        }
        if (!IsOpenBrace(m_cursor.Peek())) {
            if (!keyword) return FailHere("这里不是置入代码语句：" + Shown(m_cursor.Peek()));
            return FailHere("应为“{”，却是" + Shown(m_cursor.Peek()));
        }
        int braceLine = m_cursor.Line(), braceColumn = m_cursor.Column();
        m_cursor.Advance();
        // The start is recorded before the numbers are read, so an empty body still adds a start,
        // equal to the next statement's start.
        m_result.starts.push_back(m_result.bytes.size());
        if (!ReadNumbers(braceLine, braceColumn)) return false;
        if (paren) {
            SkipBlanks();
            if (!IsCloseParen(m_cursor.Peek()))
                return FailHere("应为“)”，却是" + Shown(m_cursor.Peek()));
            m_cursor.Advance();
        }
        return true;
    }

    // The list after "{", through its "}".
    bool ReadNumbers(int braceLine, int braceColumn) {
        SkipBlanks();
        if (IsCloseBrace(m_cursor.Peek())) {
            m_cursor.Advance();
            return true;
        }
        for (;;) {
            SkipBlanks();
            if (!ReadNumber(braceLine, braceColumn)) return false;
            SkipBlanks();
            char32_t c = m_cursor.Peek();
            if (IsCloseBrace(c)) {
                m_cursor.Advance();
                return true;
            }
            // Some characters cannot follow a number inside the list: end of text, another opening
            // brace, a closing parenthesis, or the first character of the keyword. Any of them
            // means this brace was never closed, so the fault points at the brace rather than
            // here.
            if (c == kEnd || IsOpenBrace(c) || IsCloseParen(c) || c == 0x7F6E /* 置 */)
                return Fail(braceLine, braceColumn, "“{”没有配对的“}”");
            if (!IsComma(c)) return FailHere("数字后应为“,”或“}”，却是" + Shown(c));
            m_cursor.Advance();
        }
    }

    bool ReadNumber(int braceLine, int braceColumn) {
        char32_t c = m_cursor.Peek();
        if (c == '-' || c == 0xFF0D) return FailHere("不能是负数");
        // This is the same unclosed-brace case, met where a number is expected, for example after
        // a trailing comma.
        if (c == kEnd || IsOpenBrace(c) || IsCloseParen(c))
            return Fail(braceLine, braceColumn, "“{”没有配对的“}”");
        if (!IsDigit(c)) return FailHere("应为 0 到 255 的数字，却是" + Shown(c));
        int line = m_cursor.Line(), column = m_cursor.Column();
        std::string digits;
        while (IsDigit(m_cursor.Peek())) {
            digits += static_cast<char>(m_cursor.Peek());
            m_cursor.Advance();
        }
        // Leading zeros are dropped before the range check, so "0255" is 255 and "000" is 0. More
        // than three significant digits fails before stoi runs, so a long run never reaches stoi.
        size_t first = digits.find_first_not_of('0');
        std::string significant = first == std::string::npos ? "0" : digits.substr(first);
        if (significant.size() > 3 || std::stoi(significant) > 255)
            return Fail(line, column, "数字 " + digits + " 超过 255");
        m_result.bytes.push_back(static_cast<uint8_t>(std::stoi(significant)));
        return true;
    }

    // Hex bytes: blanks, commas and semicolons separate; `0x`/`\x` prefixes and an `h` suffix
    // mark one byte each; a bare run of digits is read two at a time.
    bool ReadHex() {
        // Hex input is one run starting at offset 0.
        m_result.starts.push_back(0);
        // Separators may repeat or lead before a token. Reaching the end of the text after
        // separators ends the run successfully.
        for (;;) {
            while (IsBlank(m_cursor.Peek()) || IsComma(m_cursor.Peek()) || m_cursor.Peek() == ';')
                m_cursor.Advance();
            if (m_cursor.AtEnd()) return true;
            if (!ReadHexToken()) return false;
        }
    }

    bool ReadHexToken() {
        int line = m_cursor.Line(), column = m_cursor.Column();
        bool prefixed = false;
        // Each of the three prefixes is two bytes long, so skipping the length of "0x" passes any
        // of them.
        if (m_cursor.StartsWith("0x") || m_cursor.StartsWith("0X") || m_cursor.StartsWith("\\x")) {
            m_cursor.Skip("0x");
            prefixed = true;
        }
        if (m_cursor.Peek() == '-') return FailHere("不能是负数");
        std::string digits;
        while (HexValue(m_cursor.Peek()) >= 0) {
            digits += static_cast<char>(m_cursor.Peek());
            m_cursor.Advance();
        }
        // An `h` suffix only ends an unprefixed token. After a prefix the `h` is left as the next
        // character and fails the separator check.
        bool suffixed = !prefixed && (m_cursor.Peek() == 'h' || m_cursor.Peek() == 'H');
        if (suffixed) m_cursor.Advance();
        char32_t next = m_cursor.Peek();
        // A following `\x` counts as a separator, so `\x55\x8B` reads as two tokens.
        bool separated = next == kEnd || IsBlank(next) || IsComma(next) || next == ';' ||
                         m_cursor.StartsWith("\\x");
        // No hex digit and no prefix means the text is neither form. For example, "hello" fails at
        // its first letter.
        if (digits.empty() && !prefixed)
            return Fail(line, column, "这里既不是置入代码语句，也不是十六进制字节：" + Shown(next));
        if (digits.empty() || !separated) return FailHere("十六进制字节中不应有" + Shown(next));
        // A marked token is one byte whatever its length. A bare run is split into pairs, so
        // "558BEC" gives 0x55, 0x8B, 0xEC.
        if (prefixed || suffixed) return PushValue(digits, line, column);
        if (digits.size() % 2 != 0)
            return Fail(line, column, "十六进制数字 " + digits + " 的位数是奇数，无法分成字节");
        for (size_t i = 0; i < digits.size(); i += 2)
            m_result.bytes.push_back(
                static_cast<uint8_t>(HexValue(digits[i]) * 16 + HexValue(digits[i + 1])));
        return true;
    }

    bool PushValue(const std::string& digits, int line, int column) {
        size_t first = digits.find_first_not_of('0');
        std::string significant = first == std::string::npos ? "0" : digits.substr(first);
        // After leading zeros are dropped, more than two digits exceeds 0xFF. So "0x100" fails
        // while "0x00FF" reads as 255.
        if (significant.size() > 2) return Fail(line, column, "十六进制数 " + digits + " 超过 FF");
        int value = 0;
        for (char d : significant) value = value * 16 + HexValue(d);
        m_result.bytes.push_back(static_cast<uint8_t>(value));
        return true;
    }

    Cursor m_cursor;
    ImportInput m_result;
};

}  // namespace

std::string InputFault::Describe() const {
    return "第 " + std::to_string(line) + " 行第 " + std::to_string(column) + " 列：" + message;
}

ImportInput ReadImportInput(std::string_view utf8) {
    return Reader(utf8).Read();
}

bool LooksImportable(std::string_view utf8) {
    return ReadImportInput(utf8).ok;
}

}  // namespace importer
