// The dots per inch a window is shown at.
#include "app/win32/win32_dpi.h"

namespace app {
namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// Looked up at run time: Windows 7 and 8 have no GetDpiForWindow.
GetDpiForWindowFunction DpiForWindowFunction() {
    static const auto function = reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return function;
}

}  // namespace

int WindowDpi(HWND window) {
    if (const GetDpiForWindowFunction function = DpiForWindowFunction()) {
        if (const UINT dpi = function(window); dpi != 0) return static_cast<int>(dpi);
    }
    HDC dc = GetDC(window);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(window, dc);
    return dpi > 0 ? dpi : 96;
}

int ScaledForWindow(HWND window, int pixels) {
    return MulDiv(pixels, WindowDpi(window), 96);
}

}  // namespace app
