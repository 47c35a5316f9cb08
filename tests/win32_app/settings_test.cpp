// The Win32 shell's remembered settings: where the file goes, and a closed window's place,
// wrap choice and recent files coming back in the next window.
#include "app/win32/win32_settings_location.h"
#include "tests/win32_app/main_window_fixture.h"

namespace win32apptest {
namespace {

// The running executable's folder; GetModuleFileNameW truncates a longer path at MAX_PATH.
std::filesystem::path ProgramFolder() {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return std::filesystem::path(program).parent_path();
}

TEST(SettingsPlaces, ProgramFolderFirstThenTheUsersApplicationData) {
    const app::SettingsPlaces places = app::Win32SettingsPlaces();
    EXPECT_TRUE(places.preferProgramFolder);
    EXPECT_EQ(platform::PathFromUtf8(places.programFolder), ProgramFolder());
    const std::filesystem::path user = platform::PathFromUtf8(places.userFolder);
    EXPECT_EQ(user.filename(), L"Pellicor");
    // The user folder must be somewhere other than the program folder.
    EXPECT_NE(user.parent_path(), ProgramFolder());
    // The test program's folder takes new files: the settings go beside it.
    EXPECT_EQ(platform::PathFromUtf8(app::Win32SettingsFilePath()),
              ProgramFolder() / L"pellicor.ini");
}

using Settings = MainWindowTest;

TEST_F(Settings, ClosedWindowsPlaceWrapAndRecentFilesComeBack) {
    const std::string settings = folder.FilePath("设置/pellicor.ini");
    OpenWindow(settings);
    const std::string file = folder.FilePath("最近.asm");
    WriteFile(file, "nop\r\n");
    ASSERT_TRUE(window->Logic().OpenPath(file));
    // Alt+Z turns word wrap on, as the next line confirms.
    PressKey('Z', {.alt = true});
    ASSERT_TRUE(window->Logic().WordWrap());
    SetWindowPos(window->Handle(), nullptr, 120, 90, 640, 480, SWP_NOZORDER);
    // Pumping lets the move and resize reach the window before closing records its place.
    PumpMessages();
    // The values the reopened window is checked against below, read as x, y, width and height.
    const app::WindowPlacement placed{120, 90, 640, 480, false};

    const HWND first = window->Handle();
    // Closing writes the settings file, which the next window reads back.
    SendMessageW(first, WM_CLOSE, 0, 0);
    PumpMessages();
    ASSERT_FALSE(IsWindow(first));
    EXPECT_FALSE(ReadFile(settings).empty()) << "written when the window closed";

    OpenWindow(settings);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window->Handle(), &placement);
    // The normal (restored) rectangle is compared, not whatever frame the window has right now.
    EXPECT_EQ(placement.rcNormalPosition.left, placed.x);
    EXPECT_EQ(placement.rcNormalPosition.top, placed.y);
    EXPECT_EQ(placement.rcNormalPosition.right - placement.rcNormalPosition.left, placed.width);
    EXPECT_EQ(placement.rcNormalPosition.bottom - placement.rcNormalPosition.top, placed.height);
    EXPECT_TRUE(window->Logic().WordWrap());
    EXPECT_FALSE(Editor().Flag(app::EditorFlag::WrapOff)) << "the new window wraps";
    // The 查看 menu shows the choice when it opens.
    SendMessageW(window->Handle(), WM_INITMENUPOPUP,
                 reinterpret_cast<WPARAM>(GetSubMenu(window->MenuBar(), 2)), 2);
    // The check mark is set when the menu is about to open, which is why WM_INITMENUPOPUP is sent
    // first for submenu 2.
    EXPECT_TRUE(GetMenuState(window->MenuBar(), static_cast<UINT>(app::Command::ToggleWordWrap),
                             MF_BYCOMMAND) &
                MF_CHECKED);
    // The one file opened before closing is the only recent file.
    ASSERT_EQ(GetMenuItemCount(window->RecentFilesMenu()), 1);
    EXPECT_EQ(window->Logic().RecentFilePaths(), std::vector<std::string>{file});
}

TEST_F(Settings, PlaceOffEveryMonitorIsNotRestored) {
    const std::string settings = folder.FilePath("pellicor.ini");
    OpenWindow(settings);
    // 30000 by 30000 puts the window far from any ordinary monitor, so that saved place should not
    // be restored.
    SetWindowPos(window->Handle(), nullptr, 30000, 30000, 640, 480, SWP_NOZORDER);
    PumpMessages();
    SendMessageW(window->Handle(), WM_CLOSE, 0, 0);
    PumpMessages();

    OpenWindow(settings);
    RECT frame{};
    GetWindowRect(window->Handle(), &frame);
    // The reopened window must lie on some monitor; MONITOR_DEFAULTTONULL returns null when the
    // rectangle touches none.
    EXPECT_LT(frame.left, 30000);
    EXPECT_NE(MonitorFromRect(&frame, MONITOR_DEFAULTTONULL), nullptr)
        << "the window stays where a user can reach it";
}

}  // namespace
}  // namespace win32apptest
