// Font measurement into the process-wide metrics.
#include "editor/view/view_globals.h"

#include <algorithm>

#include "platform/surface.h"

FontMetrics& EditorFontMetrics() {
    // Created on first call and shared by every view. It holds the struct's defaults until
    // MeasureFont runs.
    static FontMetrics metrics;
    return metrics;
}

bool MeasureFont(const platform::LogFont* font, platform::DrawSurface& surface,
                 int systemBorderWidth) {
    FontMetrics& m = EditorFontMetrics();
    const platform::LogFont wanted = font != nullptr ? *font : platform::SystemFontDescription();
    // The current font needs no new measurement; false tells the caller nothing changed.
    if (m.CurrentFont.has_value() && *m.CurrentFont == wanted) return false;
    surface.SelectFont(wanted);
    const platform::TextMetrics tm = surface.GetTextMetrics();
    m.DigitWidth = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        // The widest digit, so every line number fits its column.
        m.DigitWidth = std::max(m.DigitWidth, surface.TextExtent(&digit, 1));
    }
    m.SpaceWidth = surface.TextExtent(" ", 1);
    m.TabGlyphWidth = surface.TextExtent("\t", 1);
    m.CharHeight = tm.height;
    m.AveCharWidth = std::max(1, tm.aveCharWidth);
    m.WideCharWidth = std::max(tm.maxCharWidth, 2 * m.AveCharWidth);
    m.CaretWidth = 2 * systemBorderWidth;
    m.MarkWidth = std::max(4, (2 * tm.height) / 3);
    // Never below 1, so divisions by the row height stay defined.
    m.LineHeight = std::max(1, tm.height + m.LineSpacing);
    m.RulerHeight = std::max(16, tm.height - tm.internalLeading);
    m.CurrentFont = wanted;
    return true;
}
