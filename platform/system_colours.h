// The desktop's system colours as COLORREF values, fed by the toolkit layer at start-up.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace platform {

// A colour as 0x00BBGGRR: red in the low byte, blue in the third byte, the top byte 0.
// COLORREF comes from geometry.h.

enum class SystemColourRole {
    WindowText,
    Window,
    Highlight,
    HighlightText,
    ButtonFace,
    GrayText,
    ButtonShadow,
};

// The current colour of a role. Until the toolkit layer sets them, the roles answer the
// classic light-theme values (black text on white, blue selection, light-gray buttons).
// A role outside the enumeration answers 0.
COLORREF SystemColour(SystemColourRole role);

// Replaces the colour of a role; later SystemColour calls see it. Records that copied a
// colour earlier keep their copy. A role outside the enumeration is ignored.
void SetSystemColour(SystemColourRole role, COLORREF colour);

}  // namespace platform
