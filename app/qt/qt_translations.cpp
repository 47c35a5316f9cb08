// Qt's own texts in Chinese: Qt's catalogue is loaded for every locale.
#include "app/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace app {

QStringList QtTranslationFolders() {
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
}

bool InstallQtTranslations(QCoreApplication& application) {
    // The folders are tried in order, and the first one whose catalogue both loads and installs
    // ends the search.
    for (const QString& folder : QtTranslationFolders()) {
        // Each translator is parented to the application, so the installed one lives as long as it
        // does; a failed one is deleted here so failures leave nothing behind.
        auto* translator = new QTranslator(&application);
        if (translator->load(QString::fromLatin1(kQtCatalogue), folder) &&
            QCoreApplication::installTranslator(translator)) {
            return true;
        }
        delete translator;
    }
    return false;
}

}  // namespace app
