// The progress box of a long build: "正在运行 nasm 编译……", a running bar and 取消; the main
// window is disabled while it is up, so Cancel is the one thing to press.
#pragma once

#include <functional>

#include "app/win32/build_window_base.h"

namespace app {

class BuildProgressBox final : public BuildWindowBase {
public:
    BuildProgressBox(HWND owner, std::function<void()> cancel);
    ~BuildProgressBox() override;

    HWND Label() const { return m_label; }
    HWND CancelButton() const { return m_cancel; }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Cancel();
    void Layout();

    HWND m_owner;
    bool m_ownerDisabled = false;
    HWND m_label = nullptr;
    HWND m_bar = nullptr;
    HWND m_cancel = nullptr;
    std::function<void()> m_onCancel;
};

}  // namespace app
