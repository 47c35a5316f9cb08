// Generated NASM-like GBK source for the benchmarks; portable, so the Windows build has it too.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/code_page.h"

namespace bench {

// The text grows until it holds at least `bytes`, so it can run over by one line of at most 160
// bytes, which the extra 256 reserved covers; the fixed seed makes every call return the same
// text.
std::string MakeNasmSource(size_t bytes) {
    const platform::CodePage& page = platform::AnsiCodePage();
    // The comments are encoded through the ANSI code page, so the non-ASCII bytes follow that
    // page.
    const std::vector<std::string> comments = {
        page.FromUtf16(u"取第一个参数"),
        page.FromUtf16(u"保存寄存器"),
        page.FromUtf16(u"循环直到计数为零"),
        page.FromUtf16(u"返回结果"),
    };
    const char* ops[] = {"mov", "add", "sub", "xor", "cmp", "push", "pop", "lea", "and", "or"};
    const char* regs[] = {"eax", "ebx", "ecx", "edx", "esi", "edi", "ebp", "esp"};
    std::mt19937 rng(12345);
    std::string text;
    text.reserve(bytes + 256);
    char line[160];
    int label = 0;
    while (text.size() < bytes) {
        // Of 16 picks, 0 is a label, 1 a blank line, 2..8 (seven) a memory operand with a comment,
        // and 9..15 (seven) a register pair.
        const unsigned pick = rng() % 16;
        int n;
        if (pick == 0) {
            // A running counter numbers the labels, so each one is unique.
            n = std::snprintf(line, sizeof line, ".L%d:\r\n", label++);
        } else if (pick == 1) {
            n = std::snprintf(line, sizeof line, "\r\n");
        } else if (pick < 9) {
            n = std::snprintf(line, sizeof line, "    %s %s, [ebp+%u]  ; %s\r\n", ops[rng() % 10],
                              regs[rng() % 8], static_cast<unsigned>(4 * (rng() % 16)),
                              comments[rng() % 4].c_str());
        } else {
            n = std::snprintf(line, sizeof line, "    %s %s, %s\r\n", ops[rng() % 10],
                              regs[rng() % 8], regs[rng() % 8]);
        }
        text.append(line, static_cast<size_t>(n));
    }
    return text;
}

}  // namespace bench
