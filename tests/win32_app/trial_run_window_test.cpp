// The 试运行 window of the Win32 shell: F5 opens it over the main window from the dialog
// template, its controls follow the shared logic, 运行 answers in the report box (the
// emulator's report, or the clear word that this build has none), and closing ends it.
#include "app/emulator/trial_run.h"
#include "app/win32/resources/command_ids.h"
#include "app/win32/resources/dialog_ids.h"
#include "app/win32/win32_dialogs.h"
#include "tests/win32_app/main_window_fixture.h"

// These need the types windows.h defines.
#include <commctrl.h>

namespace win32apptest {
namespace {

std::wstring ControlText(HWND dialog, int id) {
    std::wstring text(8192, L'\0');
    text.resize(GetDlgItemTextW(dialog, id, text.data(), static_cast<int>(text.size())));
    return text;
}

void Choose(HWND dialog, int id, int index) {
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void Press(HWND dialog, int id) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    PumpMessages();
}

// A key as the message loop gets it, the modeless dialogs' handling first. F10 comes as a
// system key, as Windows sends it.
void PressDialogKey(const app::Win32MainWindow& window, HWND target, int virtualKey) {
    MSG message{};
    message.hwnd = target;
    message.message = virtualKey == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN;
    message.wParam = static_cast<WPARAM>(virtualKey);
    message.lParam = 1;
    app::ProcessMessage(window, message, &app::Win32Dialogs::PreTranslateMessage);
    PumpMessages();
}

using TrialRunWindowTest = MainWindowTest;

// F11 steps and F10 steps over from any control of the window.
TEST_F(TrialRunWindowTest, F11AndF10StepFromAnyControl) {
    Editor().SetText("nop\r\nnop\r\nnop\r\nret\r\n");
    PressKey(VK_F5);
    HWND dialog = window->TrialRunWindow();
    ASSERT_NE(dialog, nullptr);
    const struct {
        int key;
        int control;
        int line;  // the next instruction's line after the key
    } cases[] = {{VK_F11, IDC_TRIAL_COUNT, 2}, {VK_F10, IDC_TRIAL_REPORT, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SetDlgItemTextW(dialog, IDC_TRIAL_REPORT, L"");
        PressDialogKey(*window, GetDlgItem(dialog, c.control), c.key);
        if (emulator::EmulatorAvailable()) {
            EXPECT_EQ(window->Logic().Trial().ExecutionLine(), c.line);
        } else {  // the step was asked for: the window says why nothing ran
            EXPECT_EQ(ControlText(dialog, IDC_TRIAL_REPORT),
                      app::WideFromUtf8(emulator::UnavailableMessage()));
        }
    }
}

TEST_F(TrialRunWindowTest, F5OpensTheWindowAndRunAnswersInTheReport) {
    Editor().SetText(
        "push ebp\r\nmov ebp, esp\r\nmov eax, [ebp+8]\r\nadd eax, [ebp+12]\r\npop ebp\r\n"
        "ret 4\r\n");
    PressKey(VK_F5);
    HWND dialog = window->TrialRunWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), window->Handle());  // stays above the main window
    wchar_t caption[32] = {};
    GetWindowTextW(dialog, caption, 32);
    EXPECT_EQ(std::wstring(caption), L"试运行");
    // Every control of the template is there, with the choices filled in.
    for (int id :
         {IDC_TRIAL_COUNT, IDC_TRIAL_FUNCTION, IDC_TRIAL_SUBROUTINE, IDC_TRIAL_RUN, IDC_TRIAL_STEP,
          IDC_TRIAL_STEP_OVER, IDC_TRIAL_RUN_TO_CURSOR, IDC_TRIAL_RUN_TO_END, IDC_TRIAL_RESET,
          IDCANCEL, IDC_TRIAL_REGISTERS, IDC_TRIAL_STACK, IDC_TRIAL_REPORT, IDC_TRIAL_TYPE_1 + 7,
          IDC_TRIAL_VALUE_1 + 7}) {
        EXPECT_NE(GetDlgItem(dialog, id), nullptr) << id;
    }
    EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_TRIAL_COUNT, CB_GETCOUNT, 0, 0), 9);
    EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_TRIAL_TYPE_1, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_TRIAL_FUNCTION), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_TRIAL_RESET)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_TRIAL_VALUE_1)));

    Choose(dialog, IDC_TRIAL_COUNT, 2);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_TRIAL_VALUE_1 + 1)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_TRIAL_VALUE_1 + 2)));
    SetDlgItemTextW(dialog, IDC_TRIAL_VALUE_1, L"2");
    SetDlgItemTextW(dialog, IDC_TRIAL_VALUE_1 + 1, L"40");
    Press(dialog, IDC_TRIAL_RUN);
    const std::wstring report = ControlText(dialog, IDC_TRIAL_REPORT);
    if (emulator::EmulatorAvailable()) {
        EXPECT_NE(report.find(L"ret 8"), std::wstring::npos);
        EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_TRIAL_REGISTERS, LVM_GETITEMCOUNT, 0, 0),
                  static_cast<LRESULT>(emulator::kRegisterNames.size() + emulator::kFlags.size()));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_TRIAL_RESET)));
    } else {
        EXPECT_EQ(report, app::WideFromUtf8(emulator::UnavailableMessage()));
    }

    // Closed with its close box, and opened again with the arguments it had.
    SendMessageW(dialog, WM_CLOSE, 0, 0);
    PumpMessages();
    EXPECT_EQ(window->TrialRunWindow(), nullptr);
    EXPECT_FALSE(window->Logic().Trial().Attached());
    SendMessageW(window->Handle(), WM_COMMAND, IDM_TRIAL_RUN, 0);
    PumpMessages();
    dialog = window->TrialRunWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_TRIAL_COUNT, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(ControlText(dialog, IDC_TRIAL_VALUE_1 + 1), L"40");
}

}  // namespace
}  // namespace win32apptest
