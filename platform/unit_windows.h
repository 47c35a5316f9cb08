// The window system a component host registers: system windows for frames and views, and fonts.
#pragma once

#include <string>

#include "platform/font.h"
#include "platform/geometry.h"
#include "platform/window.h"

namespace platform {

class CFrameWnd;

// The host's native parent window (a QWidget* under Qt, anything a test host likes), opaque here.
using NativeParent = void*;
// A frame's system window as the window system knows it.
using FrameHandle = void*;

// Implemented by each host (Qt, headless) and registered before units are created. The
// component never sees a toolkit: it asks this interface for windows and fonts.
class UnitWindowSystem {
public:
    virtual ~UnitWindowSystem() = default;

    // A child window of `parent` at `rect` for `frame`; null when it cannot be made. When the
    // host later destroys it on its own, the window system calls frame->OnNativeWindowGone().
    virtual FrameHandle CreateFrameWindow(CFrameWnd* frame, NativeParent parent, const Rect& rect,
                                          unsigned style) = 0;
    // A window filling the frame for `client`: attaches it and sends OnCreate then OnSize, as a
    // window system does for a new window. Null when OnCreate refused (the client is detached).
    virtual WindowServices* CreateViewWindow(FrameHandle frame, CWnd* client) = 0;
    // Shows or hides the frame's window.
    virtual void ShowFrameWindow(FrameHandle frame, bool visible) = 0;
    // Sends OnDestroy to the frame's view windows' clients and detaches them, then destroys the
    // windows unless `alreadyGone` (the host is destroying them itself).
    virtual void DestroyFrameWindow(FrameHandle frame, bool alreadyGone) = 0;

    // Whether a font family of this face name (code-page bytes) is installed.
    virtual bool HasFontFamily(const std::string& faceName) const = 0;
    // The font the system offers for user-interface text in an editor: a fixed-pitch face that
    // has the code page's characters (the stock GUI font's place).
    virtual LogFont DefaultGuiFont() const = 0;
};

// The registered window system; null until a host registers one.
UnitWindowSystem* CurrentUnitWindowSystem();
void RegisterUnitWindowSystem(UnitWindowSystem* system);

}  // namespace platform
