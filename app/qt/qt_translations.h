// Qt's own texts (standard buttons, text-box menus, file, font and print dialogs) in Chinese.
#pragma once

#include <QStringList>

class QCoreApplication;

namespace app {

// The catalogue every locale gets: the program's own texts are Chinese, so Qt's must be too.
inline constexpr char kQtCatalogue[] = "qtbase_zh_CN";

// Where Qt's translations are looked for: Qt's own translations folder, then a
// "translations" folder beside the program (where an installation without Qt's folder keeps
// them).
QStringList QtTranslationFolders();

// Loads Qt's Chinese catalogue into the application (the translator lives as long as the
// application). False when no folder holds it: Qt then speaks English, nothing else changes.
bool InstallQtTranslations(QCoreApplication& application);

}  // namespace app
