// The font for the captions of the Win32 layer's own windows (the preview, the print progress).
#pragma once

#include <string>

#include "platform/win32/windows_api.h"

namespace platform {

// The system's message font, or when it lacks some of the captions' characters (Chinese on a
// system set up for another language, or digits in a fallback face), the first face of the
// code page's character set that has them all. The caller deletes the font.
HFONT CreateUiFontFor(const std::wstring& captions);

}  // namespace platform
