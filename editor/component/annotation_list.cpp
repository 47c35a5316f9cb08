// Packing and unpacking the per-line annotation lists that cross the component's boundary.
#include "editor/component/annotation_list.h"

#include <charconv>

namespace {

std::string OneLine(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return out;
}

// Reads a decimal integer (with an optional minus) up to `stop`; false when there is none.
bool ReadNumber(const std::string& s, size_t& at, char stop, int& value) {
    // Parses only the span from `at` to the stop (or to the end). An empty span, a non-digit
    // before the stop, or a value beyond int fails and leaves `at` unchanged. For "12\t3\tx" from
    // 0 it gives 12 and moves `at` to 3, past the tab.
    const size_t end = s.find(stop, at);
    const size_t last = end == std::string::npos ? s.size() : end;
    const char* first = s.data() + at;
    const auto [ptr, ec] = std::from_chars(first, s.data() + last, value);
    if (ec != std::errc() || ptr != s.data() + last || last == at) return false;
    at = end == std::string::npos ? s.size() : end + 1;
    return true;
}

}  // namespace

std::string PackAnnotations(const std::vector<AnnotationEntry>& entries) {
    std::string packed;
    for (const AnnotationEntry& e : entries) {
        packed += std::to_string(e.line);
        packed += '\t';
        packed += std::to_string(e.kind);
        packed += '\t';
        packed += OneLine(e.text);
        packed += '\n';
    }
    return packed;
}

std::vector<AnnotationEntry> UnpackAnnotations(const std::string& packed) {
    std::vector<AnnotationEntry> entries;
    size_t start = 0;
    // A last record without its line feed is still read, and an empty record fails the first
    // number and is skipped.
    while (start < packed.size()) {
        size_t end = packed.find('\n', start);
        if (end == std::string::npos) end = packed.size();
        const std::string line = packed.substr(start, end - start);
        start = end + 1;
        AnnotationEntry entry;
        size_t at = 0;
        if (!ReadNumber(line, at, '\t', entry.line) || !ReadNumber(line, at, '\t', entry.kind))
            continue;
        // For "4\t1" the second number runs to the end, so `at` equals the size and the text is
        // empty.
        entry.text = at < line.size() ? line.substr(at) : std::string();
        entries.push_back(std::move(entry));
    }
    return entries;
}
