// The editor's font on Win32: the design face when installed, else a fixed-pitch face with
// Chinese characters; and whether a stored font can be shown.
#pragma once

#include "platform/font.h"

namespace app {

// "宋体" at height -12 when installed, else the same size in the system's fixed-pitch face
// with the code page's characters.
platform::LogFont StartupEditorFont();

// Whether the font's face (code-page bytes) is installed.
bool IsUsableFont(const platform::LogFont& font);

}  // namespace app
