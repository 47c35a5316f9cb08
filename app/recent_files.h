// The 最近打开的文件 list: the last files opened or saved, most recent first.
#pragma once

#include <QStringList>

namespace app {

class RecentFiles {
public:
    static constexpr int kCapacity = 8;

    RecentFiles() = default;
    // Stored paths: empty entries and repeats are dropped, the rest kept in order up to the
    // capacity.
    explicit RecentFiles(const QStringList& paths);

    // Puts the file first; a file already listed moves up, the oldest beyond the capacity goes.
    void Add(const QString& path);
    void Remove(const QString& path);
    const QStringList& Paths() const { return m_paths; }

private:
    qsizetype IndexOf(const QString& path) const;

    QStringList m_paths;  // absolute, clean paths
};

}  // namespace app
