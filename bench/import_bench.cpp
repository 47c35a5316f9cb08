// Importing a 64 KiB statement: the whole import (read, disassemble, write, assemble until
// exact) against its tools run once each on the same input (ndisasm on the bytes, nasm on the
// imported source). Usage: bench_import [KIB] [RUNS]   (defaults 64 and 5)
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/importer/disassembly.h"
#include "app/importer/importer.h"
#include "app/nasm/code_page_text.h"
#include "app/nasm/inline_code.h"
#include "app/nasm/nasm_tools.h"
#include "app/nasm/quiet_assembly.h"
#include "bench/bench_timing.h"

namespace {

// A routine as people write them: prologues in both encodings, arithmetic, memory operands,
// jumps and calls back and forth, loops, string instructions, a little data.
std::string MakeSource(int blocks) {
    // The fixed seed makes every run generate the same source for a given number of blocks, so
    // figures compare across runs.
    const char* ops[] = {"mov", "add", "sub", "xor", "cmp", "and", "or"};
    const char* regs[] = {"eax", "ebx", "ecx", "edx", "esi", "edi"};
    std::mt19937 rng(2026);
    std::string text;
    char line[160];
    for (int b = 0; b < blocks; ++b) {
        std::snprintf(line, sizeof line, "F%d:\n push ebp\n db 0x8B, 0xEC\n", b);
        text += line;
        for (int i = 0; i < 12; ++i) {
            // Out of ten picks: 4 choose a memory operand, 2 an immediate, and 1 each a backward
            // jnz, a call, a rep movsd with a loop, and raw db bytes.
            const unsigned pick = rng() % 10;
            if (pick < 4) {
                std::snprintf(line, sizeof line, " %s %s, [ebp+%u]\n", ops[rng() % 7],
                              regs[rng() % 6], static_cast<unsigned>(4 * (rng() % 40)));
            } else if (pick < 6) {
                std::snprintf(line, sizeof line, " %s %s, %u\n", ops[rng() % 7], regs[rng() % 6],
                              static_cast<unsigned>(rng() % 100000));
            } else if (pick == 6) {
                // The jump target lies between block 0 and block b-1. For example, b = 3 and rng()
                // % 3 = 0 give F2. The first block jumps to F0, its own label.
                std::snprintf(line, sizeof line, " jnz F%d\n",
                              b > 0 ? b - 1 - static_cast<int>(rng() % b) : 0);
            } else if (pick == 7) {
                // Calls go to any block up to and including the current one, never forward.
                std::snprintf(line, sizeof line, " call F%u\n",
                              static_cast<unsigned>(rng() % (b + 1)));
            } else if (pick == 8) {
                std::snprintf(line, sizeof line, " mov ecx, 4\n rep movsd\n loop F%d\n", b);
            } else {
                std::snprintf(line, sizeof line, " db 0x0F, 0x0F, %u\n",
                              static_cast<unsigned>(rng() % 256));
            }
            text += line;
        }
        text += " mov esp, ebp\n pop ebp\n ret\n";
    }
    return text;
}

// Assembles with the shared assembler and ends the process with status 1 on failure.
std::vector<uint8_t> Binary(nasm::QuietAssembler& assembler, const std::string& source) {
    nasm::QuietAssembly result =
        assembler.Run(nasm::QuietAssemblyInputs::ForThisProgram(source, "", "bench"));
    if (!result.ok) {
        std::fprintf(stderr, "nasm failed: %s%s\n", result.failure.c_str(), result.output.c_str());
        std::exit(1);
    }
    return result.binary;
}

// The statement a build writes for these bytes, as the import dialog receives it (UTF-8).
std::string StatementOf(const std::vector<uint8_t>& bytes) {
    return nasm::CodePageToUtf8(nasm::InlineStatement(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

}  // namespace

int main(int argc, char** argv) {
    const size_t kib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    nasm::QuietAssembler assembler;
    std::vector<uint8_t> bytes;
    // The block count doubles from 256 until the assembled bytes reach the requested size. The
    // bytes are then cut to exactly that size wherever the cut falls.
    for (int blocks = 256; bytes.size() < kib * 1024; blocks *= 2)
        bytes = Binary(assembler, MakeSource(blocks));
    bytes.resize(kib * 1024);
    const std::string statement = StatementOf(bytes);

    const importer::ImportPlace place = importer::ImportPlace::ForThisProgram();
    std::vector<double> imports, disassemblies, assemblies;
    importer::ImportReport report;
    // Each round times the whole import first and stops with status 1 unless it is exact. It then
    // times each tool once: the disassembler on the raw bytes from offset 0 in its own work
    // subfolder, and the assembler on the source that import produced. The printed counts come
    // from the last round's report.
    for (int run = 0; run < runs; ++run) {
        imports.push_back(bench::Seconds(
            [&] { report = importer::ImportText(statement, importer::ImportOptions{}, place); }));
        if (!report.exact) {
            std::fprintf(stderr, "import not exact: %s\n", report.inexactReason.c_str());
            return 1;
        }
        const importer::DisassemblerPlace tools{place.programDir, place.searchPath,
                                                nasm::JoinPath(place.workDir, "bench-dis")};
        disassemblies.push_back(bench::Seconds([&] { importer::Disassemble(bytes, {0}, tools); }));
        assemblies.push_back(bench::Seconds([&] { Binary(assembler, report.source); }));
    }
    const double import = bench::Median(imports);
    // The tools' figure is the sum of the two medians. So import / tools tells how many single
    // passes of both tools the whole import costs.
    const double tools = bench::Median(disassemblies) + bench::Median(assemblies);
    std::printf(
        "import of a %zu KiB statement (%zu instructions, %zu written as db, %zu assembler "
        "runs): %.0f ms\n",
        kib, report.instructionCount, report.encodedAsDb, report.passes, import * 1000);
    std::printf("ndisasm once %.0f ms + nasm once %.0f ms = %.0f ms; import / tools once = %.2f\n",
                bench::Median(disassemblies) * 1000, bench::Median(assemblies) * 1000, tools * 1000,
                import / tools);
    return 0;
}
