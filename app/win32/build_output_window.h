// The output window of a failed build: the assembler's messages in red in a read-only box,
// each line that names a line of the document clickable; modeless, closed with OK.
#pragma once

#include <functional>
#include <vector>

#include "app/nasm/build_messages.h"
#include "app/win32/build_window_base.h"

namespace app {

class BuildOutputWindow final : public BuildWindowBase {
public:
    BuildOutputWindow(HWND owner, const nasm::BuildOutput& output,
                      std::function<void(int line)> goToLine);
    ~BuildOutputWindow() override;

    HWND TextBox() const { return m_text; }
    HWND OkButton() const { return m_ok; }
    // The document line (1-based) that a click on text line `index` goes to, 0 for none.
    int TargetOfLine(int index) const;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDpiChanged() override;
    static LRESULT CALLBACK TextProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR id, DWORD_PTR data);
    // The target under a point of the text box's client area.
    int TargetAt(LPARAM point) const;
    void Layout();

    HWND m_text = nullptr;
    HWND m_ok = nullptr;
    HFONT m_textFont = nullptr;
    std::vector<int> m_targets;
    std::function<void(int)> m_goToLine;
};

}  // namespace app
