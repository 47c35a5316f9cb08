// From statements (or hex bytes) back to NASM source, checked at once by assembling the result:
// every instruction the assembler encodes differently is written as `db`, so the source
// assembles to exactly the bytes it came from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/importer/import_input.h"

namespace importer {

struct ImportOptions {
    bool byteComments = false;  // the original bytes as a comment after each instruction
};

// Where the tools are looked for and where their work files go.
struct ImportPlace {
    std::string programDir;  // `nasm`, `ndisasm` and "bits32.asm" beside the program first
    std::string searchPath;  // then PATH's form
    std::string workDir;     // the work files go here (made when missing)
    // The running program's folder and PATH; the work folder "import" in the process's
    // private work folder.
    static ImportPlace ForThisProgram();
};

struct ImportReport {
    bool readOk = false;        // the input read without a fault
    InputFault fault;           // when !readOk
    bool ran = false;           // the tools ran; else `failure` says why
    std::string failure;        // UTF-8
    bool exact = false;         // the source assembles to exactly the input's bytes
    std::string inexactReason;  // UTF-8, when ran but !exact
    std::string source;         // NASM source, ASCII with CR LF line ends (also when !exact)
    size_t byteCount = 0;
    size_t statementCount = 0;
    size_t instructionCount = 0;  // instructions written as instructions or as db
    size_t encodedAsDb = 0;       // instructions written as db: the assembler picks other bytes
    size_t passes = 0;            // assembler runs it took
};

// Reads `utf8` (statements or hex bytes) and imports them.
ImportReport ImportText(std::string_view utf8, const ImportOptions& options,
                        const ImportPlace& place);

// What to tell the user about a report (UTF-8, Chinese, one or two sentences).
std::string DescribeImport(const ImportReport& report);

}  // namespace importer
