// pellicor: the NASM editor that turns assembly into inline-code statements. With --inline,
// --binary or another command's option it works from the command line instead of a window.
#include <QApplication>
#include <QTimer>

#include "app/qt/language_record.h"
#include "app/qt/main_window.h"
#include "app/cli/command_line.h"
#include "app/qt/qt_translations.h"
#include "app/qt/qt_user_dialogs.h"
#include "app/qt/settings_location.h"
#include "app/qt/start_options.h"
#include "platform/qt/qt_system_colours.h"

// Usage: pellicor [FILE]                       opens FILE (optional) in the window
//        pellicor --inline FILE.asm [--comments]
//        pellicor --binary FILE.asm -o OUT.bin
//        pellicor --listing FILE.asm           (and the other commands: --help lists them)
//        pellicor [FILE] --screenshot PNG      saves a picture of the window and quits
//        pellicor --help | -h | --version      prints and exits, without a display
int main(int argc, char** argv) {
    if (cli::IsCommandLine(argc, argv)) return cli::RunCommandLine(argc, argv);
    // Before Qt: --help must answer on a machine without a display, and an unknown option
    // must not be taken for a file name.
    if (const std::optional<int> exitCode = app::AnswerStartOptions(argc, argv)) return *exitCode;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellicor"));
    QApplication::setDesktopFileName(QStringLiteral("pellicor"));
    platform::LoadSystemColoursFromQt();
    app::InstallQtTranslations(application);

    QString file;
    QString screenshot;
    const QStringList arguments = QApplication::arguments();
    bool filesOnly = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!filesOnly && arguments[i] == QStringLiteral("--")) {
            filesOnly = true;
        } else if (!filesOnly && arguments[i] == QStringLiteral("--screenshot") &&
                   i + 1 < arguments.size()) {
            screenshot = arguments[++i];
        } else if (file.isEmpty()) {
            file = arguments[i];
        }
    }

    // Start-up order: the language record and the find options, then the main window.
    app::AppGlobals globals;
    globals.language = std::make_unique<app::LanguageRecord>();
    globals.settingsFile = app::SettingsFilePath();
    app::QtUserDialogs dialogs;
    int result = 0;
    {
        app::MainWindow window(globals, dialogs);
        window.show();
        if (!file.isEmpty()) {
            QTimer::singleShot(0, &window, [&window, file] { window.OpenPath(file); });
        }
        if (!screenshot.isEmpty()) {
            QTimer::singleShot(1000, &window, [&window, screenshot] {
                window.grab().save(screenshot);
                QApplication::quit();
            });
        }
        result = QApplication::exec();
    }
    globals.language.reset();  // after every unit that used it is gone
    return result;
}
