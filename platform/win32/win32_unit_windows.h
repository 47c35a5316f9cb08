// Unit windows on Win32: a frame as a plain child window inside the host's parent window, an
// editor host filling it for each view.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/unit_windows.h"
#include "platform/win32/windows_api.h"

namespace platform {

class Win32EditorHost;

// The first installed fixed-pitch face that has Chinese characters, at height -12; the
// system's fixed font when none is installed.
LogFont FixedPitchCjkFont();

// NativeParent is the HWND that holds the unit (null: a top-level window). A frame's handle is
// its HWND. When the parent destroys the frame's window, the frame is told, so the unit goes
// down with its window as a child window does.
class Win32UnitWindows : public UnitWindowSystem {
public:
    Win32UnitWindows();
    ~Win32UnitWindows() override;

    FrameHandle CreateFrameWindow(CFrameWnd* frame, NativeParent parent, const Rect& rect,
                                  unsigned style) override;
    WindowServices* CreateViewWindow(FrameHandle frame, CWnd* client) override;
    void ShowFrameWindow(FrameHandle frame, bool visible) override;
    void DestroyFrameWindow(FrameHandle frame, bool alreadyGone) override;
    bool HasFontFamily(const std::string& faceName) const override;
    LogFont DefaultGuiFont() const override;

    static HWND Window(FrameHandle frame) { return static_cast<HWND>(frame); }
    // The view windows of a frame, first created first; empty for an unknown frame.
    std::vector<Win32EditorHost*> ViewHosts(FrameHandle frame) const;

private:
    struct Frame {
        CFrameWnd* owner = nullptr;
        std::vector<std::unique_ptr<Win32EditorHost>> views;
    };
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void FrameDestroyed(HWND hwnd);
    void LayOutViews(HWND hwnd);

    std::map<HWND, Frame> m_frames;
};

}  // namespace platform
