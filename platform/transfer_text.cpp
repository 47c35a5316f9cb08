// Conversions between transfer text and the UTF-16 text of other programs.
#include "platform/transfer_text.h"

#include "platform/code_page.h"

namespace platform {

std::u16string TransferToUtf16(const std::string& bytes) {
    return AnsiCodePage().ToUtf16(bytes);
}

namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::u16string WithCrLfLineEnds(const char16_t* units, size_t count) {
    std::u16string result;
    result.reserve(count + count / 16);
    for (size_t i = 0; i < count; ++i) {
        const char16_t c = units[i];
        if (c == u'\r') {
            result += u"\r\n";
            if (i + 1 < count && units[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            result += u"\r\n";
        } else {
            result += c;
        }
    }
    return result;
}

// Character by character, so that a character outside the page (a surrogate pair included)
// becomes exactly one default character, and each one is counted.
ReceivedText EncodeEachCharacter(const CodePage& page, const std::u16string& units) {
    ReceivedText received;
    received.bytes.reserve(units.size() * 2);
    char buffer[8];
    for (size_t i = 0; i < units.size();) {
        const bool pair =
            IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]);
        const int length = pair ? 2 : 1;
        bool usedDefault = false;
        const int written = page.FromUtf16(units.data() + i, length, buffer,
                                           static_cast<int>(sizeof buffer), &usedDefault);
        if (usedDefault) {
            received.bytes += page.DefaultChar();
            ++received.replacedChars;
        } else {
            received.bytes.append(buffer, static_cast<size_t>(written));
        }
        i += static_cast<size_t>(length);
    }
    return received;
}

}  // namespace

ReceivedText Utf16ToTransfer(const char16_t* units, size_t count) {
    const std::u16string normal = WithCrLfLineEnds(units, count);
    const int n = static_cast<int>(normal.size());
    const CodePage& page = AnsiCodePage();
    ReceivedText received;
    received.bytes.resize(static_cast<size_t>(page.FromUtf16(normal.data(), n, nullptr, 0)));
    bool usedDefault = false;
    const int written = page.FromUtf16(normal.data(), n, received.bytes.data(),
                                       static_cast<int>(received.bytes.size()), &usedDefault);
    received.bytes.resize(static_cast<size_t>(written));
    // The whole text in one pass in the common case; again by character only when something
    // had to be replaced.
    if (usedDefault) return EncodeEachCharacter(page, normal);
    return received;
}

}  // namespace platform
