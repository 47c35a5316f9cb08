// Trial runs of assembled routines in a CPU emulator: arguments, options, the stepping session,
// the report and its text and JSON forms. The user's code never runs natively.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/nasm/listing_map.h"

namespace emulator {

// Whether this build carries the emulator library. Without it nothing runs and every entry
// point that would run says UnavailableMessage().
bool EmulatorAvailable();
// "试运行需要 Unicorn 模拟器库，本版本未包含。" (UTF-8).
const char* UnavailableMessage();

// ---- Arguments --------------------------------------------------------------------------

constexpr size_t kMaxArguments = 8;
constexpr size_t kMaxBufferSize = 16u << 20;  // 16 MiB per text or buffer argument

struct Argument {
    enum class Kind { Integer, Text, Buffer };
    Kind kind = Kind::Integer;
    uint32_t value = 0;          // Integer: the 32-bit value (negative numbers two's complement)
    std::vector<uint8_t> bytes;  // Text: code-page bytes with the terminating zero; Buffer: content
    std::string source;          // the form it was given in (UTF-8), for reports

    static Argument Integer(uint32_t value);
    static Argument Text(std::string codePageBytes);  // the terminating zero is added
    static Argument ZeroBuffer(size_t size);
    static Argument Bytes(std::vector<uint8_t> bytes);
    bool IsPointer() const { return kind != Kind::Integer; }
};

struct ArgumentParse {
    bool ok = false;
    Argument argument;
    std::string error;  // UTF-8 (Chinese), when !ok
};

// The command-line forms: `42`, `-1`, `0x1F` (integers that fit 32 bits, signed or unsigned),
// `text:…` (UTF-8 after the colon, converted to the code page, zero added), `buf:N` (N zero
// bytes, N ≤ kMaxBufferSize), `bytes:HEX` (an even number of hex digits, may be empty).
ArgumentParse ParseArgument(std::string_view form);

// ---- Options and state ------------------------------------------------------------------

enum class RunMode {
    Function,    // the code makes its own frame: args pushed right to left, then the return
                 // address, and the first byte is called
    Subroutine,  // the code is the body of a subroutine whose frame exists: [ebp+8], [ebp+12],
                 // … are the args, [ebp+4] the return address, [ebp] the caller's ebp
};
// How the run ends and what the stack check asks in each mode:
// - a return through the sentinel return address (both modes): `ret` must have removed exactly
//   4 × the argument count (stdcall); in Subroutine mode this leaves the subroutine itself, so
//   ebp must be the caller's again (`mov esp, ebp` / `pop ebp` / `ret 4n`);
// - falling off the end (eip reaching the code's base + size): in Subroutine mode esp must be
//   what it was at the start (every push popped) and ebp unchanged, since the rest of the
//   subroutine runs on; in Function mode it fails, as the code never returned.
// Subroutine mode starts with esp 64 bytes below ebp (room for the subroutine's locals).

struct RunOptions {
    RunMode mode = RunMode::Function;
    uint64_t maxInstructions = 50'000'000;
    uint32_t timeLimitMs = 5000;
};

// The code's address, where the first byte sits.
constexpr uint32_t kCodeBase = 0x00401000;

struct Registers {
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0, ebp = 0, esp = 0, eip = 0;
    uint32_t eflags = 0;
    bool operator==(const Registers&) const = default;
};

// The flags reports show, in this order, with their bit in eflags.
struct FlagBit {
    const char* name;
    uint32_t mask;
};
constexpr std::array<FlagBit, 9> kFlags = {{{"CF", 1u << 0},
                                            {"PF", 1u << 2},
                                            {"AF", 1u << 4},
                                            {"ZF", 1u << 6},
                                            {"SF", 1u << 7},
                                            {"TF", 1u << 8},
                                            {"IF", 1u << 9},
                                            {"DF", 1u << 10},
                                            {"OF", 1u << 11}}};

// The registers in report order (eax … esp, eip), by name; `RegisterValue` reads one.
constexpr std::array<const char*, 9> kRegisterNames = {"eax", "ebx", "ecx", "edx", "esi",
                                                       "edi", "ebp", "esp", "eip"};
uint32_t RegisterValue(const Registers& registers, size_t index);  // index into kRegisterNames

struct Fault {
    enum class Kind {
        ReadUnmapped,        // "read": a read of memory nothing is mapped at
        WriteUnmapped,       // "write"
        FetchUnmapped,       // "fetch": not produced: a fetch outside the code is OutsideCode
        OutsideCode,         // "outside-code": a jump, call or return out of the code
        InvalidInstruction,  // "invalid-instruction"
        DivideError,         // "divide-error": division by zero or a quotient too large (#DE)
        Interrupt,           // "interrupt": int N, int3, into, sysenter …
        InstructionLimit,    // "instruction-limit"
        TimeLimit,           // "time-limit"
        Cancelled,           // "cancelled": Cancel() stopped the run
        Emulator,            // "emulator": the emulator failed in some other way
        SystemInstruction,   // "system-instruction": hlt, syscall, sysenter (no system here)
    };
    Kind kind = Kind::Emulator;
    uint32_t address = 0;  // the memory or target address; for the rest, the instruction's
    uint32_t eip = 0;      // the faulting (or next, for limits) instruction
    int line = 0;          // its 1-based source line; 0 when no line produced it
    std::string message;   // UTF-8 (Chinese), names the line
};
const char* FaultKindName(Fault::Kind kind);  // the JSON names above

struct Check {
    std::string name;  // "stack", "registers", "direction", "writes"
    bool passed = false;
    std::string message;  // UTF-8 (Chinese), a sentence a user understands
};

struct BufferAfter {
    size_t argument = 0;  // 0-based index of the argument
    uint32_t address = 0;
    std::vector<uint8_t> bytes;  // its bytes after the run
};

// How the run ended.
enum class Ending {
    NotEnded,    // still stepping
    Returned,    // returned through the sentinel return address
    FellOffEnd,  // eip reached the code's end (code base + size)
    Faulted,     // see the fault
};

struct Report {
    bool ran = false;     // false: nothing ran (no emulator, no code); `failure` says why
    std::string failure;  // UTF-8
    RunMode mode = RunMode::Function;
    std::vector<Argument> arguments;
    Registers before;
    Registers after;
    uint64_t instructions = 0;
    Ending ending = Ending::NotEnded;
    std::optional<Fault> fault;
    std::vector<Check> checks;  // empty when faulted or not ended
    std::vector<BufferAfter> buffers;

    bool ChecksPassed() const;  // every check passed (false when there are none)
    // The command line's exit code: 0 ended and every check passed, 4 a check failed, 5 a
    // fault or a limit, 2 nothing ran.
    int ExitCode() const;
};

// ---- Stepping session ---------------------------------------------------------------------

// What changed since the previous step: one bit per kRegisterNames entry, per kFlags entry and
// per stack-top dword.
constexpr size_t kStackTopDwords = 8;

struct Changes {
    std::array<bool, kRegisterNames.size()> registers{};
    std::array<bool, kFlags.size()> flags{};
    std::array<bool, kStackTopDwords> stack{};
};

struct StackTop {
    uint32_t address = 0;  // esp
    std::array<uint32_t, kStackTopDwords> dwords{};
    std::array<bool, kStackTopDwords> readable{};  // false past the stack's end
};

// One trial of one assembled routine, driven a step at a time or to the end. Each call runs
// until its goal, the end, a fault or a limit, and leaves the state for the window to show.
// One thread drives it; while a call runs, only Cancel() may be called from another.
// Step calls after the end do nothing. The instruction and time limits count over the whole
// session; time spent between calls does not count.
class TrialSession {
public:
    TrialSession(std::vector<uint8_t> code, nasm::ListingMap listing,
                 std::vector<Argument> arguments, RunOptions options);
    ~TrialSession();
    TrialSession(const TrialSession&) = delete;
    TrialSession& operator=(const TrialSession&) = delete;

    // False when the session could not start (no emulator, too many arguments, empty code);
    // Failure() says why (UTF-8).
    bool Ready() const;
    const std::string& Failure() const;

    void Step();      // one instruction
    void StepOver();  // one instruction; a call runs until it returns to the next one
    // Until the first instruction of `line` (1-based) is next; at least one instruction runs
    // first. A line without bytes (a label, a comment) means the next line that has some;
    // past the last one it runs to the end.
    void RunToLine(int line);
    void RunToEnd();
    // From any thread: the run in progress stops soon with a Cancelled fault (a session not
    // running stops so at its next step).
    void Cancel();

    bool Ended() const;
    Ending GetEnding() const;
    const std::optional<Fault>& GetFault() const;
    int CurrentLine() const;  // the line of the next instruction; 0 when none
    Registers CurrentRegisters() const;
    Registers InitialRegisters() const;
    StackTop CurrentStackTop() const;
    Changes ChangedSinceLastStep() const;
    uint64_t Instructions() const;
    // The report for the state reached; checks only once the run ended without a fault.
    Report MakeReport() const;

    class Machine;  // the emulator behind it

private:
    std::unique_ptr<Machine> m_machine;
};

// Runs the routine to its end and reports.
Report RunTrial(const std::vector<uint8_t>& code, const nasm::ListingMap& listing,
                const std::vector<Argument>& arguments, const RunOptions& options);

// ---- Reports ------------------------------------------------------------------------------

// The report in Chinese, for the window and the command line (UTF-8).
std::string FormatReportText(const Report& report);
// One JSON object: "eax", "edx", "registers", "flags", "instructions", "checks", "fault",
// "buffers" and a few more (UTF-8, strings escaped).
std::string FormatReportJson(const Report& report);

// ---- The command line ---------------------------------------------------------------------

// pellicor --run FILE [--arg VALUE]… [--mode function|subroutine] [--max-steps N]
// [--time-limit MS] [--json]. `args` are the arguments after the program's name ("--run" may
// lead). Exit codes: 0 ended and every check passed, 4 a check failed, 5 a fault or a limit,
// 1 assembler errors (on `err`, naming FILE), 2 usage errors, an unreadable file, no emulator.
int RunEmulatorCommandLine(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err);
// The usage lines of the command.
std::string EmulatorCommandUsage(const std::string& program);

}  // namespace emulator
