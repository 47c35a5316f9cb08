// Reading the assembler's messages: line ends, the first error's line, the text the output
// window shows with the user's document named in place of the work file.
#pragma once

#include <string>
#include <string_view>

#include "app/nasm/build_messages.h"

namespace nasm {

// Every LF not already preceded by CR becomes CR LF; CR LF stays as it is.
std::string CrLfFromBareLf(std::string_view text);

// One message line "file:line: message" or "file: message"; fields are empty/0 when absent.
struct MessageLine {
    std::string_view file;
    int number = 0;
    std::string_view message;  // after the prefix, leading blanks dropped
    size_t prefixEnd = 0;      // just after the colon that ends the prefix (0: no prefix)
};
MessageLine ParseMessageLine(std::string_view line);
// Whether the message reports an error: it starts with "error:", "fatal:" or "panic:".
bool IsErrorMessage(std::string_view message);

// The line the caret goes to and where the shown text starts.
struct ErrorLocation {
    int line = 0;          // 1-based, 0 when none
    size_t textStart = 0;  // bytes of the output dropped before showing it
};
// The first line whose message is an error decides: its line number when it names the work
// file (an error in an included file names no line of the document). Its prefix is dropped
// when it is the output's first line, since the window's heading repeats the number. With no
// error-looking line: the first two colons of the output enclose the line number and the
// text after the second is shown.
ErrorLocation FindErrorLocation(std::string_view output, std::string_view workFileName);

// The output window's content for the captured output (UTF-8, CR LF): the heading
// "第N行出错：" when a line was found, the work file's name replaced by `documentName` at the
// start of each line, and for each line the document line it names.
BuildOutput MakeBuildOutput(std::string_view output, std::string_view workFileName,
                            std::string_view documentName);

// Replaces `workFileName` followed by a colon at the start of each line with `name`.
std::string RenameWorkFile(std::string_view text, std::string_view workFileName,
                           std::string_view name);

}  // namespace nasm
