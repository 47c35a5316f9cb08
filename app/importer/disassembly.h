// Running the disassembler (`ndisasm -b 32`) on a work file and reading its lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace importer {

// One line of the disassembler's output: an instruction, or a byte it could not decode.
struct DisassembledItem {
    uint32_t offset = 0;
    std::vector<uint8_t> bytes;
    std::string text;   // as the disassembler wrote it, e.g. "mov ebp,esp" or "db 0xff"
    bool data = false;  // the disassembler gave up on this byte ("db")
};

struct Disassembly {
    bool ok = false;
    std::string failure;  // UTF-8, for the user, when !ok
    std::vector<DisassembledItem> items;
};

// Where the disassembler is looked for and where its work file goes.
struct DisassemblerPlace {
    std::string programDir;  // `ndisasm` beside the program first
    std::string searchPath;  // then PATH's form
    std::string workDir;     // the work file goes here (made when missing)
    // The running program's folder and PATH; the work folder `subFolder` of the process's
    // private work folder.
    static DisassemblerPlace ForThisProgram(const std::string& subFolder);
};

constexpr const char* kDisassemblerName = "ndisasm";

// `ndisasm` (`ndisasm.exe` on Windows) beside the program, else on the search path; empty
// when there is none.
std::string FindDisassembler(const std::string& programDir, const std::string& searchPath);

// Disassembles `bytes` as 32-bit code; no instruction runs across an offset of `syncPoints`
// (where each statement begins).
Disassembly Disassemble(const std::vector<uint8_t>& bytes, const std::vector<size_t>& syncPoints,
                        const DisassemblerPlace& place);

// The items of the disassembler's output (continuation lines of long instructions joined);
// lines that are not its form are skipped.
std::vector<DisassembledItem> ReadDisassemblerOutput(std::string_view output);

}  // namespace importer
