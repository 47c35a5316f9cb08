// The NASM colouring scheme's keyword lists: fixed arrays, one per family, grouped by class.
#pragma once

#include <cstdint>
#include <span>

namespace nasm {

// One keyword class: its name (UTF-8), its colour (COLORREF, 0x00BBGGRR) and its word arrays,
// added in this order. A word may repeat, inside a class or in a later one.
struct KeywordClassWords {
    const char* name;
    uint32_t colour;
    std::span<const std::span<const char* const>> arrays;
};

// The three classes in the order they are added: registers, instructions, directives.
std::span<const KeywordClassWords> NasmKeywordClasses();

}  // namespace nasm
