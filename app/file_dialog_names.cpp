// File names around the file dialogs: filter extensions and start folders.
#include "app/file_dialog_names.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace app {
namespace {

bool IsFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The patterns between the last pair of parentheses, or the whole filter when it has none.
QString PatternsOf(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open) return filter.trimmed();
    return filter.mid(open + 1, close - open - 1).trimmed();
}

}  // namespace

QString FirstFilter(const QString& filters) {
    return filters.section(QStringLiteral(";;"), 0, 0);
}

QString FilterSuffix(const QString& filter) {
    const QString first =
        PatternsOf(filter).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    // Only "*.ext" with a plain extension stands for one; wildcards inside it do not.
    static const QRegularExpression plain(QStringLiteral("^\\*\\.([^*?\\[\\]./\\\\]+)$"));
    const QRegularExpressionMatch match = plain.match(first);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString WithFilterSuffix(const QString& path, const QString& filter) {
    const QString suffix = FilterSuffix(filter);
    if (suffix.isEmpty() || path.isEmpty()) return path;
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || name.contains(QLatin1Char('.'))) return path;
    return path + QLatin1Char('.') + suffix;
}

QString DialogStartFolder(const QString& preferred, const QString& fallback) {
    if (IsFolder(preferred)) return QDir::cleanPath(QFileInfo(preferred).absoluteFilePath());
    if (IsFolder(fallback)) return QDir::cleanPath(QFileInfo(fallback).absoluteFilePath());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return IsFolder(documents) ? documents : QDir::homePath();
}

}  // namespace app
