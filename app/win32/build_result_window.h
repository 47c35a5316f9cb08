// The result window: the generated statement in a read-only box for copying, with a hint, a
// button that copies everything and OK; modal over the main window.
#pragma once

#include <functional>
#include <string>

#include "app/win32/build_window_base.h"
#include "platform/font.h"

namespace app {

class BuildResultWindow final : public BuildWindowBase {
public:
    // The box's own menu and keys.
    enum Command : int { kCopySelection = 0x101, kSelectAll = 0x102 };

    // `statement` is code-page bytes with CR LF lines; the box uses a fixed-pitch font as high
    // as `editorFont`, so comment lines keep the columns of the source.
    BuildResultWindow(HWND owner, const std::string& statement,
                      const platform::LogFont& editorFont);
    ~BuildResultWindow() override;

    // Shows the window and returns once it is closed; `shown` runs first, inside the loop
    // (tests read and drive the window there).
    void RunModal(const std::function<void(BuildResultWindow&)>& shown);

    HWND TextBox() const { return m_text; }
    HWND Hint() const { return m_hint; }
    HWND CopyButton() const { return m_copy; }
    HWND OkButton() const { return m_ok; }

    // Puts the whole text (statement and comment lines) on the clipboard.
    void CopyAll();
    // What the box's context menu and keys do.
    void RunCommand(int command);

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    static LRESULT CALLBACK TextProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR id, DWORD_PTR data);
    void ShowContextMenu(LPARAM screenPoint);
    void Layout();
    void Close();

    HWND m_owner;
    HWND m_text = nullptr;
    HWND m_hint = nullptr;
    HWND m_copy = nullptr;
    HWND m_ok = nullptr;
    HFONT m_textFont = nullptr;
    bool m_done = false;
};

// A fixed-pitch font as high as `font`: the font itself when it is fixed-pitch, else the
// system's fixed-pitch face at its height.
HFONT MakeFixedPitchFont(const platform::LogFont& font);

}  // namespace app
