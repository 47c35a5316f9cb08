// What each line of the document assembled to, read from the assembler's listing (`nasm -l`):
// the offset and bytes per source line, and the source line of any offset.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace nasm {

// The bytes one line of the document produced. Bytes of an %include'd file or of a macro's
// expansion count for the document line that included or invoked it.
struct LineBytes {
    int line = 0;             // 1-based line of the document
    uint32_t offset = 0;      // offset of the line's first byte in the binary
    std::vector<uint8_t> bytes;  // every byte, in order (a `times` line holds them all)
};

class ListingMap {
public:
    // `listing` is the listing the assembler wrote for the work source; the prelude's own
    // lines (pre-included with -P) are not the document's and are left out.
    static ListingMap FromListing(std::string_view listing);

    // The lines that produced bytes, by line number.
    const std::vector<LineBytes>& Lines() const { return m_lines; }
    // The bytes of `line` (1-based); null when it produced none.
    const LineBytes* ForLine(int line) const;
    // The document line whose bytes include `offset`; 0 when none does.
    int LineOfOffset(uint32_t offset) const;
    // The offset of the first byte `line` produced; nullopt-like -1 when none.
    int64_t OffsetOfLine(int line) const;
    // Bytes produced in all.
    uint32_t Size() const { return m_size; }

private:
    std::vector<LineBytes> m_lines;
    uint32_t m_size = 0;
};

}  // namespace nasm
