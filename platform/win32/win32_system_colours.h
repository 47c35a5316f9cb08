// The desktop's colours from GetSysColor, fed into the platform's system colour roles.
#pragma once

namespace platform {

// Sets every SystemColourRole from the system's current colours; call at start and on
// WM_SYSCOLORCHANGE.
void LoadSystemColoursFromWin32();

}  // namespace platform
