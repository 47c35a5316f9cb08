// Unit windows for tests: each frame is a set of headless windows of the frame's size.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/headless_clipboard.h"
#include "platform/headless/headless_window.h"
#include "platform/unit_windows.h"

namespace platform {

// Frames and views get HeadlessWindows of the frame's client size, sharing one in-memory
// clipboard; a drag started in a view ends at once without a drop. Fonts: the headless
// surface draws every face with the same fixed metrics; the installed families are a fixed
// list ("Monospace", "Headless Mono", "Headless Sans") so tests know which faces exist.
class HeadlessUnitWindows : public UnitWindowSystem {
public:
    HeadlessUnitWindows();
    ~HeadlessUnitWindows() override;

    FrameHandle CreateFrameWindow(CFrameWnd* frame, NativeParent parent, const Rect& rect,
                                  unsigned style) override;
    WindowServices* CreateViewWindow(FrameHandle frame, CWnd* client) override;
    void ShowFrameWindow(FrameHandle frame, bool visible) override;
    void DestroyFrameWindow(FrameHandle frame, bool alreadyGone) override;
    bool HasFontFamily(const std::string& faceName) const override;
    LogFont DefaultGuiFont() const override;

    // The first view window of a frame; null when the frame has none.
    HeadlessWindow* ViewWindow(FrameHandle frame) const;
    bool IsVisible(FrameHandle frame) const;
    // The clipboard every view window shares.
    HeadlessClipboard& Clipboard() { return m_clipboard; }
    // Number of frame windows alive.
    int FrameCount() const { return static_cast<int>(m_frames.size()); }

private:
    struct Frame {
        CFrameWnd* owner = nullptr;
        Rect rect;
        bool visible = false;
        std::vector<std::pair<CWnd*, std::unique_ptr<HeadlessWindow>>> views;
    };
    std::map<FrameHandle, std::unique_ptr<Frame>> m_frames;
    HeadlessClipboard m_clipboard;
};

}  // namespace platform
