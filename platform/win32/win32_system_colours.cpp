// LoadSystemColoursFromWin32: GetSysColor indexes for the editor's colour roles.
#include "platform/win32/win32_system_colours.h"

#include "platform/system_colours.h"
#include "platform/win32/windows_api.h"

namespace platform {

// Each call reads the desktop's colours afresh, so calling it again after a system colour change
// replaces every role listed below.
void LoadSystemColoursFromWin32() {
    struct Mapping {
        SystemColourRole role;
        int index;
    };
    const Mapping mappings[] = {
        {SystemColourRole::WindowText, COLOR_WINDOWTEXT},
        {SystemColourRole::Window, COLOR_WINDOW},
        {SystemColourRole::Highlight, COLOR_HIGHLIGHT},
        {SystemColourRole::HighlightText, COLOR_HIGHLIGHTTEXT},
        {SystemColourRole::ButtonFace, COLOR_BTNFACE},
        {SystemColourRole::GrayText, COLOR_GRAYTEXT},
        {SystemColourRole::ButtonShadow, COLOR_BTNSHADOW},
    };
    // GetSysColor's COLORREF goes to SetSystemColour unchanged, one role at a time in table order.
    for (const Mapping& m : mappings) SetSystemColour(m.role, ::GetSysColor(m.index));
}

}  // namespace platform
