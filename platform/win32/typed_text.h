// Typed text and input-method results from UTF-16 to the bytes the editor takes.
#pragma once

#include <string>

namespace platform {

// The characters of `units` the ANSI code page can hold, as its bytes; the others are dropped
// whole (a surrogate pair is one character, an unpaired surrogate is dropped).
std::string TypedTextToCodePage(const std::u16string& units);

}  // namespace platform
