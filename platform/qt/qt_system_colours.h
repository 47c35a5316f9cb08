// Copies the toolkit palette into the platform's system colours.
#pragma once

namespace platform {

// Sets every SystemColourRole from QApplication::palette(). Call after the QApplication exists
// and again when the palette changes; records that copied colours earlier keep their copy.
void LoadSystemColoursFromQt();

}  // namespace platform
