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

// The record's face name as text.
QString FaceName(const platform::LogFont& font);

// Whether Qt draws the family itself rather than a substitute.
bool IsInstalled(const QString& family);

// A fixed-pitch font for showing code outside the editor, as high as the editor's: its font
// when Chinese characters are two columns wide in it, else such a family, else the system's
// fixed font.
QFont FixedPitchFont(const platform::LogFont& editorFont);

QFont ToQFont(const platform::LogFont& font);
platform::LogFont ToLogFont(const QFont& font);

}  // namespace app
