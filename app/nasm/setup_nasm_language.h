// Fills a language record with the NASM colouring scheme.
#pragma once

namespace nasm {

class LanguageRecord;

// Case-insensitive keywords, the delimiter set, the string, comment and bracket-pair rules,
// the rule colours and the three keyword classes (registers blue, instructions red,
// directives teal), in that order of calls. A word repeated in a later class ends up there.
void SetupNasmLanguage(LanguageRecord& record);

// The delimiter characters: ,{}[]-+*/='~!&|<>:;# and the double quote.
extern const char kNasmDelimiters[];

}  // namespace nasm
