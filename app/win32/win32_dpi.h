// The dots per inch a window is shown at: its monitor's under per-monitor awareness (Windows 10
// and later), else the system's.
#pragma once

#include "platform/win32/windows_api.h"

namespace app {

int WindowDpi(HWND window);
// Pixels at 96 dots per inch, scaled to the window's.
int ScaledForWindow(HWND window, int pixels);

}  // namespace app
