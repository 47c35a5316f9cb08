// The 最近打开的文件 list: the last files opened or saved, most recent first.
#pragma once

#include <string>
#include <vector>

namespace app {

class RecentFiles {
public:
    static constexpr int kCapacity = 8;

    RecentFiles() = default;
    // Stored paths: empty entries and repeats are dropped, the rest kept in order up to the
    // capacity.
    explicit RecentFiles(const std::vector<std::string>& paths);

    // Puts the file first; a file already listed moves up, the oldest beyond the capacity goes.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& Paths() const { return m_paths; }

private:
    int IndexOf(const std::string& path) const;

    std::vector<std::string> m_paths;  // absolute, clean paths (UTF-8)
};

}  // namespace app
