// Keeping the caret on a character boundary after an edit changed the bytes around it.
#include "editor/view/char_boundary.h"

#include "editor/document/text_scan.h"

int CharBoundaryAtOrAfter(const char* rowText, int rowLength, int offset) {
    if (rowText == nullptr || offset <= 0 || offset >= rowLength) return offset;
    const int start = PrevCharOffset(rowText, offset);
    return NextCharOffset(rowText, rowLength, start);
}
