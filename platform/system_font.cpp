// The system font's description, shared by every platform implementation.
#include <cstring>

#include "platform/font.h"

namespace platform {

LogFont SystemFontDescription() {
    LogFont font;
    font.lfHeight = -16;
    font.lfPitchAndFamily = 0x31;  // FIXED_PITCH | FF_MODERN
    // "Monospace" is the generic fixed-pitch family every font configuration resolves.
    std::strncpy(font.lfFaceName, "Monospace", sizeof font.lfFaceName - 1);
    return font;
}

}  // namespace platform
