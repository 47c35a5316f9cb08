// Where the settings file lives.
#include "app/settings_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace app {
namespace {

// Whether a new file can be made in the folder: permission bits and ACLs aside, only trying
// tells (a folder under the system's program folder may refuse though it looks writable).
bool TakesNewFiles(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("settings-probe-XXXXXX")));
    return probe.open();
}

}  // namespace

QString ChooseSettingsFile(const SettingsPlaces& places) {
    const QString fileName = QString::fromLatin1(kSettingsFileName);
    if (places.preferProgramFolder && TakesNewFiles(places.programFolder))
        return QDir(places.programFolder).filePath(fileName);
    return QDir(places.userFolder).filePath(fileName);
}

SettingsPlaces ThisPlatformSettingsPlaces() {
    SettingsPlaces places;
    places.programFolder = QCoreApplication::applicationDirPath();
#ifdef Q_OS_WIN
    places.userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    places.preferProgramFolder = true;
#else
    places.userFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("/pellicor");
#endif
    return places;
}

QString SettingsFilePath() {
    return ChooseSettingsFile(ThisPlatformSettingsPlaces());
}

}  // namespace app
