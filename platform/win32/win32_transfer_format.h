// The clipboard and drag formats of this program on Win32: Unicode text for every program, and a
// private format with the exact code-page bytes, their code page and the column-block mark.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clipboard.h"
#include "platform/win32/windows_api.h"

namespace platform {

// The registered private format (the same number in every process of the session).
UINT PrivateTransferFormat();

// What the private format holds.
struct PrivateTransfer {
    std::string bytes;         // exact transfer text, no terminator
    uint32_t codePage = 0;     // the code page of `bytes`
    bool columnBlock = false;  // a column selection
    uint32_t processId = 0;    // the process that wrote it
    uint32_t dragSerial = 0;   // that process's drag number; 0 for the clipboard
};

// New movable global memory holding the data; null when memory ran out. The caller owns it
// until it hands it to the system.
HGLOBAL MakePrivateTransferGlobal(const PrivateTransfer& transfer);
// Reads the private format; false when the memory is too short or not ours.
bool ReadPrivateTransferGlobal(HGLOBAL global, PrivateTransfer& transfer);

// Transfer text as CF_UNICODETEXT (CR LF lines, terminated); null when memory ran out.
HGLOBAL MakeUnicodeTextGlobal(const std::string& bytes);
// CF_UNICODETEXT as transfer text (up to its terminator or the memory's end).
bool ReadUnicodeTextGlobal(HGLOBAL global, ReceivedText& text);

// The private data is taken as it is when it was written in this process's code page; other
// text goes through Unicode. `priv` may be null (absent or unreadable).
bool ChooseReceivedText(const PrivateTransfer* priv, HGLOBAL unicode, ReceivedText& text);

}  // namespace platform
