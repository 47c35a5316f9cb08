// The clipboard as the editor sees it: transfer text in code-page bytes, and our column mark.
#pragma once

#include <string>

namespace platform {

// Text the editor hands out: code-page bytes with CR LF between lines, no terminator.
struct TransferText {
    std::string bytes;
    // A column selection: only this process can paste it back as a block.
    bool columnBlock = false;
};

// Text read from the clipboard or a drop: code-page bytes with CR LF between lines.
struct ReceivedText {
    std::string bytes;
    // Characters the code page cannot hold; each became the page's default character.
    int replacedChars = 0;
};

// The system clipboard. Implemented once per toolkit and once in memory for tests.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    virtual bool HasText() const = 0;
    // The clipboard's text; false (and `text` untouched) when it holds none.
    virtual bool GetText(ReceivedText& text) const = 0;
    // Replaces the clipboard's content; false when the system did not take it.
    virtual bool SetText(const TransferText& text) = 0;
    // True only while the clipboard still holds the very data object this process put there
    // last, and that object was a column block. Another program's text, even with the same
    // bytes, never is.
    virtual bool HoldsOwnColumnBlock() const = 0;
};

}  // namespace platform
