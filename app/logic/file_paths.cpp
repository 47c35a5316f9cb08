// File names as the application logic handles them, over std::filesystem.
#include "app/logic/file_paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/utf8_path.h"

namespace app {
namespace {

namespace fs = std::filesystem;

fs::path Path(const std::string& text) {
    return platform::PathFromUtf8(text);
}

std::string Text(const fs::path& path) {
    return platform::Utf8FromPath(path);
}

// If the path cannot be made absolute, it is kept as given and only normalised.
fs::path Absolute(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(Path(path), error);
    if (error) absolute = Path(path);
    absolute = absolute.lexically_normal();
    // "a/b/" names the folder b: keep its name, not an empty last part.
    if (!absolute.has_filename() && absolute.has_parent_path() &&
        absolute != absolute.root_path()) {
        absolute = absolute.parent_path();
    }
    return absolute;
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
    // An empty path stays empty rather than turning into the working folder.
    if (path.empty()) return path;
    return Text(Absolute(path));
}

std::string FolderOf(const std::string& path) {
    return Text(Absolute(path).parent_path());
}

std::string FileNameOf(const std::string& path) {
    // The path is not normalised here, so "a/b/" gives an empty name.
    return Text(Path(path).filename());
}

std::string BaseNameOf(const std::string& path) {
    const std::string name = FileNameOf(path);
    const size_t dot = name.rfind('.');
    // The last dot counts: "a.tar.gz" gives "a.tar", ".inc" gives "".
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return Text(Path(folder) / Path(name));
}

std::string NativeSeparators(const std::string& path) {
#ifdef _WIN32
    std::string native = path;
    std::replace(native.begin(), native.end(), '/', '\\');
    return native;
#else
    return path;
#endif
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    // The error_code forms do not throw: an error, like an empty path, gives false.
    return !path.empty() && fs::is_directory(Path(path), error);
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_regular_file(Path(path), error);
}

bool PathExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::exists(Path(path), error);
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // equivalent fails when either file is missing, such as a save target not yet made. The
    // absolute spellings are then compared instead.
    const bool same = fs::equivalent(Path(a), Path(b), error);
    if (!error) return same;
    return SamePathSpelling(AbsolutePath(a), AbsolutePath(b));
}

bool SamePathSpelling(const std::string& a, const std::string& b) {
#ifdef _WIN32
    // Compared byte by byte with std::tolower on Windows, so the lengths must match and case is
    // ignored. Elsewhere the bytes must be identical.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
#else
    return a == b;
#endif
}

}  // namespace app
