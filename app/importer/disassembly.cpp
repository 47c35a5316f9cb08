// Writes the bytes to a work file, runs the disassembler through the platform's process
// runner (an argument list, never a shell) and reads its listing.
#include "app/importer/disassembly.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/nasm/nasm_tools.h"
#include "platform/process.h"
#include "platform/program_location.h"
#include "platform/utf8_path.h"

namespace importer {
namespace {

// Writes the bytes to a work file in the given work folder and finds ndisasm beside the program or
// on the search path. It runs ndisasm in 32-bit mode, with each usable sync point passed as `-s
// N`, collects its output and parses it into items. A listing line either starts a new item
// (offset, hex bytes, text) or, when it begins with '-', adds bytes to the item before it; other
// lines are dropped. Each failure step returns early with a Chinese message in `failure`, and `ok`
// is set only after the output is read.
constexpr const char* kWorkBinaryName = "import.bin";

// Gives -1 for any character that is not a hex digit, so callers reject with one sign test.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Appends the bytes of a hex run; false when it is not one.
bool AppendHexBytes(std::string_view hex, std::vector<uint8_t>& bytes) {
    // An empty or odd-length run such as "8BE" is rejected outright; a bad digit later stops the
    // loop but leaves earlier bytes appended.
    if (hex.empty() || hex.size() % 2 != 0) return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        // "8B" gives 8*16+11 = 139.
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return true;
}

bool ParseOffset(std::string_view hex, uint32_t& offset) {
    // Exactly eight digits always fit 32 bits, so the accumulation cannot overflow: "00000001"
    // gives 1.
    if (hex.size() != 8) return false;
    offset = 0;
    for (char c : hex) {
        int d = HexDigit(c);
        if (d < 0) return false;
        offset = offset * 16 + static_cast<uint32_t>(d);
    }
    return true;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // Trailing '\r' is stripped too, so listing lines ending in CRLF still parse.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// "00000001  8BEC              mov ebp,esp": offset, two blanks, hex, blanks, text.
bool ReadItemLine(std::string_view line, DisassembledItem& item) {
    // Ten characters are the least that can hold the eight-digit offset plus a byte pair.
    if (line.size() < 10 || !ParseOffset(line.substr(0, 8), item.offset)) return false;
    std::string_view rest = Trimmed(line.substr(8));
    size_t hexEnd = rest.find_first_of(" \t");
    // The hex run ends at the first blank; a line with hex but no blank after it carries no text
    // and is not an item.
    if (hexEnd == std::string_view::npos) return false;
    item.bytes.clear();
    if (!AppendHexBytes(rest.substr(0, hexEnd), item.bytes)) return false;
    item.text = std::string(Trimmed(rest.substr(hexEnd)));
    // Items whose text starts with "db " are marked as data rather than instructions.
    item.data = item.text.starts_with("db ");
    return !item.text.empty();
}

// "         -0000": more bytes of the instruction above.
bool ReadContinuationLine(std::string_view line, DisassembledItem& item) {
    std::string_view rest = Trimmed(line);
    // "-0000" appends two zero bytes to the item above.
    if (!rest.starts_with('-')) return false;
    return AppendHexBytes(rest.substr(1), item.bytes);
}

bool WriteWorkFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(platform::PathFromUtf8(path), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    // The stream state after close() reflects failures in opening, writing or closing alike.
    return static_cast<bool>(file);
}

}  // namespace

DisassemblerPlace DisassemblerPlace::ForThisProgram(const std::string& subFolder) {
    DisassemblerPlace place;
    place.programDir = nasm::ProgramDirectory();
    place.searchPath = nasm::SearchPathFromEnvironment();
    const std::string& work = nasm::WorkDirectory();
    // Without a work directory, workDir stays empty, which Disassemble turns into a failure.
    place.workDir = work.empty() ? std::string() : nasm::JoinPath(work, subFolder);
    return place;
}

std::string FindDisassembler(const std::string& programDir, const std::string& searchPath) {
    // A copy beside the program wins over one on the search path.
    if (!programDir.empty()) {
        const std::string beside = nasm::JoinPath(
            programDir, std::string(kDisassemblerName) + platform::kExecutableSuffix);
        if (platform::IsExecutableFile(beside)) return beside;
    }
    return platform::FindInSearchPath(kDisassemblerName, searchPath);
}

std::vector<DisassembledItem> ReadDisassemblerOutput(std::string_view output) {
    std::vector<DisassembledItem> items;
    while (!output.empty()) {
        size_t end = output.find('\n');
        std::string_view line = output.substr(0, end);
        // A final line without '\n' is still read, because substr with npos takes the rest.
        output = end == std::string_view::npos ? std::string_view() : output.substr(end + 1);
        DisassembledItem item;
        if (ReadItemLine(line, item)) {
            items.push_back(std::move(item));
        } else if (!items.empty()) {
            // Lines before the first item, and lines that are neither kind, are skipped.
            ReadContinuationLine(line, items.back());
        }
    }
    return items;
}

Disassembly Disassemble(const std::vector<uint8_t>& bytes, const std::vector<size_t>& syncPoints,
                        const DisassemblerPlace& place) {
    Disassembly result;
    const std::string program = FindDisassembler(place.programDir, place.searchPath);
    if (program.empty()) {
        result.failure =
            "找不到反汇编程序 ndisasm（它随 NASM 一起提供，应放在本程序旁边或在 PATH 中）";
        return result;
    }
    std::error_code error;
    // The comma expression creates the folders and then tests the error; an existing folder
    // reports no error.
    if (place.workDir.empty() ||
        (std::filesystem::create_directories(platform::PathFromUtf8(place.workDir), error),
         error)) {
        result.failure = "无法建立工作文件夹：" + place.workDir;
        return result;
    }
    const std::string workFile = nasm::JoinPath(place.workDir, kWorkBinaryName);
    if (!WriteWorkFile(workFile, bytes)) {
        result.failure = "无法写入工作文件：" + workFile;
        return result;
    }
    platform::ProcessRequest request;
    request.program = program;
    request.arguments = {"-b", "32"};
    for (size_t sync : syncPoints) {
        // Offset 0 and offsets at or past the end are not passed as sync points.
        if (sync == 0 || sync >= bytes.size()) continue;
        request.arguments.push_back("-s");
        request.arguments.push_back(std::to_string(sync));
    }
    request.arguments.push_back(kWorkBinaryName);
    request.workingDirectory = place.workDir;
    std::string startError;
    auto child = platform::ChildProcess::Start(request, startError);
    if (!child) {
        result.failure = "无法启动 ndisasm：" + startError;
        return result;
    }
    std::string output;
    platform::ProcessExit exit =
        platform::RunToEnd(*child, [&](std::string_view piece) { output.append(piece); });
    // A non-zero or abnormal exit puts the collected output into the failure message.
    if (!exit.normal || exit.code != 0) {
        result.failure = "ndisasm 运行失败：" + output;
        return result;
    }
    result.items = ReadDisassemblerOutput(output);
    result.ok = true;
    return result;
}

}  // namespace importer
