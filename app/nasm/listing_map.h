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
    int line = 0;                // 1-based line of the document
    uint32_t offset = 0;         // offset of the line's first byte in the binary
    std::vector<uint8_t> bytes;  // every byte, in order (a `times` line holds them all)
};

class ListingMap {
public:
    // `listing` is the listing the assembler wrote for the work source. `binary` is what it
    // assembled; only `incbin` lines take their bytes from it (the listing shows just their
    // count), and without it those bytes read as zeros.
    static ListingMap FromListing(std::string_view listing,
                                  const std::vector<uint8_t>* binary = nullptr);

    // The lines that produced bytes, by line number.
    const std::vector<LineBytes>& Lines() const { return m_lines; }
    // The bytes of `line` (1-based); null when it produced none.
    const LineBytes* ForLine(int line) const;
    // The document line whose bytes include `offset`; 0 when none does.
    int LineOfOffset(uint32_t offset) const;
    // The offset of the first byte `line` produced; -1 when it produced none.
    int64_t OffsetOfLine(int line) const;
    // Bytes produced in all.
    uint32_t Size() const { return m_size; }

private:
    struct Span {
        uint32_t offset;
        uint32_t size;
        int line;
    };
    std::vector<LineBytes> m_lines;
    std::vector<Span> m_byOffset;  // for LineOfOffset, sorted by offset
    uint32_t m_size = 0;
};

}  // namespace nasm
