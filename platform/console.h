// The console the program writes to: whether a person reads standard output in UTF-8, and
// keeping its bytes as written.
#pragma once

namespace platform {

// True when standard output is a terminal that shows UTF-8: here a tty whose locale's
// character set (LC_ALL, else LC_CTYPE, else LANG) is UTF-8; on Windows a console whose
// output code page is UTF-8. Redirected to a file or a pipe: false.
bool StandardOutputIsUtf8Terminal();

// Standard output writes bytes unchanged: on Windows the C runtime's text mode would make
// each LF a CR LF (so CR LF a CR CR LF); elsewhere there is nothing to do.
void SetStandardOutputBinary();

}  // namespace platform
