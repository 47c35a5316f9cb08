// The stepping session as the window drives it: line by line through a loop with the registers
// after each step, stepping over a call, running to a line, the stack top and what changed.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/emulator/assemble.h"

namespace {

using emulator::Ending;
using emulator::TrialSession;

// Assembles, then moves binary, listing and arguments into the session; returning it by value
// needs TrialSession to be movable.
emulator::TrialSession Session(const std::string& source,
                               std::vector<emulator::Argument> arguments = {},
                               emulator::RunOptions options = {}) {
    emulator_test::Assembled code = emulator_test::Assemble(source);
    return TrialSession(std::move(code.binary), std::move(code.listing), std::move(arguments),
                        options);
}

const std::string kLoop =
    "xor eax, eax\n"  // 1
    "mov ecx, 3\n"    // 2
    "top:\n"          // 3
    "add eax, ecx\n"  // 4
    "dec ecx\n"       // 5
    "jnz top\n"       // 6
    "ret\n";          // 7

// Position in kRegisterNames, the same order Changes::registers uses; returns size() when the name
// is absent.
size_t RegisterIndex(const char* name) {
    for (size_t i = 0; i < emulator::kRegisterNames.size(); ++i) {
        if (std::string(emulator::kRegisterNames[i]) == name) return i;
    }
    return emulator::kRegisterNames.size();
}

// Before any step, the current line is the first instruction's. "Changed" compares each value with
// the one before that step, so xor eax, eax on an eax already 0 is not marked. eax goes 0, 3, 5, 6
// as ecx goes 3, 2, 1, 0.
TEST(Stepping, ShortLoopLineByLineWithTheRegistersAfterEachStep) {
    SKIP_WITHOUT_EMULATOR();
    TrialSession session = Session(kLoop);
    ASSERT_TRUE(session.Ready()) << session.Failure();
    EXPECT_EQ(session.CurrentLine(), 1);
    struct After {
        int line;  // the next instruction's line
        uint32_t eax, ecx;
        bool eaxChanged, ecxChanged;
    };
    const After steps[] = {
        {2, 0, 0, false, false},  // xor eax, eax (eax was 0 already)
        {4, 0, 3, false, true},   // mov ecx, 3
        {5, 3, 3, true, false},   // add
        {6, 3, 2, false, true},   // dec
        {4, 3, 2, false, false},  // jnz taken
        {5, 5, 2, true, false},  {6, 5, 1, false, true}, {4, 5, 1, false, false},
        {5, 6, 1, true, false},  {6, 6, 0, false, true}, {7, 6, 0, false, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        session.Step();
        EXPECT_FALSE(session.Ended());
        EXPECT_EQ(session.CurrentLine(), steps[i].line);
        const emulator::Registers registers = session.CurrentRegisters();
        EXPECT_EQ(registers.eax, steps[i].eax);
        EXPECT_EQ(registers.ecx, steps[i].ecx);
        EXPECT_EQ(session.Instructions(), i + 1);
        const emulator::Changes changes = session.ChangedSinceLastStep();
        EXPECT_EQ(changes.registers[RegisterIndex("eax")], steps[i].eaxChanged);
        EXPECT_EQ(changes.registers[RegisterIndex("ecx")], steps[i].ecxChanged);
        EXPECT_TRUE(changes.registers[RegisterIndex("eip")]);
        EXPECT_FALSE(changes.registers[RegisterIndex("esp")]);
    }
    // dec to zero set ZF: the step that did it shows the flag changed.
    EXPECT_TRUE(session.CurrentRegisters().eflags & (1u << 6));
    // After ret the session has ended and CurrentLine is 0. A further Step leaves the count at 12
    // (11 + ret).
    session.Step();  // ret
    EXPECT_TRUE(session.Ended());
    EXPECT_EQ(session.GetEnding(), Ending::Returned);
    EXPECT_EQ(session.CurrentLine(), 0);
    session.Step();  // nothing more happens
    EXPECT_EQ(session.Instructions(), 12u);
    const emulator::Report report = session.MakeReport();
    EXPECT_EQ(report.after.eax, 6u);
    // Exit code 0: every check passes with eax = 6.
    EXPECT_EQ(report.ExitCode(), 0) << emulator::FormatReportText(report);
}

// RunToLine stops before the target line runs, first with ecx 2. From the line itself it runs
// round once more (ecx 1, eax 5). A label goes to the next line with bytes, and a line past the
// end runs to the end.
TEST(Stepping, RunToALineStopsEachTimeItComesRound) {
    SKIP_WITHOUT_EMULATOR();
    TrialSession session = Session(kLoop);
    session.RunToLine(6);
    EXPECT_EQ(session.CurrentLine(), 6);
    EXPECT_EQ(session.CurrentRegisters().ecx, 2u);
    session.RunToLine(6);  // from the line itself: the next time round
    EXPECT_EQ(session.CurrentLine(), 6);
    EXPECT_EQ(session.CurrentRegisters().ecx, 1u);
    EXPECT_EQ(session.CurrentRegisters().eax, 5u);
    session.RunToLine(3);  // a label: the next line with bytes
    EXPECT_EQ(session.CurrentLine(), 4);
    EXPECT_EQ(session.CurrentRegisters().ecx, 1u);
    session.RunToLine(99);  // past the last line: to the end
    EXPECT_TRUE(session.Ended());
    EXPECT_EQ(session.CurrentRegisters().eax, 6u);
}

// StepOver on a call runs to the line after it: mov, call, lea, mov and ret make 5 instructions,
// with eax = 2 × 2 = 4. On any other line it acts as Step. The second call doubles 4 to 8.
TEST(Stepping, StepOverRunsACallToItsReturn) {
    SKIP_WITHOUT_EMULATOR();
    const std::string calls =
        "mov ecx, 2\n"        // 1
        "call twice\n"        // 2
        "call twice\n"        // 3
        "ret\n"               // 4
        "twice:\n"            // 5
        "lea eax, [ecx*2]\n"  // 6
        "mov ecx, eax\n"      // 7
        "ret\n";              // 8
    TrialSession over = Session(calls);
    over.Step();
    over.StepOver();
    EXPECT_EQ(over.CurrentLine(), 3);
    EXPECT_EQ(over.CurrentRegisters().eax, 4u);
    EXPECT_EQ(over.Instructions(), 5u);  // mov, call, lea, mov, ret
    over.Step();                         // into the second call
    EXPECT_EQ(over.CurrentLine(), 6);
    over.StepOver();  // not a call: one instruction
    EXPECT_EQ(over.CurrentLine(), 7);
    over.RunToEnd();
    EXPECT_EQ(over.GetEnding(), Ending::Returned);
    EXPECT_EQ(over.CurrentRegisters().eax, 8u);
}

TEST(Stepping, StepOverARecursiveCallWaitsForItsOwnReturn) {
    SKIP_WITHOUT_EMULATOR();
    // count(n): n calls deep, returns through the same return address each time.
    const std::string recursive =
        "mov ecx, 3\n"    // 1
        "xor eax, eax\n"  // 2
        "call count\n"    // 3
        "ret\n"           // 4
        "count:\n"        // 5
        "inc eax\n"       // 6
        "dec ecx\n"       // 7
        "jz done\n"       // 8
        "call count\n"    // 9
        "done:\n"         // 10
        "ret\n";          // 11
    TrialSession session = Session(recursive);
    session.RunToLine(9);  // the first recursive call, one level deep
    ASSERT_EQ(session.CurrentLine(), 9);
    session.StepOver();
    EXPECT_EQ(session.CurrentLine(), 11);
    EXPECT_EQ(session.CurrentRegisters().eax, 3u);
    EXPECT_EQ(session.CurrentRegisters().ecx, 0u);
}

TEST(Stepping, StackTopShowsPushesAndMarksThem) {
    SKIP_WITHOUT_EMULATOR();
    TrialSession session = Session("push 0x11223344\npush 0x55\npop eax\npop eax\nret 4\n",
                                   {emulator::Argument::Integer(7)});
    // dwords[0] is [esp]: the return address at entry, with the argument 7 above it.
    const emulator::StackTop entry = session.CurrentStackTop();
    EXPECT_EQ(entry.dwords[1], 7u);  // [esp] the return address, [esp+4] the argument
    session.Step();
    emulator::StackTop top = session.CurrentStackTop();
    EXPECT_EQ(top.address, entry.address - 4);
    EXPECT_EQ(top.dwords[0], 0x11223344u);
    EXPECT_EQ(top.dwords[1], entry.dwords[0]);
    emulator::Changes changes = session.ChangedSinceLastStep();
    // After the push, the entry's [esp] value sits at index 1 yet is not marked, so changes follow
    // addresses, not indices: only the new slot counts.
    EXPECT_TRUE(changes.stack[0]);
    EXPECT_FALSE(changes.stack[1]);
    EXPECT_TRUE(changes.registers[RegisterIndex("esp")]);
    session.Step();
    session.Step();  // pop eax: nothing on the stack changed
    // Step 2 pushed 0x55 and step 3 popped it; a pop writes no memory, so no slot is marked.
    changes = session.ChangedSinceLastStep();
    for (bool changed : changes.stack) EXPECT_FALSE(changed);
    EXPECT_EQ(session.CurrentRegisters().eax, 0x55u);
}

TEST(Stepping, AFaultEndsTheSessionAtItsLine) {
    SKIP_WITHOUT_EMULATOR();
    TrialSession session = Session("xor ecx, ecx\nmov eax, [ecx]\nret\n");
    session.Step();
    // The faulting mov is not counted (1 instruction). eip stays on it, 2 bytes into the code,
    // after the 2-byte xor ecx, ecx.
    session.Step();
    EXPECT_TRUE(session.Ended());
    ASSERT_TRUE(session.GetFault());
    EXPECT_EQ(session.GetFault()->kind, emulator::Fault::Kind::ReadUnmapped);
    EXPECT_EQ(session.CurrentLine(), 2);
    EXPECT_EQ(session.CurrentRegisters().eip, emulator::kCodeBase + 2);
    EXPECT_EQ(session.Instructions(), 1u);
}

TEST(Stepping, LimitsCountOverTheWholeSession) {
    SKIP_WITHOUT_EMULATOR();
    emulator::RunOptions options;
    options.maxInstructions = 5;
    TrialSession session = Session("again:\ninc eax\njmp again\n", {}, options);
    session.Step();
    session.Step();
    session.Step();
    session.RunToEnd();
    ASSERT_TRUE(session.GetFault());
    EXPECT_EQ(session.GetFault()->kind, emulator::Fault::Kind::InstructionLimit);
    EXPECT_EQ(session.Instructions(), 5u);
    EXPECT_EQ(session.GetFault()->line, 3);
}

}  // namespace

namespace {

// Both limits are set out of reach, so only Cancel can stop the run. The 30 ms sleep lets RunToEnd
// start first, and join comes before any check of the session.
TEST(Stepping, CancelFromAnotherThreadStopsTheRun) {
    SKIP_WITHOUT_EMULATOR();
    emulator::RunOptions options;
    options.maxInstructions = UINT64_MAX;
    options.timeLimitMs = 600000;
    emulator::TrialSession session = Session("again:\ninc eax\njmp again\n", {}, options);
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        session.Cancel();
    });
    session.RunToEnd();
    canceller.join();
    ASSERT_TRUE(session.GetFault());
    EXPECT_EQ(session.GetFault()->kind, emulator::Fault::Kind::Cancelled);
    EXPECT_TRUE(session.Ended());
    EXPECT_GT(session.Instructions(), 0u);
}

}  // namespace
