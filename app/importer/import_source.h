// Writing disassembled code as NASM source: labels for branch targets inside the code, `db`
// for bytes that do not decode and for instructions that must keep their exact bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/importer/disassembly.h"

namespace importer {

// One line of the imported source.
struct ImportLine {
    uint32_t offset = 0;
    std::vector<uint8_t> bytes;
    std::string instruction;  // NASM text (branch targets already labels); empty for data
    bool asDb = false;        // written as `db` with the instruction in a comment
    bool relative = false;    // a branch: its bytes depend on where it lands
};

struct SourceOptions {
    bool byteComments = false;  // the original bytes as a comment after each instruction
};

struct ImportSource {
    std::vector<ImportLine> lines;
    std::vector<uint32_t> labels;  // offsets that get a label, ascending
    std::vector<size_t> starts;    // where each statement begins
};

// "L0012": the offset in upper-case hex, at least four digits.
std::string LabelName(uint32_t offset);

// Lines from the disassembler's items: runs of undecodable bytes joined (up to 16 a line, cut
// at labels and statement starts), relative branches to an item's start written with a label,
// and their size kept (`short`/`near`) so the assembler cannot pick another.
ImportSource MakeImportSource(const std::vector<DisassembledItem>& items,
                              const std::vector<size_t>& starts);

struct RenderedSource {
    std::string text;             // ASCII, CR LF line ends
    std::vector<int> lineOfItem;  // 1-based source line of each ImportLine
};

RenderedSource RenderSource(const ImportSource& source, const SourceOptions& options);

}  // namespace importer
