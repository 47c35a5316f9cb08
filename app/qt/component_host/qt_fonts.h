// LOGFONT records and Qt fonts: the mapping both ways, installed families, the editor fallback.
#pragma once

#include <QFont>
#include <string>

#include "platform/font.h"

namespace component_host {

// Face name (decoded from the code page), pixel height, weight, italic, underline, strike-out
// and pitch; a positive (cell) height is taken as the pixel size.
QFont QFontFromLogFont(const platform::LogFont& font);
// The record for a Qt font: face name in the code page (a face that does not fit or cannot be
// encoded falls back to the editor font's face), height as minus the pixel size, the code
// page's character set.
platform::LogFont LogFontFromQFont(const QFont& font);
// Whether an installed family has this face name (code-page bytes).
bool HasFontFamily(const std::string& faceName);
// The stock font for editor text: the system's fixed font when it has the code page's
// characters, else the first installed fixed-pitch family that does.
platform::LogFont EditorFallbackFont();
// The LOGFONT character set of the process's code page (GB2312_CHARSET for 936, ...).
uint8_t CodePageCharSet();

}  // namespace component_host
