// The product path: the statement for a 64 KiB binary, the comment lines of a 10,000-line
// source, and the whole command-line conversion against running nasm alone on the same file.
// Usage: bench_nasm [LINES] [RUNS]   (defaults 10000 and 15)
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "app/nasm/code_page_text.h"
#include "app/nasm/inline_code.h"
#include "app/nasm/nasm_tools.h"
#include "bench/bench_timing.h"
#include "platform/private_directory.h"
#include "platform/process.h"
#include "platform/program_location.h"

namespace {

// A source of `lines` lines that nasm assembles: instructions, labels, Chinese comments,
// blank lines and indentation by blanks and tabs, CR LF line ends.
std::string MakeValidSource(int lines) {
    const std::string comments[] = {nasm::Utf8ToCodePage("取第一个参数"),
                                    nasm::Utf8ToCodePage("循环直到计数为零")};
    const char* ops[] = {"mov", "add", "sub", "xor", "cmp", "and", "or"};
    const char* regs[] = {"eax", "ebx", "ecx", "edx", "esi", "edi"};
    std::mt19937 rng(12345);
    std::string text;
    char line[160];
    for (int i = 0; i < lines; ++i) {
        const unsigned pick = rng() % 8;
        int n;
        if (pick == 0) {
            n = std::snprintf(line, sizeof line, "L%d:\r\n", i);
        } else if (pick == 1) {
            n = std::snprintf(line, sizeof line, "   \r\n");
        } else if (pick < 5) {
            n = std::snprintf(line, sizeof line, "    %s %s, [ebp+%u]  ; %s\r\n", ops[rng() % 7],
                              regs[rng() % 6], static_cast<unsigned>(4 * (rng() % 16)),
                              comments[rng() % 2].c_str());
        } else {
            n = std::snprintf(line, sizeof line, "\t%s %s, %s\r\n", ops[rng() % 7], regs[rng() % 6],
                              regs[rng() % 6]);
        }
        text.append(line, static_cast<size_t>(n));
    }
    return text;
}

// Processor time (user + system) of the children waited for so far, grandchildren included.
double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct ProcessTimes {
    std::vector<double> wall;
    std::vector<double> cpu;
};

// Runs a program to its end with its output read and dropped (as a terminal would take it).
void RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& dir, ProcessTimes& times) {
    const double cpuBefore = ChildrenCpuSeconds();
    times.wall.push_back(bench::Seconds([&] {
        std::string error;
        const auto child =
            platform::ChildProcess::Start({program, arguments, dir, std::nullopt}, error);
        const platform::ProcessExit exit =
            child ? platform::RunToEnd(*child, nullptr) : platform::ProcessExit{};
        if (!exit.normal || exit.code != 0) {
            std::fprintf(stderr, "%s failed %s\n", program.c_str(), error.c_str());
            std::exit(1);
        }
    }));
    times.cpu.push_back(ChildrenCpuSeconds() - cpuBefore);
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 15;

    std::string binary(64 * 1024, '\0');
    std::mt19937 rng(7);
    for (char& byte : binary) byte = static_cast<char>(rng());
    std::vector<double> statement;
    for (int i = 0; i < runs; ++i) {
        statement.push_back(bench::Seconds([&] {
            volatile auto n = nasm::InlineStatement(binary).size();
            (void)n;
        }));
    }
    const std::string source = MakeValidSource(lines);
    std::vector<double> comments;
    for (int i = 0; i < runs; ++i) {
        comments.push_back(bench::Seconds([&] {
            volatile auto n = nasm::CommentLines(source).size();
            (void)n;
        }));
    }
    std::printf("statement for a 64 KiB binary:     %8.3f ms (goal < 10 ms)\n",
                bench::Median(statement) * 1e3);
    std::printf("comment lines of %d lines:      %8.3f ms (goal < 10 ms)\n", lines,
                bench::Median(comments) * 1e3);

    std::string error;
    const auto dir = platform::PrivateDirectory::Create("pellicor-bench-nasm-", error);
    if (!dir) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string file = nasm::JoinPath(dir->Path(), "source.asm");
    std::ofstream(file, std::ios::binary) << source;
    const std::string programDir = platform::ExecutableDirectory();
    const std::string converter = PELLICOR_INLINE_EXE;
    const std::string assembler =
        platform::FindInSearchPath("nasm", platform::EnvironmentVariable("PATH"));
    const std::vector<std::string> nasmArguments = {
        "-f",
        "bin",
        file,
        "-o",
        nasm::JoinPath(dir->Path(), "alone.bin"),
        "-P" + nasm::JoinPath(programDir, "bits32.asm")};
    ProcessTimes alone;
    ProcessTimes whole;
    // Side by side, alternating, so both see the same machine load. Wall time suffers most
    // from a busy machine; processor time shows the work each does.
    for (int i = 0; i < runs; ++i) {
        RunProcess(assembler, nasmArguments, dir->Path(), alone);
        RunProcess(converter, {"--inline", file, "--comments"}, dir->Path(), whole);
    }
    std::printf("nasm alone on %d lines:              wall %8.3f ms, cpu %8.3f ms\n", lines,
                bench::Median(alone.wall) * 1e3, bench::Median(alone.cpu) * 1e3);
    std::printf("pellicor-inline --inline --comments:   wall %8.3f ms, cpu %8.3f ms\n",
                bench::Median(whole.wall) * 1e3, bench::Median(whole.cpu) * 1e3);
    std::printf("ratio converter / nasm alone:          wall %8.2f,    cpu %8.2f (goal <= 1.2)\n",
                bench::Median(whole.wall) / bench::Median(alone.wall),
                bench::Median(whole.cpu) / bench::Median(alone.cpu));
    return 0;
}
