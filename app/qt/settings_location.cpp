// Where the Qt shell keeps the settings file.
#include "app/qt/settings_location.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace app {

SettingsPlaces ThisPlatformSettingsPlaces() {
    SettingsPlaces places;
    places.programFolder = QCoreApplication::applicationDirPath().toStdString();
#ifdef Q_OS_WIN
    places.userFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    // On Windows a settings file in the program's folder is preferred; choosing between the two
    // places is left to ChooseSettingsFile.
    places.preferProgramFolder = true;
#else
    // Elsewhere the user folder is the generic configuration location plus "/pellicor", and
    // preferProgramFolder keeps its default.
    places.userFolder = (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/pellicor"))
                            .toStdString();
#endif
    return places;
}

QString SettingsFilePath() {
    return QString::fromStdString(ChooseSettingsFile(ThisPlatformSettingsPlaces()));
}

}  // namespace app
