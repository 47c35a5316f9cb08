// The shared logic's dialog requests in the forms the system dialogs take, and back.
#include "app/win32/win32_dialog_forms.h"

#include <climits>
#include <vector>

#include "app/win32/win32_dialog_text.h"
#include "platform/code_page.h"

namespace app::dlg {
namespace {

// Splits on ";;" and drops empty pieces: "A(*.a);;;;B(*)" gives "A(*.a)" and "B(*)"; empty text
// gives no entries.
std::vector<std::string> Entries(const std::string& filters) {
    std::vector<std::string> entries;
    size_t start = 0;
    while (start <= filters.size()) {
        const size_t end = filters.find(";;", start);
        const std::string entry =
            filters.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!entry.empty()) entries.push_back(entry);
        if (end == std::string::npos) break;
        // Skips both characters of the separator.
        start = end + 2;
    }
    return entries;
}

// "*" matches only names without a dot on Windows; the user means every file.
std::string WindowsPattern(const std::string& pattern) {
    return pattern == "*" ? std::string("*.*") : pattern;
}

// The blank-separated patterns in an entry's last parentheses, joined by ';'.
std::string PatternsOf(const std::string& entry) {
    const size_t open = entry.rfind('(');
    const size_t close = entry.rfind(')');
    // Uses the last pair of parentheses; when either is missing or they are reversed, as in
    // "a)b(", the entry matches every file.
    if (open == std::string::npos || close == std::string::npos || close < open) return "*.*";
    const std::string inside = entry.substr(open + 1, close - open - 1);
    std::string joined;
    size_t at = 0;
    while (at < inside.size()) {
        // Blanks and semicolons both separate patterns, so "(*.asm *.inc)" becomes "*.asm;*.inc";
        // repeated separators give empty pieces, which are skipped.
        const size_t blank = inside.find_first_of(" ;", at);
        const std::string pattern =
            inside.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
        if (!pattern.empty()) joined += (joined.empty() ? "" : ";") + WindowsPattern(pattern);
        if (blank == std::string::npos) break;
        at = blank + 1;
    }
    return joined.empty() ? std::string("*.*") : joined;
}

// The entry as Windows users read it: its patterns in parentheses, ';'-separated.
std::string DisplayOf(const std::string& entry, const std::string& patterns) {
    const size_t open = entry.rfind('(');
    // Without a ')' after the last '(' the entry is shown unchanged; otherwise any text after the
    // parentheses is dropped.
    if (open == std::string::npos || entry.find(')', open) == std::string::npos) return entry;
    return entry.substr(0, open) + "(" + patterns + ")";
}

int DigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    // Full-width digits U+FF10 to U+FF19 give 0 to 9.
    if (c >= L'\xFF10' && c <= L'\xFF19') return c - L'\xFF10';
    return -1;
}

bool IsBlank(wchar_t c) {
    // U+3000 is the ideographic space.
    return c == L' ' || c == L'\t' || c == L'\x3000';
}

}  // namespace

std::wstring FilterList(const std::string& filters) {
    std::wstring list;
    for (const std::string& entry : Entries(filters)) {
        const std::string patterns = PatternsOf(entry);
        // Each entry adds its display text and its patterns, each followed by a null written into
        // the string.
        list += WideFromUtf8(DisplayOf(entry, patterns));
        list += L'\0';
        list += WideFromUtf8(patterns);
        list += L'\0';
    }
    // No entries leaves a single match-everything pair; the length 8 is given because a literal
    // with embedded nulls would stop at the first one.
    if (list.empty()) list = std::wstring(L"*.*\0*.*\0", 8);
    // The extra null after the last pair ends the list.
    list += L'\0';
    return list;
}

std::string FilterEntry(const std::string& filters, unsigned index) {
    const std::vector<std::string> entries = Entries(filters);
    if (entries.empty()) return std::string();
    // With two entries, index 2 gives the second; 0 or 3 gives the first.
    if (index == 0 || index > entries.size()) return entries.front();
    return entries[index - 1];
}

StartName SplitStartName(const std::string& initial, bool isFolder) {
    // A folder request offers no file name.
    if (isFolder) return {initial, std::string()};
    const size_t slash = initial.find_last_of("/\\");
    // A bare name has an empty folder.
    if (slash == std::string::npos) return {std::string(), initial};
    // "C:\name" keeps the root's separator: "C:" alone is the drive's current folder.
    const bool root = slash == 0 || (slash == 2 && initial[1] == ':');
    // "C:\src\a.asm" gives "C:\src" and "a.asm"; "C:\a.asm" gives "C:\" and "a.asm"; "/a" gives
    // "/" and "a".
    return {initial.substr(0, root ? slash + 1 : slash), initial.substr(slash + 1)};
}

UINT MessageBoxStyle(const MessageRequest& request) {
    // The button flag and the icon flag are ORed; the None icon adds nothing.
    UINT style = 0;
    switch (request.buttons) {
        case MessageButtons::YesNo:
            style |= MB_YESNO;
            break;
        case MessageButtons::YesNoCancel:
            style |= MB_YESNOCANCEL;
            break;
        case MessageButtons::Ok:
            style |= MB_OK;
            break;
    }
    switch (request.icon) {
        case MessageIcon::Information:
            style |= MB_ICONINFORMATION;
            break;
        case MessageIcon::Warning:
            style |= MB_ICONWARNING;
            break;
        case MessageIcon::Error:
            style |= MB_ICONERROR;
            break;
        case MessageIcon::Question:
            style |= MB_ICONQUESTION;
            break;
        case MessageIcon::None:
            break;
    }
    return style;
}

MessageAnswer AnswerOf(int result, MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNoCancel:
            if (result == IDYES) return MessageAnswer::Yes;
            if (result == IDNO) return MessageAnswer::No;
            // Any other result, such as IDCANCEL, counts as Cancel.
            return MessageAnswer::Cancel;
        case MessageButtons::YesNo:
            // Anything but Yes is No.
            return result == IDYES ? MessageAnswer::Yes : MessageAnswer::No;
        case MessageButtons::Ok:
            break;
    }
    return MessageAnswer::Ok;
}

std::optional<int> ParseInteger(const std::wstring& text) {
    size_t at = 0;
    size_t end = text.size();
    while (at < end && IsBlank(text[at])) ++at;
    while (end > at && IsBlank(text[end - 1])) --end;
    bool negative = false;
    if (at < end &&
        (text[at] == L'-' || text[at] == L'\xFF0D' || text[at] == L'+' || text[at] == L'\xFF0B')) {
        negative = text[at] == L'-' || text[at] == L'\xFF0D';
        ++at;
    }
    // Empty text, blanks only or a sign alone give nothing.
    if (at == end) return std::nullopt;
    long long value = 0;
    for (; at < end; ++at) {
        const int digit = DigitValue(text[at]);
        if (digit < 0) return std::nullopt;
        value = value * 10 + digit;
        // Stops as soon as the magnitude passes INT_MAX + 1, so the long long cannot overflow and
        // INT_MIN's magnitude, 2147483648, still gets through.
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // "-2147483648" gives INT_MIN; "2147483648" passes the loop but is rejected here.
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

platform::LogFont LogFontFromWin32(const LOGFONTW& font) {
    platform::LogFont out;
    out.lfHeight = font.lfHeight;
    out.lfWidth = font.lfWidth;
    out.lfEscapement = font.lfEscapement;
    out.lfOrientation = font.lfOrientation;
    out.lfWeight = font.lfWeight;
    out.lfItalic = font.lfItalic;
    out.lfUnderline = font.lfUnderline;
    out.lfStrikeOut = font.lfStrikeOut;
    out.lfCharSet = font.lfCharSet;
    out.lfOutPrecision = font.lfOutPrecision;
    out.lfClipPrecision = font.lfClipPrecision;
    out.lfQuality = font.lfQuality;
    out.lfPitchAndFamily = font.lfPitchAndFamily;
    // Whole characters only: a face cut inside a double-byte character names no font.
    std::u16string face;
    // Takes at most LF_FACESIZE UTF-16 units, stopping at the first null.
    for (size_t i = 0; i < LF_FACESIZE && font.lfFaceName[i] != L'\0'; ++i)
        face += static_cast<char16_t>(font.lfFaceName[i]);
    std::string bytes = platform::AnsiCodePage().FromUtf16(face);
    // Drops one UTF-16 unit at a time until the ANSI bytes leave at least one byte free in
    // lfFaceName.
    while (bytes.size() >= sizeof out.lfFaceName && !face.empty()) {
        face.pop_back();
        bytes = platform::AnsiCodePage().FromUtf16(face);
    }
    // Copies the bytes only, with no terminator of its own.
    bytes.copy(out.lfFaceName, bytes.size());
    return out;
}

}  // namespace app::dlg
