// Test helpers for the build's Win32 windows: an owner window, a recording window, the
// queue pumped, window texts and the clipboard read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wide_path_win32.h"
#include "platform/win32/windows_api.h"

namespace build_windows_test {

// Handles every waiting message until the queue stays quiet for a moment, at most for half a
// second (a caret's blink or a running progress bar never lets it be quiet).
inline void PumpUntilIdle(DWORD quietMilliseconds = 30) {
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < 500) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, quietMilliseconds, QS_ALLINPUT) ==
            WAIT_TIMEOUT) {
            return;
        }
    }
}

inline std::string TextOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return platform::Utf8FromWide(text);
}

inline std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return "<clipboard not opened>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = platform::Utf8FromWide(static_cast<const wchar_t*>(GlobalLock(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

inline void ClearClipboard() {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

// A shown top-level window that stands for the main window.
class OwnerWindow {
public:
    OwnerWindow() {
        m_hwnd = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                 640, 480, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        PumpUntilIdle();
    }
    ~OwnerWindow() { DestroyWindow(m_hwnd); }
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
    HWND Handle() const { return m_hwnd; }

private:
    HWND m_hwnd = nullptr;
};

// A hidden window that writes down the number of every message it is sent or posted from
// WM_APP upwards and of keyboard and mouse input.
class RecordingWindow {
public:
    RecordingWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &RecordingWindow::Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"BuildTestRecorder";
        RegisterClassW(&windowClass);
        m_hwnd = CreateWindowExW(0, L"BuildTestRecorder", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~RecordingWindow() { DestroyWindow(m_hwnd); }
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND Handle() const { return m_hwnd; }
    const std::vector<UINT>& Seen() const { return m_seen; }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        const bool input = (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
                           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
        if (self != nullptr && (message >= WM_APP || input)) self->m_seen.push_back(message);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    HWND m_hwnd = nullptr;
    std::vector<UINT> m_seen;
};

}  // namespace build_windows_test
