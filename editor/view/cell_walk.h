// Walking a row's bytes in display cells, shared by measuring, hit testing and wrapping.
#pragma once

#include <climits>

// A double-byte character spans 2 columns and counts as 1 cell; a tab runs to the next tab
// stop and counts the columns it spans; it is drawn as that many spaces although its glyph is
// measured alone, which `tabExtra` corrects.
struct TabMetrics {
    int tabSize;
    int spaceWidth;
    int tabGlyphWidth;
};

struct CellWalk {
    int end;       // byte offset reached
    int column;    // visual column reached
    int tabExtra;  // pixels to add to the measured extent of [start, end)
};

// From byte `at` at visual column `column`, takes characters until `maxCells` cells were taken
// or byte `stop` (<= length) is reached. A lead byte followed by a byte of the text is one
// character even when the pair straddles `stop`.
CellWalk WalkCells(const char* text, int length, int at, int column, const TabMetrics& tabs,
                   int maxCells = INT_MAX, int stop = INT_MAX);
