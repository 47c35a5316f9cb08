// Real routines run to their end: the return value, the four checks with their verdicts, the
// buffers after the run, and each kind of fault pointing at its source line.
#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "tests/emulator/assemble.h"

namespace {

using emulator::Argument;
using emulator::Ending;
using emulator::Fault;
using emulator::Report;
using emulator::RunMode;
using emulator_test::FindCheck;
using emulator_test::RunRoutine;

// `ret` is spliced in as the last line (line 7).
std::string AddTwo(const std::string& ret) {
    // The frame makes [ebp+8] the first argument and [ebp+12] the second, so eax ends as their
    // sum. The six fixed lines plus the spliced return make seven instructions, which is the count
    // the tests expect.
    return "push ebp\n"
           "mov ebp, esp\n"
           "mov eax, [ebp+8]\n"
           "add eax, [ebp+12]\n"
           "mov edx, 0\n"
           "pop ebp\n" +
           ret + "\n";
}

// Two dword arguments occupy 8 bytes, so only `ret 8` removes exactly what the caller pushed. `ret
// 4`, a bare `ret` and `ret 12` each leave esp off by 4, 8 or 4 bytes and must fail only the stack
// check. In every case eax is still 40 + 2 = 42.
TEST(TrialRun, AddingTwoArgumentsJudgesEachReturn) {
    SKIP_WITHOUT_EMULATOR();
    struct Case {
        const char* ret;
        bool passes;
        const char* says;  // a fragment the stack check's message holds
    };
    const Case cases[] = {
        {"ret 8", true, "ret 8 正确"},
        {"ret 4", false, "应当是 ret 8，而不是 ret 4"},
        {"ret", false, "应当是 ret 8，而不是 ret。"},
        {"ret 12", false, "应当是 ret 8，而不是 ret 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ret);
        const Report report =
            RunRoutine(AddTwo(c.ret), {Argument::Integer(40), Argument::Integer(2)});
        // report.failure says why the trial could not start; the remaining expectations only make
        // sense after a real run.
        ASSERT_TRUE(report.ran) << report.failure;
        EXPECT_FALSE(report.fault) << report.fault->message;
        EXPECT_EQ(report.ending, Ending::Returned);
        EXPECT_EQ(report.after.eax, 42u);
        // No branches or loops, so each of the seven lines executes exactly once.
        EXPECT_EQ(report.instructions, 7u);
        const emulator::Check* stack = FindCheck(report, "stack");
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->passed, c.passes);
        EXPECT_NE(stack->message.find(c.says), std::string::npos) << stack->message;
        // A failed check turns an otherwise clean run into exit code 4, while a run where every
        // check passes gives 0.
        EXPECT_EQ(report.ExitCode(), c.passes ? 0 : 4);
        // The other checks pass whatever the return.
        for (const char* name : {"registers", "direction", "writes"}) {
            ASSERT_NE(FindCheck(report, name), nullptr);
            EXPECT_TRUE(FindCheck(report, name)->passed) << name;
        }
    }
}

// static_cast<uint32_t>(-50) is 4294967246; adding 8 gives 4294967254, which is 0xFFFFFFD6 and,
// read as signed, -42. The report text must show all three readings of eax.
TEST(TrialRun, NegativeArgumentsAndSignedResult) {
    SKIP_WITHOUT_EMULATOR();
    const Report report = RunRoutine(
        AddTwo("ret 8"), {Argument::Integer(static_cast<uint32_t>(-50)), Argument::Integer(8)});
    EXPECT_EQ(static_cast<int32_t>(report.after.eax), -42);
    const std::string text = emulator::FormatReportText(report);
    EXPECT_NE(text.find("eax = -42"), std::string::npos) << text;
    EXPECT_NE(text.find("无符号 4294967254"), std::string::npos) << text;
    EXPECT_NE(text.find("0xFFFFFFD6"), std::string::npos) << text;
}

// ebx is a register the caller expects kept. Both routines compute 5 + 5 = 10 with lea, but only
// the second saves and restores ebx.
TEST(TrialRun, KeptRegistersClobberedOrSavedAndRestored) {
    SKIP_WITHOUT_EMULATOR();
    const std::string clobbers =
        "mov ebx, [esp+4]\n"
        "lea eax, [ebx+ebx]\n"
        "ret 4\n";
    // After `push ebx`, the argument moves from [esp+4] to [esp+8].
    const std::string keeps =
        "push ebx\n"
        "mov ebx, [esp+8]\n"
        "lea eax, [ebx+ebx]\n"
        "pop ebx\n"
        "ret 4\n";
    const Report bad = RunRoutine(clobbers, {Argument::Integer(5)});
    const Report good = RunRoutine(keeps, {Argument::Integer(5)});
    EXPECT_EQ(bad.after.eax, 10u);
    EXPECT_EQ(good.after.eax, 10u);
    ASSERT_NE(FindCheck(bad, "registers"), nullptr);
    EXPECT_FALSE(FindCheck(bad, "registers")->passed);
    // The message gives ebx's starting fill value and what the routine left there, here the
    // argument 5 it loaded.
    EXPECT_NE(FindCheck(bad, "registers")->message.find("ebx 0x0B0B0B0B → 0x00000005"),
              std::string::npos)
        << FindCheck(bad, "registers")->message;
    EXPECT_EQ(bad.ExitCode(), 4);
    EXPECT_TRUE(FindCheck(good, "registers")->passed);
    EXPECT_EQ(good.ExitCode(), 0);
}

// Bit 10 of EFLAGS is the direction flag. `std` sets it and `cld` clears it, and the direction
// check fails only when a routine returns with it still set.
TEST(TrialRun, DirectionFlagLeftSetFails) {
    SKIP_WITHOUT_EMULATOR();
    // With no arguments a bare `ret` balances the stack, so the direction check is the only one
    // that can fail here.
    const Report left = RunRoutine("std\nxor eax, eax\nret\n", {});
    const Report cleared = RunRoutine("std\nxor eax, eax\ncld\nret\n", {});
    EXPECT_FALSE(FindCheck(left, "direction")->passed);
    EXPECT_NE(FindCheck(left, "direction")->message.find("cld"), std::string::npos);
    EXPECT_TRUE(left.after.eflags & (1u << 10));
    EXPECT_TRUE(FindCheck(cleared, "direction")->passed);
    EXPECT_EQ(cleared.ExitCode(), 0);
}

// With ecx = -1, `repne scasb` decrements ecx once per byte scanned, including the terminating
// zero. For "hello", ecx ends at -7, `not` gives 6, and `lea eax, [ecx-1]` gives 5. An empty
// string gives -2, then 1, then 0.
TEST(TrialRun, StringLengthOverATextArgument) {
    SKIP_WITHOUT_EMULATOR();
    // The text argument is encoded in the ANSI code page set for this scope. The expected 6 for
    // 中文ab counts two bytes for each of the two Chinese characters.
    platform::ScopedAnsiCodePage page(936);
    const std::string strlen =
        "push edi\n"
        "mov edi, [esp+8]\n"
        "xor eax, eax\n"
        "mov ecx, -1\n"
        "repne scasb\n"
        "not ecx\n"
        "lea eax, [ecx-1]\n"
        "pop edi\n"
        "ret 4\n";
    struct Case {
        const char* text;
        uint32_t length;  // in code-page bytes
    };
    for (const Case c : {Case{"", 0}, Case{"hello", 5}, Case{"中文ab", 6}}) {
        SCOPED_TRACE(c.text);
        const emulator::ArgumentParse text = emulator::ParseArgument(std::string("text:") + c.text);
        ASSERT_TRUE(text.ok);
        const Report report = RunRoutine(strlen, {text.argument});
        EXPECT_EQ(report.after.eax, c.length);
        EXPECT_EQ(report.ExitCode(), 0) << emulator::FormatReportText(report);
        ASSERT_EQ(report.buffers.size(), 1u);
        // The routine only reads its buffer, so the bytes reported after the run equal those
        // passed in.
        EXPECT_EQ(report.buffers[0].bytes, text.argument.bytes);
    }
}

// After `push edi`, the three arguments sit at [esp+8], [esp+12] and [esp+16]. `rep stosb` stores
// al ecx times, and `ret 12` removes all three dwords.
TEST(TrialRun, FillingAByteBufferShowsItAfter) {
    SKIP_WITHOUT_EMULATOR();
    const std::string fill =
        "push edi\n"
        "mov edi, [esp+8]\n"
        "mov ecx, [esp+12]\n"
        "mov al, [esp+16]\n"
        "rep stosb\n"
        "pop edi\n"
        "ret 12\n";
    const Report report =
        RunRoutine(fill, {Argument::ZeroBuffer(6), Argument::Integer(5), Argument::Integer('A')});
    EXPECT_EQ(report.ExitCode(), 0) << emulator::FormatReportText(report);
    ASSERT_EQ(report.buffers.size(), 1u);
    // argument is the index of the argument the buffer belongs to; the buffer was passed first.
    EXPECT_EQ(report.buffers[0].argument, 0u);
    // Five 'A' bytes are written into a six-byte zeroed buffer, so the last byte keeps its 0.
    EXPECT_EQ(report.buffers[0].bytes, (std::vector<uint8_t>{'A', 'A', 'A', 'A', 'A', 0}));
    const std::string text = emulator::FormatReportText(report);
    EXPECT_NE(text.find("41 41 41 41 41 00"), std::string::npos) << text;
    EXPECT_NE(text.find("“AAAAA”"), std::string::npos) << text;
}

TEST(TrialRun, WritesPastABufferOrIntoTheCodeFail) {
    SKIP_WITHOUT_EMULATOR();
    // Six bytes asked, seven written: the seventh lands in the mapping's slack.
    const std::string overrun =
        "push edi\n"
        "mov edi, [esp+8]\n"
        "mov ecx, 7\n"
        "mov al, 1\n"
        "rep stosb\n"
        "pop edi\n"
        "ret 4\n";
    // `rep stosb` is the routine's fifth line, and the write check must name that line as the
    // source of the stray byte.
    const Report past = RunRoutine(overrun, {Argument::ZeroBuffer(6)});
    ASSERT_NE(FindCheck(past, "writes"), nullptr);
    EXPECT_FALSE(FindCheck(past, "writes")->passed);
    EXPECT_NE(FindCheck(past, "writes")->message.find("第 5 行"), std::string::npos)
        << FindCheck(past, "writes")->message;
    // The routine writes an absolute address that the test treats as inside the code, and the
    // message must name both that address and the first line.
    const Report code = RunRoutine("mov byte [0x00401000], 0x90\nret\n", {});
    EXPECT_FALSE(FindCheck(code, "writes")->passed);
    EXPECT_NE(FindCheck(code, "writes")->message.find("0x00401000"), std::string::npos);
    EXPECT_NE(FindCheck(code, "writes")->message.find("第 1 行"), std::string::npos);
    // Writing one's own arguments is the callee's right.
    const Report own = RunRoutine("mov dword [esp+4], 7\nret 4\n", {Argument::Integer(1)});
    EXPECT_TRUE(FindCheck(own, "writes")->passed);
}

// One expected fault: the routine and its arguments, the fault kind, the fault address, the
// routine line it is charged to, and a fragment of its message.
struct FaultCase {
    const char* name;
    std::string source;
    std::vector<Argument> arguments;
    Fault::Kind kind;
    // Zero means the address is not compared; see the `if (c.address)` below.
    uint32_t address;
    int line;
    const char* says;
    uint64_t completed;  // instructions that completed before the fault
};

// A transfer out of the code (call, ret, jmp) counts as completed and the fault is charged to its
// line. A faulting div, ud2, int, hlt or sysenter does not count. For example, `push 0; push 0;
// call` completes three instructions, but `mov; xor; xor; div` completes only three, with div
// faulting. The wild write lands at 0x12345678 + 4 = 0x1234567C, ud2 sits one byte past the
// one-byte nop, and the interrupt case carries its vector 0x2e in the address field.
TEST(TrialRun, FaultsNameTheKindAddressAndLine) {
    SKIP_WITHOUT_EMULATOR();
    const FaultCase cases[] = {
        {"null pointer read",
         "mov ecx, [esp+4]\nxor eax, eax\nmov eax, [ecx]\nret 4\n",
         {Argument::Integer(0)},
         Fault::Kind::ReadUnmapped,
         0,
         3,
         "第 3 行",
         2},
        {"write through a wild pointer",
         "mov eax, 0x12345678\nmov [eax+4], eax\nret\n",
         {},
         Fault::Kind::WriteUnmapped,
         0x1234567C,
         2,
         "0x1234567C",
         1},
        // A relative call to a fixed address lands elsewhere once the code is not at 0.
        {"call to a Windows API address",
         "push 0\npush 0\ncall dword 0x7C801D7B\nret\n",
         {},
         Fault::Kind::OutsideCode,
         emulator::kCodeBase + 0x7C801D7B,
         3,
         "第 3 行",
         3},
        {"call through a register",
         "mov eax, 0x7C801D7B\ncall eax\nret\n",
         {},
         Fault::Kind::OutsideCode,
         0x7C801D7B,
         2,
         "0x7C801D7B",
         2},
        {"return to garbage",
         "push 0x1000\nret\n",
         {},
         Fault::Kind::OutsideCode,
         0x1000,
         2,
         "第 2 行：返回到了代码之外的地址 0x00001000",
         2},
        {"jump into the stack", "jmp esp\n", {}, Fault::Kind::OutsideCode, 0, 1, "第 1 行", 1},
        {"division by zero",
         "mov eax, 10\nxor edx, edx\nxor ecx, ecx\ndiv ecx\nret\n",
         {},
         Fault::Kind::DivideError,
         0,
         4,
         "第 4 行",
         3},
        {"quotient too large",
         "mov edx, 5\nmov eax, 0\nmov ecx, 1\ndiv ecx\nret\n",
         {},
         Fault::Kind::DivideError,
         0,
         4,
         "#DE",
         3},
        {"invalid instruction",
         "nop\nud2\nret\n",
         {},
         Fault::Kind::InvalidInstruction,
         0x00401001,
         2,
         "无效指令",
         1},
        {"interrupt", "nop\nint 0x2e\nret\n", {}, Fault::Kind::Interrupt, 0x2e, 2, "中断", 1},
        {"halt", "nop\nhlt\nret\n", {}, Fault::Kind::SystemInstruction, 0, 2, "hlt", 1},
        {"system call",
         "nop\nnop\nsysenter\nret\n",
         {},
         Fault::Kind::SystemInstruction,
         0,
         3,
         "第 3 行",
         2},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Report report = RunRoutine(c.source, c.arguments);
        // Any fault stops the run before the checks: checks stay empty, ending is Faulted and the
        // exit code is 5, whatever the kind.
        ASSERT_TRUE(report.fault);
        EXPECT_EQ(report.fault->kind, c.kind) << report.fault->message;
        // The null-pointer and divide cases fault at or without an address of 0, so their address
        // goes unchecked.
        if (c.address) {
            EXPECT_EQ(report.fault->address, c.address);
        }
        EXPECT_EQ(report.fault->line, c.line);
        EXPECT_NE(report.fault->message.find(c.says), std::string::npos) << report.fault->message;
        EXPECT_EQ(report.ExitCode(), 5);
        EXPECT_TRUE(report.checks.empty());
        EXPECT_EQ(report.ending, Ending::Faulted);
        EXPECT_EQ(report.instructions, c.completed);
    }
}

// The limit counts executed instructions. The fault is charged to the instruction that would have
// run next, here `inc eax` on the routine's third line; the label line holds no instruction.
TEST(TrialRun, EndlessLoopStopsAtTheLimitNamingTheLine) {
    SKIP_WITHOUT_EMULATOR();
    const std::string loop =
        "xor eax, eax\n"
        "again:\n"
        "inc eax\n"
        "jmp again\n";
    emulator::RunOptions options;
    options.maxInstructions = 100001;
    const Report report = RunRoutine(loop, {}, options);
    ASSERT_TRUE(report.fault);
    EXPECT_EQ(report.fault->kind, Fault::Kind::InstructionLimit);
    EXPECT_EQ(report.instructions, 100001u);
    // xor, then inc/jmp pairs: the 100,001st instruction is a jmp, the next one an inc.
    EXPECT_EQ(report.after.eax, 50000u);
    EXPECT_EQ(report.fault->line, 3);
    EXPECT_NE(report.fault->message.find("第 3 行"), std::string::npos);
    // The limit is raised where it can be: on the command line.
    EXPECT_NE(report.fault->message.find("--max-steps"), std::string::npos);
    EXPECT_EQ(report.ExitCode(), 5);

    // The step limit is set far above what can run in 50 ms, so the time limit stops the loop
    // first. It may stop before either the inc or the jmp, hence the routine's third or fourth
    // line.
    options.maxInstructions = 1'000'000'000'000;
    options.timeLimitMs = 50;
    const Report timed = RunRoutine(loop, {}, options);
    ASSERT_TRUE(timed.fault);
    EXPECT_EQ(timed.fault->kind, Fault::Kind::TimeLimit);
    EXPECT_TRUE(timed.fault->line == 3 || timed.fault->line == 4) << timed.fault->line;
}

// In subroutine mode ebp already points at a frame whose arguments are at [ebp+8] and [ebp+12], so
// the body computes 50 - 8 = 42. Each of its two instructions encodes in three bytes, so falling
// off the end leaves eip six bytes past kCodeBase.
TEST(TrialRun, SubroutineModeUsesTheExistingFrame) {
    SKIP_WITHOUT_EMULATOR();
    // The body of a subroutine: arguments at [ebp+8] and [ebp+12], falls off its end.
    const std::string body =
        "mov eax, [ebp+8]\n"
        "sub eax, [ebp+12]\n";
    emulator::RunOptions subroutine;
    subroutine.mode = RunMode::Subroutine;
    const Report report =
        RunRoutine(body, {Argument::Integer(50), Argument::Integer(8)}, subroutine);
    EXPECT_EQ(report.ending, Ending::FellOffEnd);
    EXPECT_EQ(report.after.eax, 42u);
    EXPECT_EQ(report.after.eip, emulator::kCodeBase + 6);
    EXPECT_EQ(report.ExitCode(), 0) << emulator::FormatReportText(report);

    // The same body run as a whole function reads the return address, not the arguments, and
    // running off its end is no return at all.
    const Report asFunction = RunRoutine(body, {Argument::Integer(50), Argument::Integer(8)});
    EXPECT_EQ(asFunction.ending, Ending::FellOffEnd);
    // Run as a whole function, the two arguments call for `ret 8`, and falling off the end is
    // judged against that.
    EXPECT_FALSE(FindCheck(asFunction, "stack")->passed);
    EXPECT_NE(FindCheck(asFunction, "stack")->message.find("ret 8"), std::string::npos);

    // A push without its pop leaves the subroutine's stack one dword short.
    const Report unbalanced =
        RunRoutine("push esi\nmov eax, [ebp+8]\n", {Argument::Integer(1)}, subroutine);
    // An extra `push esi` leaves esp 4 bytes below where the subroutine started.
    EXPECT_FALSE(FindCheck(unbalanced, "stack")->passed);
    EXPECT_NE(FindCheck(unbalanced, "stack")->message.find("少了 4 字节"), std::string::npos)
        << FindCheck(unbalanced, "stack")->message;

    // Leaving the subroutine itself: restore the caller's frame and remove the arguments.
    const Report leaves = RunRoutine("mov eax, [ebp+8]\nmov esp, ebp\npop ebp\nret 4\n",
                                     {Argument::Integer(9)}, subroutine);
    EXPECT_EQ(leaves.ending, Ending::Returned);
    EXPECT_EQ(leaves.after.eax, 9u);
    EXPECT_EQ(leaves.ExitCode(), 0) << emulator::FormatReportText(leaves);
    const Report leavesBadly = RunRoutine("mov eax, [ebp+8]\nmov esp, ebp\npop ebp\nret\n",
                                          {Argument::Integer(9)}, subroutine);
    EXPECT_FALSE(FindCheck(leavesBadly, "stack")->passed);
    EXPECT_NE(FindCheck(leavesBadly, "stack")->message.find("ret 4"), std::string::npos);
    // Returning from inside the frame takes a local for the return address.
    const Report insideFrame =
        RunRoutine("mov eax, [ebp+8]\nret 4\n", {Argument::Integer(9)}, subroutine);
    ASSERT_TRUE(insideFrame.fault);
    EXPECT_EQ(insideFrame.fault->kind, Fault::Kind::OutsideCode);
    EXPECT_NE(insideFrame.fault->message.find("mov esp, ebp"), std::string::npos)
        << insideFrame.fault->message;
    // Returning without restoring ebp leaves the caller's frame pointer wrong.
    const Report keepsEbp = RunRoutine("mov eax, [ebp+8]\nlea esp, [ebp+4]\nret 4\n",
                                       {Argument::Integer(9)}, subroutine);
    EXPECT_TRUE(FindCheck(keepsEbp, "stack")->passed);
    EXPECT_FALSE(FindCheck(keepsEbp, "registers")->passed);
}

TEST(TrialRun, WhatCannotStartSaysWhy) {
    SKIP_WITHOUT_EMULATOR();
    // An empty code image cannot start and gives exit code 2. Nine arguments exceed the limit of
    // eight the message names, even with a one-byte `ret` (0xC3) as code.
    const Report empty = emulator::RunTrial({}, nasm::ListingMap{}, {}, {});
    EXPECT_FALSE(empty.ran);
    EXPECT_FALSE(empty.failure.empty());
    EXPECT_EQ(empty.ExitCode(), 2);
    const std::vector<Argument> nine(9, Argument::Integer(1));
    const Report many = emulator::RunTrial({0xC3}, nasm::ListingMap{}, nine, {});
    EXPECT_FALSE(many.ran);
    EXPECT_NE(many.failure.find("最多 8 个"), std::string::npos);
}

TEST(TrialRun, WithoutEmulatorNothingRunsAndItSaysSo) {
    // This test only means something in a build without the emulator; there RunTrial must refuse
    // with the shared unavailability message.
    if (emulator::EmulatorAvailable()) GTEST_SKIP() << "this build has the emulator";
    const Report report = emulator::RunTrial({0xC3}, nasm::ListingMap{}, {}, {});
    EXPECT_FALSE(report.ran);
    EXPECT_EQ(report.failure, emulator::UnavailableMessage());
    EXPECT_EQ(report.ExitCode(), 2);
}

}  // namespace
