// Transfer text to and from the UTF-16 text other programs exchange: line ends and lost characters.
#pragma once

#include <cstddef>
#include <string>

#include "platform/clipboard.h"

namespace platform {

// Transfer text (code-page bytes, CR LF lines) as UTF-16, line ends kept as they are.
std::u16string TransferToUtf16(const std::string& bytes);

// UTF-16 text from another program as transfer text: every CR LF, lone LF and lone CR becomes
// CR LF (the editor breaks lines only at CR LF); each character the code page lacks (a
// surrogate pair is one character) becomes its default character and is counted.
ReceivedText Utf16ToTransfer(const char16_t* units, size_t count);

}  // namespace platform
