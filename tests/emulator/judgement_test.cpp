// The checks' verdicts on end states a real routine rarely reaches: odd amounts removed by the
// return, an esp moved upwards, ebp after leaving a subroutine, each kind of stray write.
#include "app/emulator/judgement.h"

#include <gtest/gtest.h>

namespace {

using emulator::Check;
using emulator::Ending;
using emulator::EndState;
using emulator::RunMode;
using emulator::StrayWrite;

// Where the return address sits in these built states; after a plain ret, esp is 4 above it.
constexpr uint32_t kReturnSlot = 0x001FFEF4;

// Builds a Function-mode state that returned. after.esp = slot + 4 + removed, so removed counts
// the bytes the ret took beyond its own address. For 3 arguments with 12 removed: 0x001FFEF4 + 16
// = 0x001FFF04.
EndState Returned(size_t argumentCount, int64_t removed) {
    EndState state;
    state.mode = RunMode::Function;
    state.ending = Ending::Returned;
    state.argumentCount = argumentCount;
    state.before.esp = kReturnSlot;
    state.before.ebp = 0x001FFF80;
    state.after = state.before;
    state.after.esp = static_cast<uint32_t>(kReturnSlot + 4 + removed);
    state.returnSlot = kReturnSlot;
    return state;
}

// Each argument is 4 bytes, so 8 arguments call for ret 32. Removing 4 with no arguments asks for
// a bare ret. Six bytes fits no ret N, and removing a negative amount means esp ended below where
// it should be.
TEST(Judgement, StackAfterReturnNamesTheRightRet) {
    struct Case {
        size_t arguments;
        int64_t removed;
        bool passes;
        const char* says;
    };
    const Case cases[] = {
        {0, 0, true, "ret 正确"},
        {3, 12, true, "ret 12 正确"},
        {0, 4, false, "应当是 ret，而不是 ret 4"},
        {2, 6, false, "push 与 pop 不成对"},   // not a multiple of 4: no ret N fits
        {2, -4, false, "push 与 pop 不成对"},  // esp below where it should be
        {8, 0, false, "应当是 ret 32，而不是 ret。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.arguments) + " arguments, " + std::to_string(c.removed));
        const std::vector<Check> checks = emulator::JudgeRun(Returned(c.arguments, c.removed));
        // JudgeRun always yields four checks here. The stack check comes first, and ASSERT stops
        // the test on a wrong count.
        ASSERT_EQ(checks.size(), 4u);
        EXPECT_EQ(checks[0].name, "stack");
        EXPECT_EQ(checks[0].passed, c.passes);
        EXPECT_NE(checks[0].message.find(c.says), std::string::npos) << checks[0].message;
    }
}

// Index 1 is the register check. Falling off the end keeps the frame's own ebp. Returning through
// returnSlot = ebp + 4 = 0x001FFEF4 (esp then 0x001FFEF8) passes only once ebp is back to
// callerEbp.
TEST(Judgement, SubroutineEbpDependsOnHowItEnded) {
    EndState state;
    state.mode = RunMode::Subroutine;
    state.before.ebp = 0x001FFEF0;
    state.before.esp = 0x001FFEB0;
    state.callerEbp = 0x001FFF80;
    state.after = state.before;
    state.ending = Ending::FellOffEnd;
    EXPECT_TRUE(emulator::JudgeRun(state)[1].passed);  // stayed in the frame
    state.ending = Ending::Returned;
    state.returnSlot = state.before.ebp + 4;
    state.after.esp = state.returnSlot + 4;
    EXPECT_FALSE(emulator::JudgeRun(state)[1].passed);  // left it with the frame's ebp
    state.after.ebp = state.callerEbp;
    EXPECT_TRUE(emulator::JudgeRun(state)[1].passed);
    EXPECT_TRUE(emulator::JudgeRun(state)[0].passed);

    // Falling off with esp 8 above its starting value fails the stack check, and the message gives
    // the surplus.
    state.ending = Ending::FellOffEnd;
    state.after = state.before;
    state.after.esp += 8;
    const Check stack = emulator::JudgeRun(state)[0];
    EXPECT_FALSE(stack.passed);
    EXPECT_NE(stack.message.find("多了 8 字节（pop 多于 push）"), std::string::npos)
        << stack.message;
}

TEST(Judgement, StrayWritesNameTheirAreaAndLine) {
    struct Case {
        StrayWrite::Area area;
        const char* says;
    };
    for (const Case& c : {Case{StrayWrite::Area::Code, "代码本身"},
                          Case{StrayWrite::Area::CallerFrame, "调用者的栈帧"},
                          Case{StrayWrite::Area::BufferSlack, "越界"}}) {
        EndState state = Returned(0, 0);
        state.strayWrite = StrayWrite{c.area, 0x00401002, 4, 17};
        const Check writes = emulator::JudgeRun(state)[3];
        EXPECT_EQ(writes.name, "writes");
        EXPECT_FALSE(writes.passed);
        EXPECT_NE(writes.message.find(c.says), std::string::npos) << writes.message;
        EXPECT_NE(writes.message.find("第 17 行向 0x00401002 写入了 4 字节"), std::string::npos)
            << writes.message;
    }
}

}  // namespace
