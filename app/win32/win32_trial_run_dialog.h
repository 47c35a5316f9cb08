// The modeless 试运行 window of the Win32 shell: the dialog template's controls as the shared
// trial-run logic's view. Owned by the main window, so it stays above it while stepping.
#pragma once

#include <vector>

#include "app/logic/trial_run_window.h"
#include "platform/win32/windows_api.h"

namespace app::dlg {

class TrialRunDialog final : public TrialRunView {
public:
    // Creates the window hidden over `owner` and attaches it to the controller.
    TrialRunDialog(HWND owner, TrialRunController& controller);
    // Detaches and destroys the window when it is still open.
    ~TrialRunDialog() override;
    TrialRunDialog(const TrialRunDialog&) = delete;
    TrialRunDialog& operator=(const TrialRunDialog&) = delete;

    // Null once the user closed it.
    HWND Window() const { return m_window; }
    // Shows and activates the window.
    void Raise();

    // ---- TrialRunView ----
    TrialSetup Setup() override;
    void ShowSetup(const TrialSetup& setup) override;
    void ShowArgumentErrors(const std::vector<std::string>& errors) override;
    void ShowReport(const std::string& text) override;
    void ShowRegisters(const std::vector<TrialValueRow>& rows) override;
    void ShowStack(const std::vector<TrialValueRow>& rows) override;
    void EnableButtons(const TrialButtons& buttons) override;

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void Initialise();
    bool OnCommand(int id, int notification);
    // Changed values drawn on a highlight; the complaints in red.
    INT_PTR OnNotify(NMHDR& header);
    INT_PTR OnStaticColour(HDC dc, HWND control);
    void FollowCount();
    void FillList(int id, const std::vector<TrialValueRow>& rows, std::vector<bool>& changed);
    void Close();

    TrialRunController& m_controller;
    HWND m_window = nullptr;
    HACCEL m_stepKeys = nullptr;  // F11 单步, F10 单步跳过
    std::vector<bool> m_registersChanged;
    std::vector<bool> m_stackChanged;
};

}  // namespace app::dlg
