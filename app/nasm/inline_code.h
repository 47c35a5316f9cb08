// The inline-code writer: the binary as one 置入代码 statement, the source as comment lines.
#pragma once

#include <string>
#include <string_view>

namespace nasm {

class BuildMessages;
class NasmBuilder;

// "置入代码 ({b1,b2,...})" + CR LF in the process's code page; every byte in decimal.
std::string InlineStatement(std::string_view binary);

// The source's lines as comment lines: "'" + line + CR LF for each line that is not empty
// once half-width blanks and whole full-width blanks (A1 A1) are trimmed from both ends.
// Lines end at CR LF, LF or a lone CR. Tabs stay.
std::string CommentLines(std::string_view source);

// One line trimmed as CommentLines trims it, stepping by whole characters.
std::string_view TrimCommentLine(std::string_view line);

enum class InlineOutcome { Shown, BuildFailed, EmptyBinary };

// The command: builds in inline mode, makes the statement, asks whether to add the source as
// comments, and shows the result window. Returns the statement through `statement`.
InlineOutcome CompileToInlineCode(NasmBuilder& builder, BuildMessages& messages,
                                  std::string* statement = nullptr);

}  // namespace nasm
