// A top-level window of the build (output, result, progress) made in code: one window class
// whose procedure hands every message to the C++ object, and the helpers they share.
#pragma once

#include <string>

#include "platform/win32/windows_api.h"

namespace app {

class BuildWindowBase {
public:
    BuildWindowBase() = default;
    virtual ~BuildWindowBase();
    BuildWindowBase(const BuildWindowBase&) = delete;
    BuildWindowBase& operator=(const BuildWindowBase&) = delete;

    HWND Handle() const { return m_hwnd; }

protected:
    // Makes the window (hidden) with a client area of `clientWidth` x `clientHeight` pixels at
    // 96 DPI, scaled to the screen's, centred over `owner`. Its controls get a font that has
    // every character of `captions`.
    bool CreateTopLevel(HWND owner, const std::wstring& title, DWORD style, int clientWidth,
                        int clientHeight, const std::wstring& captions);
    // A child control of a system class with the window's message font.
    HWND AddControl(const wchar_t* className, const std::wstring& text, DWORD style, int id);
    // `pixels` at 96 DPI on this screen.
    int Scaled(int pixels) const;
    // Destroys the window if it still exists; the object stays usable for queries.
    void DestroyNow();

    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // After the window moved to a screen of another resolution: fonts of the window's own
    // making are made again (the controls' font and the layout are the base's).
    virtual void OnDpiChanged() {}

private:
    // The controls' font at the new resolution, the window on the system's suggested frame.
    void ApplyDpi(int dpi, const RECT& suggested);

    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hwnd = nullptr;
    HFONT m_messageFont = nullptr;
    int m_dpi = 96;
};

// The text of a window or control as UTF-8.
std::string WindowTextUtf8(HWND hwnd);
std::wstring WideFromUtf8Text(const std::string& utf8);

}  // namespace app
