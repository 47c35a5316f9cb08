// The 最近打开的文件 list: absolute paths, most recent first, at most kCapacity.
#include "app/recent_files.h"

#include <QDir>
#include <QFileInfo>

namespace app {
namespace {

QString Normalised(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// File names differ by case only where the file system says so.
Qt::CaseSensitivity FileNameCase() {
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

}  // namespace

RecentFiles::RecentFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        if (m_paths.size() == kCapacity) break;
        if (path.trimmed().isEmpty() || IndexOf(path) >= 0) continue;
        m_paths.append(Normalised(path));
    }
}

qsizetype RecentFiles::IndexOf(const QString& path) const {
    const QString wanted = Normalised(path);
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        if (m_paths[i].compare(wanted, FileNameCase()) == 0) return i;
    }
    return -1;
}

void RecentFiles::Add(const QString& path) {
    if (path.trimmed().isEmpty()) return;
    Remove(path);
    m_paths.prepend(Normalised(path));
    while (m_paths.size() > kCapacity) m_paths.removeLast();
}

void RecentFiles::Remove(const QString& path) {
    const qsizetype index = IndexOf(path);
    if (index >= 0) m_paths.removeAt(index);
}

}  // namespace app
