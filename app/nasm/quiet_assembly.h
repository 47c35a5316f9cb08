// Assembling without any window: the text in a work folder of its own, the binary, the
// listing map and the messages per line. For the background check, the bytes beside each
// line, trial runs, imports and the command line.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/nasm/listing_map.h"

namespace platform {
class ChildProcess;
}

namespace nasm {

struct AssemblyMessage {
    int line = 0;        // 1-based document line; 0 when it names none of the document's lines
    bool error = false;  // false: a warning
    std::string text;    // the message after "error: " or "warning: ", as the assembler wrote it
};

struct QuietAssemblyInputs {
    std::string source;       // the document's bytes, as they are
    std::string documentDir;  // searched for %include first; empty for a new document
    std::string workDir;      // a folder of its own: the work files go there (made when missing)
    std::string programDir;   // where `nasm` and "bits32.asm" are looked for first
    std::string searchPath;   // PATH's form, searched for `nasm` next
    // The running program's folder and PATH, `workDir` a sub-folder `subFolder` of the
    // process's private work folder.
    static QuietAssemblyInputs ForThisProgram(std::string source, std::string documentDir,
                                              const std::string& subFolder);
};

struct QuietAssembly {
    bool ran = false;             // the assembler started and ended by itself (not cancelled)
    bool ok = false;              // it ran and exited with 0
    bool cancelled = false;       // Cancel() ended it
    std::string failure;          // why it did not run (UTF-8, for the user); empty when it ran
    std::vector<uint8_t> binary;  // when ok
    ListingMap listing;           // when ok
    std::vector<AssemblyMessage> messages;  // errors and warnings, in the assembler's order
    std::string output;                     // everything the assembler wrote
};

// One assembly at a time per object; Cancel() may be called from any thread and ends the run
// in progress (the next Run starts afresh).
class QuietAssembler {
public:
    QuietAssembly Run(const QuietAssemblyInputs& inputs);
    void Cancel();

private:
    std::mutex m_mutex;
    platform::ChildProcess* m_child = nullptr;
    bool m_cancelRequested = false;
};

}  // namespace nasm
