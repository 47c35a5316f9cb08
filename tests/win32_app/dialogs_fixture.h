// Acting in the shell's dialogs as a user would: finding the dialog that is open, reading and
// setting its controls, pressing its buttons, and answering modal dialogs from a script.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/win32/win32_dialog_text.h"
#include "platform/win32/windows_api.h"

namespace dialogstest {

inline std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The dialog the user is working in: this thread's visible dialog window that is enabled
// (a modal dialog disables the one below it).
inline HWND TopDialog() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM out) -> BOOL {
            if (ClassOf(window) == L"#32770" && IsWindowVisible(window) &&
                IsWindowEnabled(window)) {
                *reinterpret_cast<HWND*>(out) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

inline std::string Text(HWND dialog, int id) {
    return app::dlg::ControlUtf8(dialog, id);
}
inline std::string Caption(HWND window) {
    return app::dlg::Utf8FromWide(app::dlg::WindowTextOf(window));
}
inline void TypeInto(HWND dialog, int id, const std::string& utf8) {
    app::dlg::SetControlUtf8(dialog, id, utf8);
}
inline bool IsChecked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}
inline void SetChecked(HWND dialog, int id, bool checked) {
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}
inline bool IsEnabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// Presses a button as a click does: only an enabled one reacts.
inline void Press(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    ASSERT_NE(button, nullptr) << "no control " << id;
    ASSERT_TRUE(IsWindowEnabled(button)) << "control " << id << " is disabled";
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The texts of every static control in a window (what a message box says).
inline std::vector<std::string> StaticTexts(HWND window) {
    std::vector<std::string> texts;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM out) -> BOOL {
            if (ClassOf(child) == L"Static") {
                const std::wstring text = app::dlg::WindowTextOf(child);
                if (!text.empty())
                    reinterpret_cast<std::vector<std::string>*>(out)->push_back(
                        app::dlg::Utf8FromWide(text));
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// Answers the modal dialogs that code under test opens. Each step runs, on a timer inside
// the dialog's own message loop, with the dialog the user is working in; a step that leaves
// it open is followed by the next step on the same dialog. A dialog left open once the steps
// are used up is cancelled after a while and counted as unexpected, so a test cannot hang.
class ModalScript {
public:
    using Step = std::function<void(HWND dialog)>;

    ModalScript& Then(Step step) {
        m_steps.push_back(std::move(step));
        return *this;
    }

    // Runs `open`, which returns once its dialogs are closed.
    void Run(const std::function<void()>& open) {
        Current() = this;
        const UINT_PTR timer = SetTimer(nullptr, 0, 40, Tick);
        open();
        KillTimer(nullptr, timer);
        Current() = nullptr;
    }

    int StepsLeft() const { return static_cast<int>(m_steps.size()); }
    int Unexpected() const { return m_unexpected; }
    // Captions of the dialogs the steps ran in, in order.
    const std::vector<std::string>& Seen() const { return m_seen; }

private:
    static ModalScript*& Current() {
        static ModalScript* current = nullptr;
        return current;
    }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        ModalScript* script = Current();
        if (script == nullptr) return;
        HWND dialog = TopDialog();
        if (dialog == nullptr) return;
        if (script->m_steps.empty()) {
            if (++script->m_idleTicks < 50) return;
            ++script->m_unexpected;
            script->m_idleTicks = 0;
            // A Yes/No message box has no Cancel.
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            if (IsWindow(dialog)) SendMessageW(dialog, WM_COMMAND, IDNO, 0);
            return;
        }
        Step step = std::move(script->m_steps.front());
        script->m_steps.pop_front();
        script->m_seen.push_back(Caption(dialog));
        step(dialog);
    }

    std::deque<Step> m_steps;
    std::vector<std::string> m_seen;
    int m_idleTicks = 0;
    int m_unexpected = 0;
};

}  // namespace dialogstest
