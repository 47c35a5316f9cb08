// The trial session on Unicorn: the harness's memory, the hooks that count, stop and watch, and
// the state a window shows between steps.
//
// Memory: the code at kCodeBase padded with int3 to a page beyond its end (so running off the
// end is seen at base + size); a 1 MB stack; each pointer argument in a mapping of its own, its
// bytes at the mapping's end so that running past them faults; nothing at 0 (null pointers
// fault) nor at the sentinel return address.
#include <unicorn/unicorn.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "app/emulator/judgement.h"
#include "app/emulator/trial_run.h"

namespace emulator {
namespace {

constexpr uint32_t kPage = 0x1000;
// The stack covers 0x100000 up to 0x200000, so kCallerEsp is 0x1FFF00 and kCallerEbp is 0x1FFF80.
constexpr uint32_t kStackBase = 0x00100000;
constexpr uint32_t kStackSize = 0x00100000;
constexpr uint32_t kStackEnd = kStackBase + kStackSize;
// The caller's esp before it pushes the arguments, and its frame above (which the routine must
// not write).
constexpr uint32_t kCallerEsp = kStackEnd - 0x100;
constexpr uint32_t kCallerEbp = kStackEnd - 0x80;
// Returning here ends the run; nothing is mapped at it.
constexpr uint32_t kReturnSentinel = 0x7FFE0000;
// The first pointer argument is mapped here. Each later one starts at least kBufferGap past the
// previous mapping's end, leaving unmapped space between buffers.
constexpr uint32_t kBufferArea = 0x10000000;
constexpr uint32_t kBufferGap = 0x10000;
// Room below the existing frame for a subroutine's local variables.
constexpr uint32_t kSubroutineLocals = 0x40;
// Values the caller's kept registers hold, easy to recognise when they change.
constexpr uint32_t kInitialEbx = 0x0B0B0B0B;
constexpr uint32_t kInitialEsi = 0x05050505;
constexpr uint32_t kInitialEdi = 0x0D0D0D0D;
constexpr uint32_t kInitialEflags = 0x00000202;  // IF and the always-one bit
// The clock is read once per this many instructions.
constexpr uint64_t kClockInterval = 1u << 14;

// For example, RoundUp(5, 4) is 8, RoundUp(8, 4) is 8, and RoundUp(0, 4) is 0.
uint64_t RoundUp(uint64_t value, uint64_t unit) {
    return (value + unit - 1) / unit * unit;
}

// The start and length of a pointer argument's bytes, not of the whole page mapping that contains
// them.
struct Mapping {
    uint32_t start;
    uint32_t size;
};

// A default Goal runs until an ending or a fault, because steps is UINT64_MAX and no address is
// set.
struct Goal {
    uint64_t steps = UINT64_MAX;  // stop after this many instructions of this call
    bool stopAtAddress = false;
    uint32_t address = 0;     // stop before this instruction once one instruction ran …
    uint32_t minimumEsp = 0;  // … and esp is at least this (a call's return)
};

// The first nine entries follow RegisterValue's order and the tenth is eflags. ReadRegisters and
// SetEntryRegisters index by the same positions.
const int kRegisterIds[] = {UC_X86_REG_EAX, UC_X86_REG_EBX,   UC_X86_REG_ECX, UC_X86_REG_EDX,
                            UC_X86_REG_ESI, UC_X86_REG_EDI,   UC_X86_REG_EBP, UC_X86_REG_ESP,
                            UC_X86_REG_EIP, UC_X86_REG_EFLAGS};

// Skips prefixes; true for `call rel32`, `call r/m32` and a far call.
bool IsCall(const uint8_t* bytes, size_t size) {
    size_t i = 0;
    // The skipped prefixes are operand size, address size, rep and segment overrides.
    while (i < size &&
           (bytes[i] == 0x66 || bytes[i] == 0x67 || bytes[i] == 0xF2 || bytes[i] == 0xF3 ||
            bytes[i] == 0x2E || bytes[i] == 0x36 || bytes[i] == 0x3E || bytes[i] == 0x26 ||
            bytes[i] == 0x64 || bytes[i] == 0x65)) {
        ++i;
    }
    if (i >= size) return false;
    if (bytes[i] == 0xE8 || bytes[i] == 0x9A) return true;
    if (bytes[i] == 0xFF && i + 1 < size) {
        // Checks the ModRM reg field of opcode FF: 2 is a near indirect call and 3 a far one. For
        // example, FF D0 (call eax) gives (0xD0 >> 3) & 7 = 2, while FF E0 (jmp eax) gives 4.
        const int reg = (bytes[i + 1] >> 3) & 7;
        return reg == 2 || reg == 3;
    }
    return false;
}

}  // namespace

bool EmulatorAvailable() {
    return true;
}

// Owns the Unicorn engine, and every hook receives a raw pointer to this object. The Machine must
// therefore stay at one address while the engine lives, which TrialSession's unique_ptr provides.
class TrialSession::Machine {
public:
    Machine(std::vector<uint8_t> code, nasm::ListingMap listing, std::vector<Argument> arguments,
            RunOptions options)
        : m_code(std::move(code)),
          m_listing(std::move(listing)),
          m_arguments(std::move(arguments)),
          m_options(options) {
        // Setup runs in the constructor. m_ready records whether it succeeded, and every run
        // method checks it.
        m_ready = Start();
    }
    ~Machine() {
        if (m_uc) uc_close(m_uc);
    }

    bool Ready() const { return m_ready; }
    const std::string& Failure() const { return m_failure; }
    bool Ended() const { return m_ending != Ending::NotEnded; }
    Ending GetEnding() const { return m_ending; }
    const std::optional<Fault>& GetFault() const { return m_fault; }
    uint64_t Instructions() const { return m_instructions; }
    Registers Initial() const { return m_initial; }
    void Cancel() { m_cancel.store(true); }

    // After a fault, eip is the faulting instruction's address rather than whatever the engine
    // holds after stopping inside a hook.
    Registers Current() const {
        Registers r = ReadRegisters();
        if (m_fault) r.eip = m_fault->eip;
        return r;
    }

    // Returns the fault's line first. A run that ended without a fault gives 0, since its eip may
    // lie outside the code, for example at the return sentinel.
    int CurrentLine() const {
        if (m_fault) return m_fault->line;
        if (Ended()) return 0;
        return LineOf(ReadRegister(UC_X86_REG_EIP));
    }

    StackTop ReadStackTop() const { return StackTopAt(ReadRegister(UC_X86_REG_ESP)); }
    Changes ChangedSinceLastStep() const;

    void Step() { Advance(Goal{.steps = 1}); }
    void StepOver();
    void RunToLine(int line);
    void RunToEnd() { Advance(Goal{}); }

    Report MakeReport() const;

private:
    bool Start();
    // Returns false so that Start can write `return Fail(...)`.
    bool Fail(std::string why) {
        m_failure = std::move(why);
        return false;
    }
    bool MapCode();
    bool MapStack();
    bool MapArguments();
    void SetEntryRegisters();
    // Every mapping gets full permissions. Faults therefore come only from unmapped addresses, and
    // writes into mapped areas are caught by the watch hooks instead.
    bool Map(uint32_t start, uint32_t size) {
        return uc_mem_map(m_uc, start, size, UC_PROT_ALL) == UC_ERR_OK;
    }
    // Each Watch is allocated on the heap so its address stays fixed while m_watches grows; that
    // address is the hook's user data.
    struct Watch {
        Machine* machine;
        StrayWrite::Area area;
    };
    void WatchWrites(StrayWrite::Area area, uint32_t first, uint32_t last);
    void AddHooks();

    void Advance(const Goal& goal);
    void Snapshot();
    void Execute(const Goal& goal);
    void ConcludeStart(uc_err error);

    // Hook bodies.
    void OnInstruction(uint32_t address);
    bool OnInvalidMemory(uc_mem_type type, uint32_t address);
    void OnInterrupt(uint32_t number);
    void OnWrite(StrayWrite::Area area, uint32_t address, int size);

    // The flag makes OnInstruction stop again, without counting, if an instruction hook fires
    // after the stop request.
    void Stop() {
        m_stopRequested = true;
        uc_emu_stop(m_uc);
    }
    void Faulted(Fault::Kind kind, uint32_t address, uint32_t eip);
    void LeftTheCode(uint32_t target);
    // Comparing address - kCodeBase only after address >= kCodeBase avoids wrap-around. The int3
    // padding is not part of the code.
    bool InCode(uint32_t address) const {
        return address >= kCodeBase && address - kCodeBase < m_code.size();
    }
    // Returns 0 for any address outside the code, including the padding and the sentinel.
    int LineOf(uint32_t address) const {
        return InCode(address) ? m_listing.LineOfOffset(address - kCodeBase) : 0;
    }
    uint32_t ReadRegister(int id) const {
        uint32_t value = 0;
        uc_reg_read(m_uc, id, &value);
        return value;
    }
    void WriteRegister(int id, uint32_t value) { uc_reg_write(m_uc, id, &value); }
    Registers ReadRegisters() const;
    // Returns false when any of the four bytes is unmapped.
    bool ReadDword(uint32_t address, uint32_t* value) const {
        return uc_mem_read(m_uc, address, value, 4) == UC_ERR_OK;
    }
    StackTop StackTopAt(uint32_t esp) const;
    std::chrono::milliseconds Elapsed() const;

    std::vector<uint8_t> m_code;
    nasm::ListingMap m_listing;
    std::vector<Argument> m_arguments;
    RunOptions m_options;
    uc_engine* m_uc = nullptr;
    bool m_ready = false;
    std::string m_failure;

    // These values are pushed as the call's arguments. Pointer arguments contribute their buffer's
    // address.
    std::vector<uint32_t> m_argumentValues;  // what the code receives, pointers included
    std::vector<Mapping> m_buffers;          // per argument; size 0 for integers
    std::vector<std::unique_ptr<Watch>> m_watches;
    // The stack slot holding kReturnSentinel, which JudgeRun receives as returnSlot.
    uint32_t m_returnSlot = 0;
    Registers m_initial;

    // Between calls.
    uint64_t m_instructions = 0;
    // Accumulated across Execute calls, so the time limit covers the whole session, not one step.
    std::chrono::steady_clock::duration m_ranFor{};
    Ending m_ending = Ending::NotEnded;
    std::optional<Fault> m_fault;
    std::optional<StrayWrite> m_strayWrite;
    Registers m_previous;
    StackTop m_previousStack;
    // Atomic so that a Cancel stored while Execute runs is seen by OnInstruction. It is polled
    // only once every kClockInterval instructions.
    std::atomic<bool> m_cancel{false};

    // During one call.
    Goal m_goal;
    // Reset by every Execute and compared with m_goal.steps, so Step always means one instruction
    // from where it stands.
    uint64_t m_callSteps = 0;
    uint32_t m_lastInstruction = 0;  // the instruction being executed
    bool m_stopRequested = false;
    // Tells a stop for the goal apart from the engine stopping by itself; ConcludeStart treats the
    // latter as hlt or an emulator error.
    bool m_goalReached = false;
    std::chrono::steady_clock::time_point m_callStart;
};

// ---- Setting up ---------------------------------------------------------------------------

bool TrialSession::Machine::Start() {
    // The size and argument checks run before uc_open, so these failures leave m_uc null.
    if (m_code.empty()) return Fail("没有可以运行的代码（汇编结果为空）。");
    if (m_arguments.size() > kMaxArguments) {
        return Fail("参数太多：最多 " + std::to_string(kMaxArguments) + " 个。");
    }
    if (m_code.size() > kMaxBufferSize) return Fail("代码太大，无法试运行。");
    if (uc_open(UC_ARCH_X86, UC_MODE_32, &m_uc) != UC_ERR_OK) {
        m_uc = nullptr;
        return Fail("无法启动模拟器。");
    }
    // When a mapping fails, the engine stays open and the destructor closes it.
    if (!MapCode() || !MapStack() || !MapArguments()) return Fail("模拟器无法分配内存。");
    SetEntryRegisters();
    AddHooks();
    // Taken after the entry registers are written, so "before" is the state at entry. m_previous
    // starts there too, which makes the first ChangedSinceLastStep compare against entry.
    m_initial = ReadRegisters();
    m_previous = m_initial;
    m_previousStack = ReadStackTop();
    return true;
}

bool TrialSession::Machine::MapCode() {
    // At least one byte of padding, so running off the end executes nothing of ours.
    const uint32_t size = static_cast<uint32_t>(RoundUp(m_code.size() + 1, kPage));
    if (!Map(kCodeBase, size)) return false;
    std::vector<uint8_t> image(size, 0xCC);
    std::copy(m_code.begin(), m_code.end(), image.begin());
    uc_mem_write(m_uc, kCodeBase, image.data(), image.size());
    // Writes anywhere in the code mapping, padding included, are recorded as stray writes.
    WatchWrites(StrayWrite::Area::Code, kCodeBase, kCodeBase + size - 1);
    return true;
}

bool TrialSession::Machine::MapStack() {
    if (!Map(kStackBase, kStackSize)) return false;
    // Watches the caller's frame from kCallerEsp up to the stack's end. The pushed arguments and
    // the return slot lie below kCallerEsp, so the routine may write them freely.
    WatchWrites(StrayWrite::Area::CallerFrame, kCallerEsp, kStackEnd - 1);
    return true;
}

bool TrialSession::Machine::MapArguments() {
    uint32_t next = kBufferArea;
    for (const Argument& argument : m_arguments) {
        if (!argument.IsPointer()) {
            m_argumentValues.push_back(argument.value);
            // Integers get an empty Mapping, so m_buffers[i] still belongs to argument i.
            m_buffers.push_back({0, 0});
            continue;
        }
        const uint32_t size = static_cast<uint32_t>(argument.bytes.size());
        // A zero-length buffer still gets one page.
        const uint32_t mapSize = static_cast<uint32_t>(RoundUp(std::max<uint32_t>(size, 1), kPage));
        if (!Map(next, mapSize)) return false;
        const uint32_t end = next + mapSize;
        // The bytes end at the mapping's end, rounded up to 4. For example, 5 bytes in the page at
        // 0x10000000 start at 0x10001000 - 8 = 0x10000FF8. The slack 0x10000FFD..0x10000FFF is
        // watched, and reading beyond 0x10001000 faults. For a zero-length buffer the address is
        // the mapping's end itself, so any access through it faults.
        const uint32_t address = end - static_cast<uint32_t>(RoundUp(size, 4));
        if (size) uc_mem_write(m_uc, address, argument.bytes.data(), size);
        if (address > next) WatchWrites(StrayWrite::Area::BufferSlack, next, address - 1);
        if (address + size < end)
            WatchWrites(StrayWrite::Area::BufferSlack, address + size, end - 1);
        m_argumentValues.push_back(address);
        m_buffers.push_back({address, size});
        // For example, an end of 0x10001000 gives RoundUp(0x10011000, 0x10000) = 0x10020000 for
        // the next mapping.
        next = static_cast<uint32_t>(RoundUp(end + kBufferGap, kBufferGap));
    }
    return true;
}

// Function: the caller pushed the arguments right to left and called the first byte.
// Subroutine: the frame exists too: [ebp] the caller's ebp, [ebp+4] the return address, the
// arguments above; esp below a little room for locals.
void TrialSession::Machine::SetEntryRegisters() {
    uint32_t esp = kCallerEsp;
    // Pushing in reverse leaves the first argument lowest, just above the return slot. Two
    // arguments from 0x1FFF00 land at 0x1FFEFC (second) and 0x1FFEF8 (first), with the return slot
    // at 0x1FFEF4. In subroutine mode the old ebp then goes to 0x1FFEF0, which becomes ebp, and
    // esp becomes 0x1FFEB0.
    for (auto it = m_argumentValues.rbegin(); it != m_argumentValues.rend(); ++it) {
        esp -= 4;
        uc_mem_write(m_uc, esp, &*it, 4);
    }
    esp -= 4;
    m_returnSlot = esp;
    uc_mem_write(m_uc, esp, &kReturnSentinel, 4);
    uint32_t ebp = kCallerEbp;
    if (m_options.mode == RunMode::Subroutine) {
        esp -= 4;
        uc_mem_write(m_uc, esp, &kCallerEbp, 4);
        ebp = esp;
        esp -= kSubroutineLocals;
    }
    // eax, ecx and edx start at 0 and eip at the first code byte. The positions follow
    // kRegisterIds.
    const uint32_t values[] = {0,           kInitialEbx, 0,   0,         kInitialEsi,
                               kInitialEdi, ebp,         esp, kCodeBase, kInitialEflags};
    for (size_t i = 0; i < std::size(kRegisterIds); ++i) WriteRegister(kRegisterIds[i], values[i]);
}

void TrialSession::Machine::WatchWrites(StrayWrite::Area area, uint32_t first, uint32_t last) {
    // Unicorn keeps the pointer for the hook's life; the machine keeps the watches.
    m_watches.push_back(std::make_unique<Watch>(Watch{this, area}));
    uc_hook hook;
    // The unary + turns the capture-free lambda into the plain function pointer that the C API
    // takes. The range first..last is inclusive.
    uc_hook_add(m_uc, &hook, UC_HOOK_MEM_WRITE,
                reinterpret_cast<void*>(
                    +[](uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* data) {
                        auto* watch = static_cast<Watch*>(data);
                        watch->machine->OnWrite(watch->area, static_cast<uint32_t>(address), size);
                    }),
                m_watches.back().get(), first, last);
}

void TrialSession::Machine::AddHooks() {
    uc_hook hook;
    // Every instruction, wherever it is (begin > end: the whole address space).
    uc_hook_add(m_uc, &hook, UC_HOOK_CODE,
                reinterpret_cast<void*>(+[](uc_engine*, uint64_t address, uint32_t, void* data) {
                    static_cast<Machine*>(data)->OnInstruction(static_cast<uint32_t>(address));
                }),
                this, 1, 0);
    // OnInvalidMemory always returns false, so the engine stops with an error. The fault or ending
    // it set first lets ConcludeStart return early.
    uc_hook_add(m_uc, &hook, UC_HOOK_MEM_INVALID,
                reinterpret_cast<void*>(
                    +[](uc_engine*, uc_mem_type type, uint64_t address, int, int64_t, void* data) {
                        return static_cast<Machine*>(data)->OnInvalidMemory(
                            type, static_cast<uint32_t>(address));
                    }),
                this, 1, 0);
    // Any syscall or sysenter faults at the last instruction that ran.
    for (const int instruction : {UC_X86_INS_SYSCALL, UC_X86_INS_SYSENTER}) {
        uc_hook_add(m_uc, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(+[](uc_engine*, void* data) {
                        auto* machine = static_cast<Machine*>(data);
                        machine->Faulted(Fault::Kind::SystemInstruction, 0,
                                         machine->m_lastInstruction);
                    }),
                    this, 1, 0, instruction);
    }
    // Every interrupt is reported, so an int3 written in the code becomes an Interrupt fault with
    // number 3.
    uc_hook_add(m_uc, &hook, UC_HOOK_INTR,
                reinterpret_cast<void*>(+[](uc_engine*, uint32_t number, void* data) {
                    static_cast<Machine*>(data)->OnInterrupt(number);
                }),
                this, 1, 0);
}

// ---- Running ------------------------------------------------------------------------------

std::chrono::milliseconds TrialSession::Machine::Elapsed() const {
    // Includes the running time of the current call, measured from m_callStart.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        m_ranFor + (std::chrono::steady_clock::now() - m_callStart));
}

void TrialSession::Machine::Faulted(Fault::Kind kind, uint32_t address, uint32_t eip) {
    // Only the first fault is kept, and a later one is ignored. The fault sets the ending to
    // Faulted and stops the engine.
    if (m_fault) return;
    Fault fault;
    fault.kind = kind;
    fault.address = address;
    fault.eip = eip;
    fault.line = LineOf(eip);
    fault.message = FaultMessage(fault);
    m_fault = std::move(fault);
    m_ending = Ending::Faulted;
    Stop();
}

// A jump, call or return to `target`, outside the code: a return says the stack was wrong.
void TrialSession::Machine::LeftTheCode(uint32_t target) {
    // Faulted comes first so that m_fault exists. The opcode then read belongs to the last
    // instruction that ran; C3 and C2 are ret and ret imm16, whose message comes from
    // BadReturnMessage.
    Faulted(Fault::Kind::OutsideCode, target, m_lastInstruction);
    uint8_t opcode = 0;
    uc_mem_read(m_uc, m_lastInstruction, &opcode, 1);
    if (opcode == 0xC3 || opcode == 0xC2) {
        m_fault->message = BadReturnMessage(*m_fault, m_options.mode);
    }
}

// Runs before each instruction; stopping here leaves the instruction unexecuted.
void TrialSession::Machine::OnInstruction(uint32_t address) {
    // Once a stop has been requested, any further instruction is stopped before it is counted.
    if (m_stopRequested) {
        uc_emu_stop(m_uc);
        return;
    }
    if (!InCode(address)) {
        // Only the first padding byte means the code ran off its end, and eip is set to it for the
        // report. A jump anywhere else outside the code, padding included, is OutsideCode.
        if (address == kCodeBase + m_code.size()) {
            m_ending = Ending::FellOffEnd;
            WriteRegister(UC_X86_REG_EIP, address);
            Stop();
        } else {
            LeftTheCode(address);
        }
        return;
    }
    // The goal is tested before the limits, so a goal stop is never counted and never faults.
    // m_callSteps > 0 keeps a stop address equal to the current eip from stopping at once.
    if (m_callSteps >= m_goal.steps ||
        (m_goal.stopAtAddress && m_callSteps > 0 && address == m_goal.address &&
         ReadRegister(UC_X86_REG_ESP) >= m_goal.minimumEsp)) {
        m_goalReached = true;
        Stop();
        return;
    }
    // With maxInstructions 100, the 101st instruction faults unexecuted and m_instructions stays
    // at 100.
    if (m_instructions >= m_options.maxInstructions) {
        Faulted(Fault::Kind::InstructionLimit, address, address);
        return;
    }
    // The clock and cancel are checked when m_instructions is 16383, 32767 and so on, once per
    // 16384 instructions.
    if (m_instructions % kClockInterval == kClockInterval - 1) {
        if (m_cancel.load()) return Faulted(Fault::Kind::Cancelled, address, address);
        if (Elapsed().count() >= m_options.timeLimitMs) {
            return Faulted(Fault::Kind::TimeLimit, address, address);
        }
    }
    m_lastInstruction = address;
    ++m_instructions;
    ++m_callSteps;
}

bool TrialSession::Machine::OnInvalidMemory(uc_mem_type type, uint32_t address) {
    switch (type) {
        case UC_MEM_FETCH_UNMAPPED:
        case UC_MEM_FETCH_PROT:
            // A fetch at the sentinel is the return to the pushed return address, which ends the
            // run normally.
            if (address == kReturnSentinel) {
                m_ending = Ending::Returned;
                Stop();
            } else {
                LeftTheCode(address);
            }
            break;
        case UC_MEM_WRITE_UNMAPPED:
        case UC_MEM_WRITE_PROT:
            Faulted(Fault::Kind::WriteUnmapped, address, m_lastInstruction);
            break;
        // Every remaining kind of invalid access is reported as a read.
        default:
            Faulted(Fault::Kind::ReadUnmapped, address, m_lastInstruction);
            break;
    }
    return false;
}

void TrialSession::Machine::OnInterrupt(uint32_t number) {
    // Vector 0 is a divide error and vector 6 an invalid opcode. Any other vector is reported with
    // its number in place of an address.
    if (number == 0) return Faulted(Fault::Kind::DivideError, 0, m_lastInstruction);
    if (number == 6) {
        return Faulted(Fault::Kind::InvalidInstruction, m_lastInstruction, m_lastInstruction);
    }
    Faulted(Fault::Kind::Interrupt, number, m_lastInstruction);
}

void TrialSession::Machine::OnWrite(StrayWrite::Area area, uint32_t address, int size) {
    // Only the first stray write is kept, for JudgeRun.
    if (m_strayWrite) return;
    m_strayWrite = StrayWrite{area, address, size, LineOf(m_lastInstruction)};
}

// Taken at the start of each Advance or StepOver, so the changes cover the latest action only.
void TrialSession::Machine::Snapshot() {
    m_previous = Current();
    m_previousStack = ReadStackTop();
}

void TrialSession::Machine::Advance(const Goal& goal) {
    // Once the run has ended, or if setup failed, stepping and running do nothing.
    if (!m_ready || Ended()) return;
    Snapshot();
    Execute(goal);
}

void TrialSession::Machine::Execute(const Goal& goal) {
    m_goal = goal;
    m_callSteps = 0;
    m_stopRequested = false;
    m_goalReached = false;
    m_callStart = std::chrono::steady_clock::now();
    // Runs until eip reaches kReturnSentinel, with no timeout and no count. Every other stop comes
    // from the hooks.
    const uc_err error = uc_emu_start(m_uc, ReadRegister(UC_X86_REG_EIP), kReturnSentinel, 0, 0);
    m_ranFor += std::chrono::steady_clock::now() - m_callStart;
    ConcludeStart(error);
}

// What an emulation call that the hooks did not explain means.
void TrialSession::Machine::ConcludeStart(uc_err error) {
    // A fault raised by a hook during an instruction that OnInstruction already counted is taken
    // back off the count. For example, a div by zero that was counted and then interrupted loses
    // 1. Limit, time, cancel and outside-code faults are left alone.
    if (m_fault) {
        // The faulting instruction did not complete.
        const bool atInstruction = m_fault->kind != Fault::Kind::InstructionLimit &&
                                   m_fault->kind != Fault::Kind::TimeLimit &&
                                   m_fault->kind != Fault::Kind::Cancelled &&
                                   m_fault->kind != Fault::Kind::OutsideCode;
        if (atInstruction && m_instructions > 0) --m_instructions;
        return;
    }
    // The run already ended as Returned or FellOffEnd through a hook.
    if (m_ending != Ending::NotEnded) return;
    const uint32_t eip = ReadRegister(UC_X86_REG_EIP);
    if (error == UC_ERR_INSN_INVALID) {
        // The hook saw the instruction before it failed to decode.
        if (m_lastInstruction == eip && m_instructions > 0) --m_instructions;
        return Faulted(Fault::Kind::InvalidInstruction, eip, eip);
    }
    if (error != UC_ERR_OK) {
        Faulted(Fault::Kind::Emulator, eip, eip);
        // The engine's own error text is appended to the message.
        m_fault->message += std::string(" ") + uc_strerror(error);
        return;
    }
    // The engine stopped at its until-address, the return sentinel.
    if (eip == kReturnSentinel) {
        m_ending = Ending::Returned;
    } else if (!m_goalReached) {
        // The emulator stopped by itself: hlt does that.
        uint8_t opcode = 0;
        uc_mem_read(m_uc, m_lastInstruction, &opcode, 1);
        Faulted(opcode == 0xF4 ? Fault::Kind::SystemInstruction : Fault::Kind::Emulator,
                m_lastInstruction, m_lastInstruction);
        if (m_instructions > 0) --m_instructions;
    }
}

void TrialSession::Machine::StepOver() {
    if (!m_ready || Ended()) return;
    const uint32_t eip = ReadRegister(UC_X86_REG_EIP);
    uint8_t bytes[16] = {};
    // The bytes at eip are read before stepping, so IsCall judges the instruction that is about to
    // run.
    uc_mem_read(m_uc, eip, bytes, sizeof bytes);
    const uint32_t espBefore = ReadRegister(UC_X86_REG_ESP);
    Snapshot();
    Execute(Goal{.steps = 1});
    if (Ended() || !IsCall(bytes, sizeof bytes)) return;
    uint32_t returnAddress = 0;
    // Continues only if the step pushed exactly 4 bytes. A far call pushes 8, so it stays a single
    // step.
    if (ReadRegister(UC_X86_REG_ESP) != espBefore - 4 ||
        !ReadDword(espBefore - 4, &returnAddress)) {
        return;
    }
    // Recursion passes the same address deeper in the stack: only the return that pops this
    // call's return address counts.
    Execute(Goal{.stopAtAddress = true, .address = returnAddress, .minimumEsp = espBefore});
}

void TrialSession::Machine::RunToLine(int line) {
    const std::vector<nasm::LineBytes>& lines = m_listing.Lines();
    // Takes the first listing entry at or after `line` that produced bytes, which depends on
    // Lines() being in line order. With no such entry the run goes to its end.
    const auto target = std::find_if(lines.begin(), lines.end(), [line](const auto& bytes) {
        return bytes.line >= line && !bytes.bytes.empty();
    });
    if (target == lines.end()) return RunToEnd();
    // minimumEsp is 0, so any esp matches. When the target is the current eip, the run continues
    // until that address comes round again.
    Advance(Goal{.stopAtAddress = true, .address = kCodeBase + target->offset});
}

// ---- State --------------------------------------------------------------------------------

Registers TrialSession::Machine::ReadRegisters() const {
    uint32_t values[std::size(kRegisterIds)];
    for (size_t i = 0; i < std::size(kRegisterIds); ++i) values[i] = ReadRegister(kRegisterIds[i]);
    Registers r;
    r.eax = values[0];
    r.ebx = values[1];
    r.ecx = values[2];
    r.edx = values[3];
    r.esi = values[4];
    r.edi = values[5];
    r.ebp = values[6];
    r.esp = values[7];
    r.eip = values[8];
    r.eflags = values[9];
    return r;
}

StackTop TrialSession::Machine::StackTopAt(uint32_t esp) const {
    StackTop top;
    top.address = esp;
    for (size_t i = 0; i < kStackTopDwords; ++i) {
        // The sum is computed in 64 bits so an esp near 4 GB does not wrap. Only dwords wholly
        // inside the stack mapping are read.
        const uint64_t address = static_cast<uint64_t>(esp) + 4 * i;
        top.readable[i] = address >= kStackBase && address + 4 <= kStackEnd &&
                          ReadDword(static_cast<uint32_t>(address), &top.dwords[i]);
    }
    return top;
}

Changes TrialSession::Machine::ChangedSinceLastStep() const {
    Changes changes;
    const Registers now = Current();
    for (size_t i = 0; i < kRegisterNames.size(); ++i) {
        changes.registers[i] = RegisterValue(now, i) != RegisterValue(m_previous, i);
    }
    for (size_t i = 0; i < kFlags.size(); ++i) {
        changes.flags[i] = ((now.eflags ^ m_previous.eflags) & kFlags[i].mask) != 0;
    }
    // A dword changed when it was shown before with another value, or was pushed since.
    const StackTop top = ReadStackTop();
    for (size_t i = 0; i < kStackTopDwords; ++i) {
        const uint32_t address = top.address + 4 * static_cast<uint32_t>(i);
        // Addresses below the previous top were pushed since it was taken. For example, after one
        // push from 0x1FFEF4 to 0x1FFEF0, entry 0 is marked changed and entry 1 is compared with
        // the previous entry 0.
        if (address < m_previousStack.address) {
            changes.stack[i] = top.readable[i];
            continue;
        }
        const uint32_t index = (address - m_previousStack.address) / 4;
        // A dword that lies above the previous window, or that was not readable before, is
        // reported as unchanged.
        if (index < kStackTopDwords && m_previousStack.readable[index]) {
            changes.stack[i] = m_previousStack.dwords[index] != top.dwords[i];
        }
    }
    return changes;
}

Report TrialSession::Machine::MakeReport() const {
    Report report;
    report.mode = m_options.mode;
    report.arguments = m_arguments;
    // When setup failed, only the failure is reported and ran stays unset.
    if (!m_ready) {
        report.failure = m_failure;
        return report;
    }
    report.ran = true;
    report.before = m_initial;
    // Current() is used, so a faulted run reports the faulting instruction as eip.
    report.after = Current();
    report.instructions = m_instructions;
    report.ending = m_ending;
    report.fault = m_fault;
    // Only a return or a fall-off-the-end is judged. A fault or an unfinished run leaves checks
    // empty, which ChecksPassed counts as not passed.
    if (m_ending == Ending::Returned || m_ending == Ending::FellOffEnd) {
        EndState state;
        state.mode = m_options.mode;
        state.ending = m_ending;
        state.argumentCount = m_arguments.size();
        state.before = m_initial;
        state.after = report.after;
        state.callerEbp = kCallerEbp;
        state.returnSlot = m_returnSlot;
        state.strayWrite = m_strayWrite;
        report.checks = JudgeRun(state);
    }
    for (size_t i = 0; i < m_arguments.size(); ++i) {
        if (!m_arguments[i].IsPointer()) continue;
        // Reads back only the argument's own bytes, without the slack. Integers are skipped, but
        // each buffer keeps the argument's original index.
        BufferAfter buffer{i, m_buffers[i].start, std::vector<uint8_t>(m_buffers[i].size)};
        if (!buffer.bytes.empty()) {
            uc_mem_read(m_uc, buffer.address, buffer.bytes.data(), buffer.bytes.size());
        }
        report.buffers.push_back(std::move(buffer));
    }
    return report;
}

// ---- The session --------------------------------------------------------------------------

TrialSession::TrialSession(std::vector<uint8_t> code, nasm::ListingMap listing,
                           std::vector<Argument> arguments, RunOptions options)
    : m_machine(std::make_unique<Machine>(std::move(code), std::move(listing), std::move(arguments),
                                          options)) {}
TrialSession::~TrialSession() = default;
// These public methods forward to the Machine. CurrentRegisters maps to Current, which carries the
// fault's eip after a fault.
bool TrialSession::Ready() const {
    return m_machine->Ready();
}
const std::string& TrialSession::Failure() const {
    return m_machine->Failure();
}
void TrialSession::Step() {
    m_machine->Step();
}
void TrialSession::StepOver() {
    m_machine->StepOver();
}
void TrialSession::RunToLine(int line) {
    m_machine->RunToLine(line);
}
void TrialSession::RunToEnd() {
    m_machine->RunToEnd();
}
void TrialSession::Cancel() {
    m_machine->Cancel();
}
bool TrialSession::Ended() const {
    return m_machine->Ended();
}
Ending TrialSession::GetEnding() const {
    return m_machine->GetEnding();
}
const std::optional<Fault>& TrialSession::GetFault() const {
    return m_machine->GetFault();
}
int TrialSession::CurrentLine() const {
    return m_machine->CurrentLine();
}
Registers TrialSession::CurrentRegisters() const {
    return m_machine->Current();
}
Registers TrialSession::InitialRegisters() const {
    return m_machine->Initial();
}
StackTop TrialSession::CurrentStackTop() const {
    return m_machine->ReadStackTop();
}
Changes TrialSession::ChangedSinceLastStep() const {
    return m_machine->ChangedSinceLastStep();
}
uint64_t TrialSession::Instructions() const {
    return m_machine->Instructions();
}
Report TrialSession::MakeReport() const {
    return m_machine->MakeReport();
}

}  // namespace emulator
