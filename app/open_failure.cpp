// Why a file could not be opened, in words for the user.
#include "app/open_failure.h"

#include <QFileInfo>

namespace app {

QString OpenFailureReason(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("文件不存在。");
    if (info.isDir()) return QStringLiteral("这是一个文件夹，不是文件。");
    if (!info.isReadable()) return QStringLiteral("没有读取这个文件的权限。");
    if (info.size() > kLargestOpenableFile) return QStringLiteral("文件太大（不能超过 2 GB）。");
    return QStringLiteral("文件内容无法按 ANSI、UTF-8 或 UTF-16 解码。");
}

}  // namespace app
