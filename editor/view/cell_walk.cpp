// The cell walk over code-page bytes with tab stops.
#include "editor/view/cell_walk.h"

#include <algorithm>
#include <cstdint>

#include "platform/code_page.h"

CellWalk WalkCells(const char* text, int length, int at, int column, const TabMetrics& tabs,
                   int maxCells, int stop) {
    const platform::CodePage& page = platform::AnsiCodePage();
    const int tabSize = std::max(1, tabs.tabSize);
    // With the default INT_MAX the walk runs to the end of the text.
    stop = std::min(stop, length);
    int cells = 0;
    int tabExtra = 0;
    while (at < stop && cells < maxCells) {
        const char byte = text[at];
        // A lead byte in the last position has no partner and is taken as a one-column character
        // by the final branch.
        if (page.IsLeadByte(static_cast<uint8_t>(byte)) && at + 1 < length) {
            at += 2;
            column += 2;
            ++cells;
        } else if (byte == '\t') {
            // With tab size 4 at column 5, t is 3, so the walk reaches column 8 and counts 3
            // cells.
            const int t = tabSize - column % tabSize;
            column += t;
            cells += t;
            tabExtra += t * tabs.spaceWidth - tabs.tabGlyphWidth;
            ++at;
        } else {
            ++at;
            ++column;
            ++cells;
        }
    }
    return CellWalk{at, column, tabExtra};
}
