// The window a printer job shows while its pages go out: the document, the page being printed
// and a Cancel button; the editor's window waits under it.
#pragma once

#include <string>

#include "platform/win32/windows_api.h"

namespace platform {

class PrintProgressWindow {
public:
    static constexpr const wchar_t* kClassName = L"PellicorPrintProgress";
    enum : int { kPage = 201 };  // the page line; the button is IDCANCEL

    // Shows the window over `owner` (may be null), which is disabled until the window goes.
    PrintProgressWindow(HWND owner, const std::wstring& title);
    ~PrintProgressWindow();
    PrintProgressWindow(const PrintProgressWindow&) = delete;
    PrintProgressWindow& operator=(const PrintProgressWindow&) = delete;

    // Says which page is printed now and lets the window (and the rest of the thread's
    // windows) handle what waits for them, so Cancel can be pressed between pages.
    void ShowPage(unsigned page);
    bool Cancelled() const { return m_cancelled; }
    HWND Handle() const { return m_hwnd; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls(const std::wstring& title);

    HWND m_owner;
    HWND m_hwnd = nullptr;
    HFONT m_font = nullptr;
    bool m_cancelled = false;
};

}  // namespace platform
