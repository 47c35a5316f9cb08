// The system window behind a window service, for Win32 code that needs its handle.
#pragma once

#include "platform/window.h"
#include "platform/win32/windows_api.h"

namespace platform {

// Implemented by the Win32 window services (the editor host); printing and drag-and-drop ask
// for the handle through it.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;
    virtual HWND Handle() const = 0;
};

// The HWND behind `window`, or null when it is not a Win32 window (headless tests).
inline HWND HandleOf(const WindowServices* window) {
    const auto* native = dynamic_cast<const NativeWindow*>(window);
    return native != nullptr ? native->Handle() : nullptr;
}

}  // namespace platform
