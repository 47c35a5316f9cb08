// What a build needs from the editor: its text, a caret move and the document's path.
#pragma once

#include <string>

namespace nasm {

class NasmEditor {
public:
    virtual ~NasmEditor() = default;
    // The logical lines in code-page bytes joined by the document's own line-end bytes.
    virtual std::string GetText() = 0;
    // Moves the caret to a 0-based line and byte column (clamped by the editor).
    virtual void GoToPosition(int line, int column) = 0;
    // The document's file path in the file system's encoding; empty for a new document.
    virtual std::string DocumentPath() = 0;
};

}  // namespace nasm
