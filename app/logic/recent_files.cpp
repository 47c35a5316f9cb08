// The 最近打开的文件 list: absolute paths, most recent first, at most kCapacity.
#include "app/logic/recent_files.h"

#include "app/logic/file_paths.h"

namespace app {
namespace {

// A path that is empty or whitespace only never enters the list.
bool IsBlank(const std::string& path) {
    return path.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

// Repeats are found by IndexOf after making the path absolute, so "a.asm" and "./a.asm" count as
// one file.
RecentFiles::RecentFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (static_cast<int>(m_paths.size()) == kCapacity) break;
        if (IsBlank(path) || IndexOf(path) >= 0) continue;
        m_paths.push_back(AbsolutePath(path));
    }
}

int RecentFiles::IndexOf(const std::string& path) const {
    const std::string wanted = AbsolutePath(path);
    for (size_t i = 0; i < m_paths.size(); ++i) {
        if (SamePathSpelling(m_paths[i], wanted)) return static_cast<int>(i);
    }
    return -1;
}

// Removing first means a listed file moves to the front instead of appearing twice. The resize
// then drops the oldest path beyond kCapacity.
void RecentFiles::Add(const std::string& path) {
    if (IsBlank(path)) return;
    Remove(path);
    m_paths.insert(m_paths.begin(), AbsolutePath(path));
    if (static_cast<int>(m_paths.size()) > kCapacity) m_paths.resize(kCapacity);
}

void RecentFiles::Remove(const std::string& path) {
    const int index = IndexOf(path);
    if (index >= 0) m_paths.erase(m_paths.begin() + index);
}

}  // namespace app
