// The checks of the calling convention and the sentences for faults.
#include "app/emulator/judgement.h"

#include <cstdio>

namespace emulator {
namespace {

Check Verdict(const char* name, bool passed, std::string message) {
    return Check{name, passed, std::move(message)};
}

// Zero arguments give plain "ret"; three arguments give "ret 12".
std::string RetFor(size_t argumentCount) {
    return argumentCount == 0 ? "ret" : "ret " + std::to_string(4 * argumentCount);
}

std::string ArgumentBytes(size_t argumentCount) {
    return std::to_string(argumentCount) + " 个参数 × 4 = " + std::to_string(4 * argumentCount) +
           " 字节";
}

// Stdcall: the callee removes its arguments, so `ret` must take exactly 4 × count bytes.
Check StackAfterReturn(const EndState& state) {
    // A plain ret leaves esp at returnSlot + 4, and "ret N" leaves it at returnSlot + 4 + N. For
    // example, two arguments and "ret 8" give removed 8, which equals wanted 8. A negative value
    // means esp ended below the slot.
    const int64_t removed =
        static_cast<int64_t>(state.after.esp) - (static_cast<int64_t>(state.returnSlot) + 4);
    const int64_t wanted = 4 * static_cast<int64_t>(state.argumentCount);
    if (removed == wanted) {
        return Verdict("stack", true,
                       "栈平衡：返回时移除了 " + std::to_string(removed) + " 字节参数，正好是 " +
                           ArgumentBytes(state.argumentCount) + "（stdcall），" +
                           RetFor(state.argumentCount) + " 正确。");
    }
    std::string message = "栈不平衡：返回时移除了 " + std::to_string(removed) + " 字节参数，而 " +
                          ArgumentBytes(state.argumentCount) + "；";
    // Only a value a single "ret N" could produce (non-negative, a multiple of 4, within its
    // 16-bit immediate) is blamed on the return instruction. For example, "ret" with two arguments
    // gives removed 0 and advice to use "ret 8".
    if (removed >= 0 && removed % 4 == 0 && removed <= 0xFFFF) {
        message += "返回指令应当是 " + RetFor(state.argumentCount) + "，而不是 " +
                   (removed == 0 ? std::string("ret") : "ret " + std::to_string(removed)) + "。";
    } else {
        message += "返回前的 push 与 pop 不成对（或改动了 esp），应当恢复 esp 后用 " +
                   RetFor(state.argumentCount) + " 返回。";
    }
    return Verdict("stack", false, message + "调用者的栈会因此错位，随后崩溃。");
}

// A subroutine body that runs to its end must leave esp where it found it: the code after it
// (the rest of the subroutine) relies on it.
Check StackAtEnd(const EndState& state) {
    // In Function mode, reaching the end without returning always fails, whatever esp is.
    if (state.mode == RunMode::Function) {
        return Verdict("stack", false,
                       "代码执行到了末尾却没有返回：作为完整函数运行时应当以 " +
                           RetFor(state.argumentCount) + " 结束。");
    }
    // The difference is negative when esp ended lower, meaning more pushes than pops; one
    // unmatched push gives -4.
    const int64_t difference =
        static_cast<int64_t>(state.after.esp) - static_cast<int64_t>(state.before.esp);
    if (difference == 0) {
        return Verdict("stack", true, "栈平衡：代码执行到末尾时 esp 与开始时相同。");
    }
    const std::string bytes = std::to_string(difference < 0 ? -difference : difference);
    return Verdict("stack", false,
                   "栈不平衡：代码执行到末尾时 esp 比开始时" +
                       std::string(difference < 0 ? "少了 " + bytes + " 字节（push 多于 pop）"
                                                  : "多了 " + bytes + " 字节（pop 多于 push）") +
                       "，子程序后面的代码会用错位的栈。");
}

Check StackCheck(const EndState& state) {
    return state.ending == Ending::Returned ? StackAfterReturn(state) : StackAtEnd(state);
}

// ebx, esi, edi and ebp belong to the caller. A return through the sentinel leaves the
// subroutine as well, so ebp must be the caller's again; running off the end stays inside the
// subroutine, whose ebp must stay its own.
Check RegistersCheck(const EndState& state) {
    struct Kept {
        const char* name;
        uint32_t before;
        uint32_t after;
    };
    // Only a Subroutine run that returned compares ebp with the caller's. A Function run, or one
    // that ran off the end, compares it with ebp at the start.
    const uint32_t ebpWanted = state.mode == RunMode::Subroutine && state.ending == Ending::Returned
                                   ? state.callerEbp
                                   : state.before.ebp;
    const Kept kept[] = {{"ebx", state.before.ebx, state.after.ebx},
                         {"esi", state.before.esi, state.after.esi},
                         {"edi", state.before.edi, state.after.edi},
                         {"ebp", ebpWanted, state.after.ebp}};
    std::string changed;
    // Collects every changed register in the order ebx, esi, edi, ebp, so one message reports all
    // of them.
    for (const Kept& k : kept) {
        if (k.before == k.after) continue;
        if (!changed.empty()) changed += "，";
        changed += std::string(k.name) + " " + Hex32(k.before) + " → " + Hex32(k.after);
    }
    if (changed.empty()) {
        return Verdict("registers", true, "ebx、esi、edi、ebp 都保持了原值。");
    }
    return Verdict("registers", false,
                   "调用者需要保持的寄存器被改变了：" + changed +
                       "。请在开头 push、返回前 pop 保存并恢复它们。");
}

Check DirectionCheck(const EndState& state) {
    // Bit 10 of EFLAGS is the direction flag. It is read only at the end, so code that sets and
    // then clears it passes.
    if ((state.after.eflags & (1u << 10)) == 0) {
        return Verdict("direction", true, "方向标志 DF 是 0（已清除）。");
    }
    return Verdict(
        "direction", false,
        "方向标志 DF 仍是 1：用过 std 之后要用 cld 清除，否则调用者的串操作会反向进行。");
}

const char* AreaName(StrayWrite::Area area) {
    switch (area) {
        case StrayWrite::Area::Code:
            return "代码本身";
        case StrayWrite::Area::CallerFrame:
            return "调用者的栈帧（参数之上）";
        case StrayWrite::Area::BufferSlack:
            return "参数缓冲区之外（越界）";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

Check WritesCheck(const EndState& state) {
    // The end state holds at most one stray write, so at most one is reported.
    if (!state.strayWrite) {
        return Verdict("writes", true, "没有写到栈和参数缓冲区以外的内存。");
    }
    const StrayWrite& write = *state.strayWrite;
    return Verdict("writes", false,
                   LineText(write.line) + "向 " + Hex32(write.address) + " 写入了 " +
                       std::to_string(write.size) + " 字节，那里是" + AreaName(write.area) +
                       "，不在栈和参数缓冲区之内（只报告第一次）。");
}

std::string JumpKind(const Fault& fault) {
    return "跳转（或调用、返回）到了代码之外的地址 " + Hex32(fault.address) +
           "：试运行中只有这段代码本身，不能调用 Windows API 或其他程序的代码";
}

}  // namespace

// "0x", eight digits and the terminator fit in 16 chars; 0x401000 gives "0x00401000".
std::string Hex32(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// A zero or negative line means the instruction has no source line.
std::string LineText(int line) {
    return line > 0 ? "第 " + std::to_string(line) + " 行" : "（没有对应源代码行的指令）";
}

// Every check runs and all four verdicts are returned, even when an earlier check fails.
std::vector<Check> JudgeRun(const EndState& state) {
    return {StackCheck(state), RegistersCheck(state), DirectionCheck(state), WritesCheck(state)};
}

// The advice on mov esp, ebp and pop ebp is added only in Subroutine mode.
std::string BadReturnMessage(const Fault& fault, RunMode mode) {
    return LineText(fault.line) + "：返回到了代码之外的地址 " + Hex32(fault.address) +
           "：栈顶不是返回地址（push 与 pop 不成对，或改动了 esp）" +
           (mode == RunMode::Subroutine ? "。在子程序中直接返回，要先 mov esp, ebp 和 pop ebp。"
                                        : "。");
}

std::string FaultMessage(const Fault& fault) {
    const std::string at = LineText(fault.line) + "：";
    switch (fault.kind) {
        case Fault::Kind::ReadUnmapped:
            return at + "读取了无效的内存地址 " + Hex32(fault.address) + "。";
        case Fault::Kind::WriteUnmapped:
            return at + "写入了无效的内存地址 " + Hex32(fault.address) + "。";
        case Fault::Kind::FetchUnmapped:
            return at + "在无效的地址 " + Hex32(fault.address) + " 取指令。";
        case Fault::Kind::OutsideCode:
            return at + JumpKind(fault) + "。";
        case Fault::Kind::InvalidInstruction:
            return at + "无效指令（地址 " + Hex32(fault.eip) + "）。";
        case Fault::Kind::DivideError:
            return at + "除法错误（#DE）：除数为 0，或商超出了目标寄存器的范围。";
        // For an interrupt the `address` field carries its number, printed in decimal.
        case Fault::Kind::Interrupt:
            return at + "中断或系统调用（编号 " + std::to_string(fault.address) +
                   "）：试运行中没有操作系统。";
        // The limit and cancel sentences place the line inside the sentence rather than as a
        // prefix.
        case Fault::Kind::InstructionLimit:
            return "执行的指令数达到上限，停在" + LineText(fault.line) +
                   "：可能是死循环（命令行 pellicor --run 可以用 --max-steps 提高上限）。";
        case Fault::Kind::TimeLimit:
            return "运行时间达到上限，停在" + LineText(fault.line) + "：可能是死循环。";
        case Fault::Kind::Cancelled:
            return "运行被中止，停在" + LineText(fault.line) + "。";
        case Fault::Kind::Emulator:
            return at + "模拟器出错（" + Hex32(fault.address) + "）。";
        case Fault::Kind::SystemInstruction:
            return at + "hlt、syscall、sysenter 这类指令需要操作系统，试运行中没有操作系统。";
    }
    // Reached only for a value outside the enumerators; it gives just the line prefix.
    return at;
}

}  // namespace emulator
