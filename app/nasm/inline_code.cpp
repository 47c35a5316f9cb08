// Statement text and comment lines; the compile-to-inline-code command.
#include "app/nasm/inline_code.h"

#include <array>
#include <fstream>
#include <iterator>

#include "app/nasm/build_messages.h"
#include "app/nasm/code_page_text.h"
#include "app/nasm/nasm_build.h"
#include "platform/code_page.h"
#include "platform/utf8_path.h"

namespace nasm {
namespace {

// "0" to "255", built once.
const std::array<std::string, 256>& DecimalBytes() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> texts;
        for (int i = 0; i < 256; ++i) texts[i] = std::to_string(i);
        return texts;
    }();
    return table;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    // UTF-8 path: on Windows the user's temporary folder may hold any character.
    std::ifstream file(platform::PathFromUtf8(path), std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// The full-width blank of GBK is only a blank where A1 is a lead byte, i.e. a whole
// double-byte character.
bool IsFullWidthBlankAt(std::string_view line, size_t i, const platform::CodePage& page) {
    return i + 1 < line.size() && static_cast<uint8_t>(line[i]) == 0xA1 &&
           static_cast<uint8_t>(line[i + 1]) == 0xA1 && page.IsLeadByte(0xA1);
}

// The end of [start, end) without its trailing blanks, stepping by whole characters.
size_t EndWithoutTrailingBlanks(std::string_view line, size_t start, size_t end,
                                const platform::CodePage& page) {
    size_t kept = start;
    for (size_t i = start; i < end;) {
        const bool lead = page.IsLeadByte(static_cast<uint8_t>(line[i])) && i + 1 < end;
        const bool blank = line[i] == ' ' || (lead && IsFullWidthBlankAt(line, i, page));
        i += lead ? 2 : 1;
        if (!blank) kept = i;
    }
    return kept;
}

}  // namespace

std::string InlineStatement(std::string_view binary) {
    const std::string head = Utf8ToCodePage("置入代码 ({");
    const auto& decimals = DecimalBytes();
    std::string text;
    text.reserve(head.size() + binary.size() * 4 + 4);
    text += head;
    for (size_t i = 0; i < binary.size(); ++i) {
        if (i > 0) text += ',';
        text += decimals[static_cast<uint8_t>(binary[i])];
    }
    text += "})\r\n";
    return text;
}

std::string_view TrimCommentLine(std::string_view line) {
    const platform::CodePage& page = platform::AnsiCodePage();
    size_t start = 0;
    // Leading blanks: every position reached here is a character start.
    while (start < line.size()) {
        if (line[start] == ' ') {
            ++start;
        } else if (IsFullWidthBlankAt(line, start, page)) {
            start += 2;
        } else {
            break;
        }
    }
    // Trailing blanks, from the end while that is unambiguous: a 0x20 byte is never a trail
    // byte, so it ends a whole character unless the byte before could be a lead byte. Any
    // doubt (that, or an A1 A1 pair) is settled by one walk from the start.
    size_t end = line.size();
    while (end > start) {
        const bool blank = line[end - 1] == ' ';
        const bool afterLeadValue =
            end - 1 > start && page.IsLeadByte(static_cast<uint8_t>(line[end - 2]));
        if (blank && !afterLeadValue) {
            --end;
            continue;
        }
        if (blank || (end - start >= 2 && IsFullWidthBlankAt(line, end - 2, page))) {
            end = EndWithoutTrailingBlanks(line, start, end, page);
        }
        break;
    }
    return line.substr(start, end - start);
}

std::string CommentLines(std::string_view source) {
    std::string comments;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = start;
        while (end < source.size() && source[end] != '\n' && source[end] != '\r') ++end;
        const std::string_view line = TrimCommentLine(source.substr(start, end - start));
        if (!line.empty()) {
            comments += '\'';
            comments += line;
            comments += "\r\n";
        }
        start = end;
        if (start < source.size() && source[start] == '\r') {
            ++start;
            if (start < source.size() && source[start] == '\n') ++start;
        } else if (start < source.size()) {
            ++start;  // LF
        }
    }
    return comments;
}

InlineOutcome CompileToInlineCode(NasmBuilder& builder, BuildMessages& messages,
                                  std::string* statement) {
    std::string outputPath;
    if (!builder.BuildWithNasm(outputPath, BuildMode::Inline)) return InlineOutcome::BuildFailed;
    std::string binary;
    if (!ReadWholeFile(builder.WorkBinaryPath(), binary) || binary.empty()) {
        messages.ShowInformation("没有生成任何机器码");
        return InlineOutcome::EmptyBinary;
    }
    std::string text = InlineStatement(binary);
    if (messages.AskYesNo("是否将汇编代码作为注释行加入到易源码？")) {
        std::string source;
        // An unreadable work file leaves the statement without comments, as before.
        if (ReadWholeFile(builder.WorkSourcePath(), source)) text += CommentLines(source);
    }
    messages.ShowResultWindow(text);
    if (statement != nullptr) *statement = std::move(text);
    return InlineOutcome::Shown;
}

}  // namespace nasm
