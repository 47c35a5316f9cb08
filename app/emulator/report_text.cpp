// The report in Chinese for the window and the command line.
#include <cstdio>

#include "app/emulator/judgement.h"
#include "app/emulator/trial_run.h"
#include "app/nasm/code_page_text.h"

namespace emulator {
namespace {

// The hex dump shows at most this many bytes; a longer buffer ends with its total size.
constexpr size_t kShownBufferBytes = 256;

// Formats through snprintf into a 160-byte array, so any longer result is cut to 159 bytes.
std::string Format(const char* format, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string ModeName(RunMode mode) {
    return mode == RunMode::Function ? "作为完整函数运行" : "作为子程序中的代码运行";
}

std::string EndingText(const Report& report) {
    switch (report.ending) {
        case Ending::Returned:
            return "代码通过返回地址返回。";
        case Ending::FellOffEnd:
            return "代码执行到了末尾。";
        case Ending::Faulted:
            return "运行因故障停止。";
        case Ending::NotEnded:
            return "运行尚未结束。";
    }
    return {};
}

std::string ReturnValue(const Registers& after) {
    // Forms edx:eax as one 64-bit value. For example, edx=1 and eax=0 give 0x100000000, which is
    // 4294967296 both signed and unsigned.
    const uint64_t pair = static_cast<uint64_t>(after.edx) << 32 | after.eax;
    return Format("返回值 eax = %d（无符号 %u，十六进制 0x%08X）\n",
                  static_cast<int32_t>(after.eax), after.eax, after.eax) +
           Format("edx:eax = 0x%08X:%08X（%lld，无符号 %llu）\n", after.edx, after.eax,
                  static_cast<long long>(pair), static_cast<unsigned long long>(pair));
}

// One row per register shows its value before and after, with "*" marking a change. Three rows
// follow for the flags: their names, then 0 or 1 before the run, then 0 or 1 after it.
std::string RegisterTable(const Report& report) {
    std::string table = "寄存器      运行前      运行后\n";
    for (size_t i = 0; i < kRegisterNames.size(); ++i) {
        const uint32_t before = RegisterValue(report.before, i);
        const uint32_t after = RegisterValue(report.after, i);
        table += Format("  %-6s  %08X    %08X%s\n", kRegisterNames[i], before, after,
                        before != after ? "  *" : "");
    }
    std::string names = "标志     ", before = "  运行前 ", after = "  运行后 ";
    for (const FlagBit& flag : kFlags) {
        names += Format(" %s", flag.name);
        before += Format("  %d", (report.before.eflags & flag.mask) ? 1 : 0);
        after += Format("  %d", (report.after.eflags & flag.mask) ? 1 : 0);
    }
    return table + names + "\n" + before + "\n" + after + "\n";
}

// Up to the first zero, code-page text shown as UTF-8, control characters as dots.
std::string BufferText(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (const uint8_t byte : bytes) {
        if (byte == 0) break;
        // Control bytes are replaced before conversion. Bytes at 0x80 and above are left for
        // CodePageToUtf8 to interpret.
        text += byte < 0x20 || byte == 0x7F ? '.' : static_cast<char>(byte);
    }
    return nasm::CodePageToUtf8(text);
}

std::string BufferHex(const std::vector<uint8_t>& bytes) {
    std::string hex;
    // Sixteen bytes go on a row; later rows start on a new indented line. For example, 20 bytes
    // give a row of 16 and a row of 4.
    const size_t shown = std::min(bytes.size(), kShownBufferBytes);
    for (size_t i = 0; i < shown; ++i) {
        if (i && i % 16 == 0)
            hex += "\n      ";
        else if (i)
            hex += ' ';
        hex += Format("%02X", bytes[i]);
    }
    if (shown < bytes.size()) hex += Format(" …（共 %zu 字节）", bytes.size());
    return hex;
}

// Lists only pointer arguments, numbered from 1, each labelled with at most 40 bytes of its source
// text. buffer.argument must index report.arguments.
std::string Buffers(const Report& report) {
    if (report.buffers.empty()) return {};
    std::string text = "参数缓冲区（运行后）：\n";
    for (const BufferAfter& buffer : report.buffers) {
        text += Format("  参数 %zu（", buffer.argument + 1) +
                report.arguments[buffer.argument].source.substr(0, 40) +
                Format("，地址 0x%08X，%zu 字节）\n", buffer.address, buffer.bytes.size());
        text += "    十六进制：" + BufferHex(buffer.bytes) + "\n";
        text += "    文本：“" + BufferText(buffer.bytes) + "”\n";
    }
    return text;
}

// Each check is printed as its passed or failed mark followed by its message; the check's name is
// not shown.
std::string Checks(const Report& report) {
    if (report.checks.empty()) return {};
    std::string text = "检查：\n";
    for (const Check& check : report.checks) {
        text += std::string(check.passed ? "  [通过] " : "  [未通过] ") + check.message + "\n";
    }
    return text;
}

}  // namespace

// Sections go in this order: header, fault, ending and instruction count, return value, checks,
// registers, buffers.
std::string FormatReportText(const Report& report) {
    if (!report.ran) return "无法试运行：" + report.failure + "\n";
    std::string text = "试运行（" + ModeName(report.mode) + "，" +
                       std::to_string(report.arguments.size()) + " 个参数）\n";
    if (report.fault) text += "故障：" + report.fault->message + "\n";
    text += EndingText(report) + "执行了 " + std::to_string(report.instructions) + " 条指令。\n";
    text += ReturnValue(report.after);
    text += Checks(report);
    text += RegisterTable(report);
    text += Buffers(report);
    // The conclusion is printed only for the two endings whose runs were judged.
    if (report.ending == Ending::Returned || report.ending == Ending::FellOffEnd) {
        text += report.ChecksPassed() ? "结论：全部检查通过。\n" : "结论：有检查未通过。\n";
    }
    return text;
}

}  // namespace emulator
