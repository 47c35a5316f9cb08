// Parsing of the assembler's "file:line: message" output.
#include "app/nasm/nasm_output.h"

#include <cctype>
#include <vector>

namespace nasm {
namespace {

// Only the two-byte CR LF pair separates lines here, so a lone LF stays inside a line.
constexpr std::string_view kCrLf = "\r\n";

// The loop runs while start <= size, so "a\r\nb" gives "a","b" and "a\r\n" gives "a","" (a
// trailing empty line). Empty text gives one empty line. The views point into text, so it must
// outlive them.
std::vector<std::string_view> SplitCrLfLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find(kCrLf, start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + kCrLf.size();
    }
    return lines;
}

// The decimal value at the start of a text after blanks, 0 when it holds no digit.
int LeadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // This check runs after every digit, so the value never exceeds 0x7FFFFFFF before the next
        // multiply and the long long cannot overflow. For example, " 12x" gives 12, and eleven
        // nines give 0.
        if (value > 0x7FFFFFFF) return 0;
    }
    return static_cast<int>(value);
}

// Empty text is false, so "a::b" yields no number. Blanks also fail here, unlike LeadingNumber, so
// " 7" between colons is not taken as a line number.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Only the text is lowered, so callers must pass an all-lower-case prefix.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// The first two colons of the whole output, as the build has always read them.
ErrorLocation FirstTwoColons(std::string_view output) {
    const size_t first = output.find(':');
    if (first == std::string_view::npos) return {};
    const size_t second = output.find(':', first + 1);
    if (second == std::string_view::npos) return {};
    // For example, "x:12: foo" gives first=1 and second=4, so the line is 12 and textStart is 5.
    // When non-digits lie between the colons, line becomes 0 but textStart still points past the
    // second colon.
    return ErrorLocation{LeadingNumber(output.substr(first + 1, second - first - 1)), second + 1};
}

}  // namespace

std::string CrLfFromBareLf(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // The i == 0 test lets a leading LF receive a CR without reading text[-1]. For example,
        // "a\nb\r\n" becomes "a\r\nb\r\n".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) result.push_back('\r');
        result.push_back(text[i]);
    }
    return result;
}

MessageLine ParseMessageLine(std::string_view line) {
    MessageLine parsed;
    const size_t first = line.find(':');
    // A line with no colon, or one starting with a colon, has no file prefix. The whole line
    // becomes the message and prefixEnd stays 0.
    if (first == std::string_view::npos || first == 0) {
        parsed.message = line;
        return parsed;
    }
    parsed.file = line.substr(0, first);
    parsed.prefixEnd = first + 1;
    const size_t second = line.find(':', first + 1);
    // "w.asm:7: error: x" gives number 7, prefixEnd 8 and message "error: x". "w.asm: fatal: y"
    // fails the digit test, so the prefix ends at the first colon and the message is "fatal: y".
    if (second != std::string_view::npos && AllDigits(line.substr(first + 1, second - first - 1))) {
        parsed.number = LeadingNumber(line.substr(first + 1, second - first - 1));
        parsed.prefixEnd = second + 1;
    }
    std::string_view rest = line.substr(parsed.prefixEnd);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    parsed.message = rest;
    return parsed;
}

bool IsErrorMessage(std::string_view message) {
    return StartsWithNoCase(message, "error:") || StartsWithNoCase(message, "fatal:") ||
           StartsWithNoCase(message, "panic:");
}

ErrorLocation FindErrorLocation(std::string_view output, std::string_view workFileName) {
    size_t lineStart = 0;
    for (std::string_view line : SplitCrLfLines(output)) {
        const MessageLine parsed = ParseMessageLine(line);
        if (IsErrorMessage(parsed.message)) {
            ErrorLocation location;
            // The file name must match workFileName byte for byte. Otherwise line stays 0, and the
            // caret does not move for errors in other files.
            if (parsed.file == workFileName) location.line = parsed.number;
            // Only lines that were parsed into a nonzero line number drop their prefix. The check
            // against lineStart == 0 limits this to the output's first line.
            if (lineStart == 0 && location.line > 0) location.textStart = parsed.prefixEnd;
            return location;
        }
        lineStart += line.size() + kCrLf.size();
    }
    // This is reached only when no line's message starts with error:, fatal: or panic:.
    return FirstTwoColons(output);
}

BuildOutput MakeBuildOutput(std::string_view output, std::string_view workFileName,
                            std::string_view documentName) {
    const ErrorLocation location = FindErrorLocation(output, workFileName);
    BuildOutput result;
    result.errorLine = location.line;
    if (location.line > 0) {
        result.text = "第" + std::to_string(location.line) + "行出错：\r\n";
        // The heading takes the first text line, so its target is pushed first. This keeps
        // lineTargets[k] matched to the k-th CR LF-separated line of text.
        result.lineTargets.push_back(location.line);
    }
    const std::vector<std::string_view> lines = SplitCrLfLines(output.substr(location.textStart));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) result.text += kCrLf;
        const MessageLine parsed = ParseMessageLine(lines[i]);
        if (i == 0 && location.textStart > 0) {
            // The first line lost its prefix to the heading; it still names the error line.
            result.text += lines[i];
            result.lineTargets.push_back(location.line);
        } else if (parsed.file == workFileName && parsed.prefixEnd > 0) {
            result.text += documentName;
            // Only the file name is swapped and the colon onward is kept. With documentName
            // "prog.asm", "work.asm:7: error: x" becomes "prog.asm:7: error: x" with target 7.
            result.text += lines[i].substr(parsed.file.size());
            result.lineTargets.push_back(parsed.number);
        } else {
            result.text += lines[i];
            result.lineTargets.push_back(0);
        }
    }
    return result;
}

std::string RenameWorkFile(std::string_view text, std::string_view workFileName,
                           std::string_view name) {
    std::string result;
    size_t start = 0;
    while (start < text.size()) {
        // Each piece keeps its LF, so both LF and CR LF endings pass through unchanged. A last
        // line without an LF runs to the end of the text.
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(start, end - start);
        // The strict size check guarantees that the index workFileName.size() is in range for the
        // colon test. A line that is exactly the name, with no colon, is left alone.
        if (line.size() > workFileName.size() &&
            line.substr(0, workFileName.size()) == workFileName &&
            line[workFileName.size()] == ':') {
            result += name;
            line.remove_prefix(workFileName.size());
        }
        result += line;
        start = end;
    }
    return result;
}

}  // namespace nasm
