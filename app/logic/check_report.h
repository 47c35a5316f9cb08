// What one background run tells the user: a mark per line with messages, the bytes beside each
// line, and the status bar's summary (the routine's size, or why there is none).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/logic/editor_proxy.h"
#include "app/nasm/quiet_assembly.h"

namespace app {

struct CheckReport {
    // One per line that has messages, by line; an error outweighs warnings on its line and
    // the line's messages are joined, one per row (code-page bytes).
    std::vector<LineMark> marks;
    // After a successful run only: a failed run has no listing, and bytes kept from an older
    // text would stand beside lines that have moved since.
    std::vector<std::pair<int, std::string>> bytesTexts;
    std::string summary;                          // UTF-8
    std::vector<nasm::AssemblyMessage> messages;  // as the assembler gave them

    // The status bar's text for the caret on `line` (1-based): the line's messages, then the
    // summary; just the summary on a line without messages.
    std::string StatusText(int line) const;
};

CheckReport ReportRun(const nasm::QuietAssembly& run);

}  // namespace app
