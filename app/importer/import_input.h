// Reading what the user pastes for an import: 置入代码 statements or plain hex bytes, as
// UTF-8 text, into the bytes they stand for, or the first fault with its line and column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace importer {

struct InputFault {
    int line = 0;         // 1-based
    int column = 0;       // 1-based, in characters
    std::string message;  // UTF-8, Chinese, without the position
    // "第 L 行第 C 列：message"
    std::string Describe() const;
};

struct ImportInput {
    bool ok = false;
    InputFault fault;            // when !ok
    std::vector<uint8_t> bytes;  // every statement's bytes, in order
    std::vector<size_t> starts;  // offset where each statement (or the hex run) begins
};

// Statements: `置入代码 ({85, 139, 236})` (full-width parentheses, braces, commas and blanks
// accepted), one or more, with blank lines and `'` comment lines between and after them; a
// bare `{85,139,236}` counts as a statement body. Anything else is read as hex bytes:
// `55 8B EC`, `558BEC`, `0x55,0x8B`, `\x55\x8B`, `55h`, separated by blanks, commas or
// semicolons. Input with no bytes at all is a fault too.
ImportInput ReadImportInput(std::string_view utf8);

// Whether the text looks like something ReadImportInput takes (for pre-filling a dialog from
// the clipboard): it reads without a fault.
bool LooksImportable(std::string_view utf8);

}  // namespace importer
