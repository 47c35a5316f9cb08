// Keeping the caret on a character boundary after an edit changed the bytes around it.
#pragma once

// An edit can make a lone lead byte pair with the byte after it (inserted text that ends in a
// lead byte, or lines joined after a line that ends in one), putting `offset` inside a
// character. Returns the offset itself when it is a boundary of the row's characters, else the
// end of the character it is in. Looks only at the run of lead-byte values before the offset,
// so typing in a long row stays cheap.
int CharBoundaryAtOrAfter(const char* rowText, int rowLength, int offset);
