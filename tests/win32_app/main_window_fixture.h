// The Win32 main window for tests: scripted dialogs, recorded build and search windows, a
// private folder, and input through the program's own message path.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/logic/editor_text.h"
#include "app/logic/scripted_dialogs.h"
#include "app/nasm/wait_loop.h"
#include "app/win32/win32_main_window.h"
#include "app/win32/win32_text.h"
#include "app/win32/win32_unit_host.h"
#include "platform/utf8_path.h"

namespace win32apptest {

// The build's windows as records; the build waits by blocking.
class RecordedBuildWindows final : public app::BuildWindows {
public:
    std::vector<nasm::BuildOutput> outputs;
    std::function<void(int line)> goToLine;
    std::vector<std::string> results;

    void ShowOutputWindow(const nasm::BuildOutput& output,
                          std::function<void(int line)> go) override {
        outputs.push_back(output);
        goToLine = std::move(go);
    }
    void ShowResultWindow(const std::string& statement, const platform::LogFont&) override {
        results.push_back(statement);
    }
    void BeginWait() override {}
    void EndWait() override {}
    void ShowProgress(std::function<void()>) override {}
    void HideProgress() override {}
    std::unique_ptr<nasm::WaitLoop> MakeWaitLoop() override { return nasm::MakeBlockingWaitLoop(); }
};

// What the main window asked of the Find, Replace and About windows.
class RecordedSearchDialogs final : public app::SearchDialogWindows {
public:
    std::vector<std::string> calls;
    HWND lastOwner = nullptr;

    void ShowFind(HWND owner, app::SearchWindows&, const app::FindOptions&,
                  const std::string& seed) override {
        lastOwner = owner;
        calls.push_back("find:" + seed);
    }
    void ShowReplace(HWND owner, app::SearchWindows&, const app::FindOptions&,
                     const std::string& seed, bool inSelection) override {
        lastOwner = owner;
        calls.push_back("replace:" + seed + (inSelection ? ":selection" : ":all"));
    }
    void CloseReplace() override { calls.push_back("close-replace"); }
    void ShowAbout(HWND owner) override {
        lastOwner = owner;
        calls.push_back("about");
    }
};

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        wchar_t base[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, base);
        m_path = std::filesystem::path(base) /
                 (L"pellicor-shell-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(s_next++));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // UTF-8.
    std::string FilePath(const std::string& name) const {
        return platform::Utf8FromPath(m_path / platform::PathFromUtf8(name));
    }

private:
    static inline int s_next = 0;
    std::filesystem::path m_path;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(platform::PathFromUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(platform::PathFromUtf8(path), std::ios::binary);
    out << bytes;
}

// Handles what is waiting in the thread's queue.
inline void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The modifier keys held while a key goes through the message path.
struct Modifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// The main window, shown, over scripted dialogs; nothing is remembered between runs.
struct MainWindowTest : ::testing::Test {
    TempFolder folder;
    app::ScriptedDialogs dialogs;
    RecordedSearchDialogs searchDialogs;
    RecordedBuildWindows* buildWindows = nullptr;  // owned by the window
    app::Win32AppGlobals globals;
    std::unique_ptr<app::Win32MainWindow> window;

    void SetUp() override {
        globals.language = std::make_unique<app::Win32LanguageRecord>();
        OpenWindow();
    }

    // A new window (as a restarted program) that reads and writes `settingsFile`.
    void OpenWindow(const std::string& settingsFile = std::string()) {
        window.reset();
        PumpMessages();
        globals.settingsFile = settingsFile;
        window = std::make_unique<app::Win32MainWindow>(
            globals, app::Win32WindowParts{dialogs, searchDialogs, [this](HWND) {
                                               auto made = std::make_unique<RecordedBuildWindows>();
                                               buildWindows = made.get();
                                               return made;
                                           }});
        window->Show(SW_SHOWNORMAL);
        PumpMessages();
    }

    void TearDown() override {
        window.reset();
        PumpMessages();
        globals.language.reset();
    }

    app::EditorProxy& Editor() { return window->Editor(); }
    app::EditorPos Caret() { return Editor().GetCaretPosition(false); }

    // A key pressed in the editor (or `target`) as the program's loop receives it (hot keys
    // first).
    void PressKey(int virtualKey, Modifiers held = {}, HWND target = nullptr) {
        BYTE saved[256] = {};
        GetKeyboardState(saved);
        BYTE state[256] = {};
        std::copy(std::begin(saved), std::end(saved), std::begin(state));
        state[VK_CONTROL] = held.ctrl ? 0x80 : 0;
        state[VK_SHIFT] = held.shift ? 0x80 : 0;
        state[VK_MENU] = held.alt ? 0x80 : 0;
        SetKeyboardState(state);
        MSG message{};
        message.hwnd = target != nullptr ? target : window->EditorView();
        message.message = held.alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        message.wParam = static_cast<WPARAM>(virtualKey);
        message.lParam = 1 | (held.alt ? (1 << 29) : 0);
        app::ProcessMessage(*window, message, {});
        SetKeyboardState(saved);
        PumpMessages();
    }

    // Characters typed into the editor (UTF-8), one WM_CHAR per UTF-16 unit.
    void Type(const std::string& text) {
        for (const wchar_t unit : app::WideFromUtf8(text)) {
            MSG message{};
            message.hwnd = window->EditorView();
            message.message = WM_CHAR;
            message.wParam = unit;
            message.lParam = 1;
            app::ProcessMessage(*window, message, {});
        }
        PumpMessages();
    }

    // The editor's whole text as UTF-8.
    std::string Text() { return app::Utf8FromEditorText(Editor().GetText()); }
};

}  // namespace win32apptest
