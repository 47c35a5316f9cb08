// Trial runs: emulated instructions per second over a 10-million-instruction loop, and the time
// from `pellicor --run` to its report for a 100-line routine against the assembler's own time
// on the same source, measured side by side.
// Usage: bench_emulator [RUNS]   (default 9)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/emulator/trial_run.h"
#include "app/nasm/quiet_assembly.h"
#include "bench/bench_timing.h"
#include "platform/private_directory.h"

namespace {

// Runs the quiet assembler on `source`. Any failure prints the reason and the assembler's output
// and ends the process with status 1, so callers only ever receive a successful assembly.
nasm::QuietAssembly Assemble(const std::string& source) {
    nasm::QuietAssembler assembler;
    nasm::QuietAssembly result =
        assembler.Run(nasm::QuietAssemblyInputs::ForThisProgram(source, "", "bench"));
    if (!result.ok) {
        std::fprintf(stderr, "assembling failed: %s%s\n", result.failure.c_str(),
                     result.output.c_str());
        std::exit(1);
    }
    return result;
}

// 5,000,000 rounds of dec/jnz: 10,000,002 instructions with the set-up and the return.
const char kLoop[] =
    "mov ecx, 5000000\n"
    "top:\n"
    "dec ecx\n"
    "jnz top\n"
    "ret\n";

// A routine of 100 lines as users write them: a frame, kept registers saved, a loop over a
// buffer, arithmetic, comments, the frame removed and `ret 8`.
std::string HundredLineRoutine() {
    std::string source =
        "; sums the bytes of a buffer, with detours\n"
        "push ebp\n"
        "mov ebp, esp\n"
        "push ebx\n"
        "push esi\n"
        "push edi\n"
        "mov esi, [ebp+8]\n"
        "mov ecx, [ebp+12]\n"
        "xor eax, eax\n"
        "xor ebx, ebx\n";
    // `lines` counts the lines written so far, starting with the ten-line prologue above.
    int lines = 10;
    int label = 0;
    // Each step adds 6 lines, and the loop stops once 88 is reached: 10 + 13 × 6 = 88, so there
    // are 13 labelled steps. The 12-line tail below then brings the routine to exactly 100 lines.
    while (lines < 88) {
        source += "next" + std::to_string(label) + ":   ; step " + std::to_string(label) + "\n";
        source += "movzx edx, byte [esi]\n";
        source += "add eax, edx\n";
        source += "lea ebx, [ebx+edx*2+1]\n";
        source += "xor edi, ebx\n";
        source += "rol edi, 3\n";
        lines += 6;
        ++label;
    }
    source +=
        "loop_top:\n"
        "movzx edx, byte [esi]\n"
        "add eax, edx\n"
        "inc esi\n"
        "dec ecx\n"
        "jnz loop_top\n"
        "pop edi\n"
        "pop esi\n"
        "pop ebx\n"
        "mov esp, ebp\n"
        "pop ebp\n"
        "ret 8\n";
    return source;
}

// The ten-minute time limit keeps the long loop from being cut short. The count of instructions is
// kept from the last run. A fault or a nonzero exit code ends the benchmark, so a broken run is
// never reported as a rate. The rate is that count divided by the median time.
void InstructionsPerSecond(int runs) {
    const nasm::QuietAssembly code = Assemble(kLoop);
    emulator::RunOptions options;
    options.timeLimitMs = 600000;
    std::vector<double> seconds;
    uint64_t instructions = 0;
    for (int i = 0; i < runs; ++i) {
        seconds.push_back(bench::Seconds([&] {
            const emulator::Report report =
                emulator::RunTrial(code.binary, code.listing, {}, options);
            instructions = report.instructions;
            if (report.fault || report.ExitCode() != 0) {
                std::fprintf(stderr, "the loop did not run cleanly\n");
                std::exit(1);
            }
        }));
    }
    const double median = bench::Median(seconds);
    std::printf("loop: %llu instructions in %.3f s (median of %d): %.1f million instructions/s\n",
                static_cast<unsigned long long>(instructions), median, runs,
                instructions / median / 1e6);
}

// The routine is written to a private work folder so the command line can read it from disk. The
// command receives two arguments: 64 bytes of '7', and the integer 32.
void CommandToReport(int runs) {
    const std::string source = HundredLineRoutine();
    std::string error;
    const auto dir = platform::PrivateDirectory::Create("pellicor-bench-emulator", error);
    if (!dir) {
        std::fprintf(stderr, "no work folder: %s\n", error.c_str());
        std::exit(1);
    }
    const std::string file = dir->Path() + "/routine.asm";
    std::ofstream(file, std::ios::binary) << source;
    const std::vector<std::string> args = {"--run", file, "--arg", "bytes:" + std::string(64, '7'),
                                           "--arg", "32"};
    std::vector<double> command, assembler, trial;
    const nasm::QuietAssembly code = Assemble(source);
    // The same argument text is parsed directly, so the run-alone measurement receives the inputs
    // the command line gives the routine.
    const std::vector<emulator::Argument> arguments = {emulator::ParseArgument(args[3]).argument,
                                                       emulator::Argument::Integer(32)};
    // The three measurements alternate within each round, so any slowdown of the machine falls on
    // all of them alike rather than on one series.
    for (int i = 0; i < runs; ++i) {
        // Side by side, alternating: the whole command, the assembler alone, the run alone.
        command.push_back(bench::Seconds([&] {
            std::ostringstream out, err;
            if (emulator::RunEmulatorCommandLine(args, out, err) != 0) {
                std::fprintf(stderr, "the routine failed:\n%s%s\n", out.str().c_str(),
                             err.str().c_str());
                std::exit(1);
            }
        }));
        assembler.push_back(bench::Seconds([&] { Assemble(source); }));
        // The report text is formatted and discarded, so this figure covers making the report as
        // well as the run.
        trial.push_back(bench::Seconds([&] {
            const emulator::Report report =
                emulator::RunTrial(code.binary, code.listing, arguments, {});
            (void)emulator::FormatReportText(report);
        }));
    }
    // Subtracting the assembler's median from the command's median gives the time the command
    // spends beyond assembling. That difference is the figure held against the 200 ms goal.
    const double total = bench::Median(command) * 1000;
    const double nasmAlone = bench::Median(assembler) * 1000;
    std::printf("100-line routine, median of %d:\n", runs);
    std::printf("  pellicor --run to its report:   %7.2f ms\n", total);
    std::printf("  the assembler alone (quietly):  %7.2f ms\n", nasmAlone);
    std::printf("  beyond the assembler:           %7.2f ms (goal under 200 ms)\n",
                total - nasmAlone);
    std::printf("  the trial run and report alone: %7.2f ms\n", bench::Median(trial) * 1000);
}

}  // namespace

// Without an emulator on this machine, the benchmark prints why and ends with status 0 rather than
// failing.
int main(int argc, char** argv) {
    if (!emulator::EmulatorAvailable()) {
        std::printf("%s\n", emulator::UnavailableMessage());
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    // The loop measurement is capped at 5 runs because each one executes about ten million
    // instructions.
    InstructionsPerSecond(std::min(runs, 5));
    CommandToReport(runs);
    return 0;
}
