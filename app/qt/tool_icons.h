// Pictures for the tool bar and the program: the desktop's icon theme where it has a fitting
// icon, else small pictures drawn here, so a bare system still shows one on every button.
#pragma once

#include <QIcon>

namespace app {

// The picture of a tool-bar image number (the image list's index: 0 new, 1 open, ...).
QIcon ToolIcon(int imageNumber);
// The drawn fallback alone (also what ToolIcon gives without a theme).
QIcon FallbackToolIcon(int imageNumber);
// Whether a fallback picture exists for the image number.
bool HasFallbackToolIcon(int imageNumber);
// The program's own icon, drawn at the given size.
QIcon ProgramIcon();
QPixmap ProgramPixmap(int size);

}  // namespace app
