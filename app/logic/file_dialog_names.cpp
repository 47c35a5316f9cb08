// File names around the file dialogs: filter extensions and start folders.
#include "app/logic/file_dialog_names.h"

#include "app/logic/file_paths.h"

namespace app {
namespace {

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The patterns between the last pair of parentheses, or the whole filter when it has none.
std::string PatternsOf(const std::string& filter) {
    const size_t open = filter.rfind('(');
    const size_t close = filter.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return Trimmed(filter);
    return Trimmed(filter.substr(open + 1, close - open - 1));
}

std::string FirstPattern(const std::string& patterns) {
    const size_t end = patterns.find(' ');
    return end == std::string::npos ? patterns : patterns.substr(0, end);
}

// Only "*.ext" with a plain extension stands for one; wildcards inside it do not.
bool IsPlainExtension(const std::string& extension) {
    if (extension.empty()) return false;
    return extension.find_first_of("*?[]./\\") == std::string::npos;
}

}  // namespace

std::string FirstFilter(const std::string& filters) {
    const size_t end = filters.find(";;");
    return end == std::string::npos ? filters : filters.substr(0, end);
}

std::string FilterSuffix(const std::string& filter) {
    const std::string first = FirstPattern(PatternsOf(filter));
    if (first.size() < 3 || first.compare(0, 2, "*.") != 0) return std::string();
    const std::string extension = first.substr(2);
    return IsPlainExtension(extension) ? extension : std::string();
}

std::string WithFilterSuffix(const std::string& path, const std::string& filter) {
    const std::string suffix = FilterSuffix(filter);
    if (suffix.empty() || path.empty()) return path;
    const std::string name = FileNameOf(path);
    if (name.empty() || name.find('.') != std::string::npos) return path;
    return path + "." + suffix;
}

std::string DialogStartFolder(const std::string& preferred, const std::string& fallback,
                              const std::string& lastResort) {
    if (IsFolder(preferred)) return AbsolutePath(preferred);
    if (IsFolder(fallback)) return AbsolutePath(fallback);
    return lastResort;
}

}  // namespace app
