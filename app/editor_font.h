// The editor's font: the design face when installed, else a fixed-pitch CJK face in which a
// Chinese character is exactly two ASCII characters wide; and LOGFONT <-> QFont for the font
// dialog.
#pragma once

#include <QFont>
#include <QString>

#include "platform/font.h"

namespace app {

// The main window's design font: "宋体" at height -12, normal weight.
platform::LogFont DesignEditorFont();

// The font the editor starts with: the design font when its face is installed, else the
// same size in the first family that HasDoubleWidthCjk accepts, else the system's fixed font.
platform::LogFont StartupEditorFont();

// Whether the family draws every ASCII character with one advance and a Chinese character
// with exactly twice that, at this pixel size (so byte columns line up on Chinese lines).
bool HasDoubleWidthCjk(const QString& family, int pixelSize);

// The first installed family that HasDoubleWidthCjk accepts, well-known faces first; empty
// when there is none.
QString CjkMonospaceFamily(int pixelSize);

QFont ToQFont(const platform::LogFont& font);
platform::LogFont ToLogFont(const QFont& font);

}  // namespace app
