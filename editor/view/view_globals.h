// Process-wide state shared by every editor view: font metrics of the current font.
#pragma once

#include <optional>

#include "platform/font.h"

namespace platform {
class DrawSurface;
}

struct FontMetrics {
    int TabGlyphWidth = 8;
    int SpaceWidth = 8;
    int MarkWidth = 10;
    int DigitWidth = 8;
    int AveCharWidth = 8;
    int WideCharWidth = 16;
    int CharHeight = 16;
    int LineHeight = 16;
    int LineSpacing = 0;
    int MinMarginGap = 5;
    int RulerHeight = 16;
    int CaretWidth = 2;
    // The font the metrics were measured for; none until the first measurement.
    std::optional<platform::LogFont> CurrentFont;
};

// The metrics every view uses: the last font measured wins, for all views.
FontMetrics& EditorFontMetrics();

// Measures `font` (null: the system font) on `surface` unless it is already the current font.
// systemBorderWidth is SM_CXBORDER, for the caret width. Returns whether anything changed.
bool MeasureFont(const platform::LogFont* font, platform::DrawSurface& surface,
                 int systemBorderWidth);
