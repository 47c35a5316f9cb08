// Typed text and input-method results from UTF-16 to the bytes the editor takes.
#include "platform/win32/typed_text.h"

#include "platform/code_page.h"

namespace platform {

namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

// Converts one character at a time, so a character the code page lacks (usedDefault set) is
// dropped alone instead of becoming a substitute.
std::string TypedTextToCodePage(const std::u16string& units) {
    const CodePage& page = AnsiCodePage();
    std::string bytes;
    char buffer[8];
    for (size_t i = 0; i < units.size();) {
        // Units form a pair only when a low surrogate follows; otherwise the lone unit is
        // converted by itself.
        const bool pair =
            IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]);
        const int length = pair ? 2 : 1;
        bool usedDefault = false;
        const int written = page.FromUtf16(units.data() + i, length, buffer,
                                           static_cast<int>(sizeof buffer), &usedDefault);
        if (!usedDefault && written > 0) bytes.append(buffer, static_cast<size_t>(written));
        i += static_cast<size_t>(length);
    }
    return bytes;
}

}  // namespace platform
