// pellicor.exe: the NASM editor that turns assembly into inline-code statements, as a native
// Win32 program. With --inline or --binary it converts from the command line instead.
#include <memory>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/win32/win32_build_windows.h"
#include "app/win32/win32_dialogs.h"
#include "app/win32/win32_main_window.h"
#include "app/win32/win32_settings_location.h"
#include "app/win32/win32_text.h"
#include "app/win32/win32_unit_host.h"
#include "app/win32/win32_user_dialogs.h"
#include "platform/win32/windows_api.h"

// These need the types windows.h defines.
#include <commctrl.h>
#include <shellapi.h>

namespace {

// The Find, Replace and About windows of the dialogs' side, as the main window opens them.
class ProgramSearchDialogs final : public app::SearchDialogWindows {
public:
    void ShowFind(HWND owner, app::SearchWindows& search, const app::FindOptions& options,
                  const std::string& seed) override {
        m_dialogs.ShowFind(owner, search, options, seed);
    }
    void ShowReplace(HWND owner, app::SearchWindows& search, const app::FindOptions& options,
                     const std::string& seed, bool inSelection) override {
        m_dialogs.ShowReplace(owner, search, options, seed, inSelection);
    }
    void CloseReplace() override { m_dialogs.CloseReplace(); }
    void ShowAbout(HWND owner) override { m_dialogs.ShowAbout(owner); }

private:
    app::Win32Dialogs m_dialogs;
};

std::vector<std::string> Utf8Arguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int index = 0; index < count; ++index) arguments.push_back(app::Utf8FromWide(wide[index]));
    LocalFree(wide);
    return arguments;
}

// The file to open: the first argument that is not an option ("--" ends the options).
std::string FileArgument(const std::vector<std::string>& arguments) {
    bool filesOnly = false;
    for (size_t index = 1; index < arguments.size(); ++index) {
        if (!filesOnly && arguments[index] == "--") {
            filesOnly = true;
        } else if (filesOnly || arguments[index].rfind("-", 0) != 0) {
            return arguments[index];
        }
    }
    return {};
}

int RunWindow(const std::string& file, int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // Start-up order: the language record and the find options, then the main window.
    app::Win32AppGlobals globals;
    globals.language = std::make_unique<app::Win32LanguageRecord>();
    globals.settingsFile = app::Win32SettingsFilePath();
    app::Win32UserDialogs dialogs;
    ProgramSearchDialogs searchDialogs;
    app::Win32BuildWindows* buildWindows = nullptr;
    int result = 0;
    {
        app::Win32MainWindow window(
            globals, app::Win32WindowParts{dialogs, searchDialogs, [&buildWindows](HWND owner) {
                                               auto made =
                                                   std::make_unique<app::Win32BuildWindows>(owner);
                                               buildWindows = made.get();
                                               return made;
                                           }});
        window.SetQuitOnClose(true);
        window.Show(showCommand);
        if (!file.empty()) window.Logic().OpenPath(file);
        result = app::RunMessageLoop(window, [&window, &buildWindows](MSG& message) {
            if (app::Win32Dialogs::PreTranslateMessage(message)) return true;
            return window.IsOpen() && buildWindows != nullptr &&
                   buildWindows->PreTranslateMessage(message);
        });
    }
    globals.language.reset();  // after every unit that used it is gone
    return result;
}

}  // namespace

// Usage: pellicor.exe [FILE]                        opens FILE (optional) in the window
//        pellicor.exe --inline FILE.asm [--comments]
//        pellicor.exe --binary FILE.asm -o OUT.bin
//        pellicor.exe --listing FILE.asm   (and the other commands without a window)
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    if (FAILED(OleInitialize(nullptr))) return 1;  // the clipboard and drag-and-drop
    std::vector<std::string> arguments = Utf8Arguments();
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(arguments.size());
    int result = 0;
    if (cli::IsCommandLine(argc, argv.data())) {
        result = cli::RunCommandLine(argc, argv.data());
    } else {
        result = RunWindow(FileArgument(arguments), showCommand);
    }
    OleUninitialize();
    return result;
}
