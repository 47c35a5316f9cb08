// A few instructions, registers and directives, with NASM's comment and string rules.
#include "tools/pellicor_view/sample_language.h"

#include "editor/document/edit_info.h"
#include "platform/geometry.h"

// Fills info with delimiter rules, class colours and three keyword groups, each word going into
// the group whose id was returned when that group was created.
void FillSampleNasmLanguage(EditInfo& info) {
    // With case sensitivity off, the lowercase words below also match upper or mixed case source
    // such as MOV EAX.
    info.SetKeywordCaseSensitive(false);
    info.SetRule(0, ";", "");
    info.SetRule(4, "\"", "\"");
    info.SetRule(5, "'", "'");
    info.SetClassColour(14, platform::Rgb(0, 128, 0));    // comments
    info.SetClassColour(12, platform::Rgb(163, 21, 21));  // strings
    info.SetClassColour(13, platform::Rgb(163, 21, 21));
    // Each AddKeywordClass call returns the id that the loops below pass to AddKeyword, so every
    // class must exist before its words are added.
    const int instructions = info.AddKeywordClass("instructions", platform::Rgb(0, 0, 255));
    const int registers = info.AddKeywordClass("registers", platform::Rgb(128, 0, 128));
    const int directives = info.AddKeywordClass("directives", platform::Rgb(0, 128, 128));
    for (const char* word : {"mov", "add", "sub",  "xor", "cmp",  "push", "pop", "lea", "and",
                             "or",  "jmp", "je",   "jne", "call", "ret",  "inc", "dec", "test",
                             "nop", "int", "loop", "mul", "div",  "shl",  "shr"}) {
        info.AddKeyword(instructions, word);
    }
    for (const char* word : {"eax", "ebx", "ecx", "edx", "esi", "edi", "ebp", "esp", "ax", "bx",
                             "cx",  "dx",  "al",  "ah",  "bl",  "bh",  "cl",  "ch",  "dl", "dh"}) {
        info.AddKeyword(registers, word);
    }
    // The directive list includes %define and %include, whose leading percent sign is part of the
    // keyword text.
    for (const char* word : {"bits", "org", "db", "dw", "dd", "dq", "times", "section", "global",
                             "extern", "equ", "%define", "%include", "byte", "word", "dword"}) {
        info.AddKeyword(directives, word);
    }
}
