// The 试运行 window's logic with the real assembler and emulator behind a fake window: the
// calling-convention report for a wrong and a right `ret`, stepping over a loop line by line
// with the registers, a fault's line, assembler and argument errors, running to the caret.
#include "app/emulator/trial_run.h"

#include "app/logic/editor_text.h"
#include "tests/app_logic/live_fixture.h"
#include "tests/app_logic/trial_fixture.h"

namespace logictest {
namespace {

using app::TrialArgumentType;
using app::TrialMode;

#define SKIP_WITHOUT_EMULATOR() \
    if (!emulator::EmulatorAvailable()) GTEST_SKIP() << "no emulator in this build"

// Adds its two arguments, returning with `ret N`.
std::string AddTwo(const std::string& ret) {
    return "push ebp\r\n"
           "mov ebp, esp\r\n"
           "mov eax, [ebp+8]\r\n"
           "add eax, [ebp+12]\r\n"
           "pop ebp\r\n" +
           ret + "\r\n";
}

const emulator::Check* FindCheck(const emulator::Report& report, const std::string& name) {
    for (const emulator::Check& check : report.checks) {
        if (check.name == name) return &check;
    }
    return nullptr;
}

TEST_F(TrialLogic, AWrongRetFailsTheStackCheckNamingTheRightOneAndTheFixPasses) {
    SKIP_WITHOUT_EMULATOR();
    OpenWindow();
    Arguments({Int("2"), Int("40")});
    Editor().SetText(AddTwo("ret 4"));
    Trial().Run();
    ASSERT_NE(Trial().LastReport(), nullptr) << window.report;
    const emulator::Report& wrong = *Trial().LastReport();
    EXPECT_EQ(wrong.after.eax, 42u);
    const emulator::Check* stack = FindCheck(wrong, "stack");
    ASSERT_NE(stack, nullptr);
    EXPECT_FALSE(stack->passed);
    EXPECT_NE(window.report.find("ret 8"), std::string::npos) << window.report;
    EXPECT_NE(window.report.find(stack->message), std::string::npos);
    EXPECT_EQ(Trial().ExecutionLine(), 0);  // no fault: no line stays marked
    EXPECT_TRUE(window.buttons.reset);

    // The user fixes the line and runs again: the document is assembled anew.
    Editor().SetText(AddTwo("ret 8"));
    Trial().Run();
    ASSERT_NE(Trial().LastReport(), nullptr);
    const emulator::Report& fixed = *Trial().LastReport();
    EXPECT_TRUE(fixed.ChecksPassed()) << window.report;
    EXPECT_EQ(fixed.after.eax, 42u);
    EXPECT_EQ(window.Value("EAX"), "0000002A");
    EXPECT_NE(window.report.find(FindCheck(fixed, "stack")->message), std::string::npos);
}

TEST_F(TrialLogic, SteppingOverALoopMarksEachLineInOrderWithTheRegisters) {
    SKIP_WITHOUT_EMULATOR();
    OpenWindow();
    Arguments({});
    Editor().SetText(
        "mov ecx, 3\r\n"  // 1
        "xor eax, eax\r\n"
        "again:\r\n"
        "add eax, ecx\r\n"  // 4
        "dec ecx\r\n"
        "jnz again\r\n"
        "ret\r\n");  // 7
    // Null values and -1 marks are not checked: what the registers held before the first
    // instruction is the harness's business.
    struct Expected {
        int line;  // the next instruction's line, marked and holding the caret
        const char* eax;
        const char* ecx;
        int eaxChanged;
        int ecxChanged;
    };
    const Expected steps[] = {
        {2, nullptr, "00000003", -1, -1},  {4, "00000000", "00000003", -1, 0},
        {5, "00000003", "00000003", 1, 0}, {6, "00000003", "00000002", 0, 1},
        {4, "00000003", "00000002", 0, 0}, {5, "00000005", "00000002", 1, 0},
        {6, "00000005", "00000001", 0, 1}, {4, "00000005", "00000001", 0, 0},
        {5, "00000006", "00000001", 1, 0}, {6, "00000006", "00000000", 0, 1},
        {7, "00000006", "00000000", 0, 0},
    };
    int number = 0;
    for (const Expected& step : steps) {
        SCOPED_TRACE("step " + std::to_string(++number));
        Trial().Step();
        ASSERT_TRUE(Trial().SessionActive()) << window.report;
        EXPECT_EQ(Trial().ExecutionLine(), step.line);
        EXPECT_EQ(EditorMarkedLine(), step.line);
        EXPECT_EQ(Caret().line, step.line - 1);
        if (step.eax != nullptr) {
            EXPECT_EQ(window.Value("EAX"), step.eax);
        }
        EXPECT_EQ(window.Value("ECX"), step.ecx);
        if (step.eaxChanged >= 0) {
            EXPECT_EQ(window.Changed("EAX"), step.eaxChanged == 1);
        }
        if (step.ecxChanged >= 0) {
            EXPECT_EQ(window.Changed("ECX"), step.ecxChanged == 1);
        }
        EXPECT_TRUE(window.Changed("EIP"));
        EXPECT_EQ(window.stack.size(), emulator::kStackTopDwords);
        EXPECT_EQ(Trial().LastReport(), nullptr);  // still paused: no report yet
    }
    // The `ret` goes back to the harness: the run ends with its report and no marked line.
    Trial().Step();
    ASSERT_NE(Trial().LastReport(), nullptr);
    EXPECT_EQ(Trial().LastReport()->ending, emulator::Ending::Returned);
    EXPECT_EQ(Trial().LastReport()->instructions, 12u);
    EXPECT_EQ(Trial().ExecutionLine(), 0);
    EXPECT_EQ(EditorMarkedLine(), 0);

    // 重置 forgets the run; the next 单步 starts over from the first instruction.
    Trial().Reset();
    EXPECT_FALSE(Trial().SessionActive());
    EXPECT_TRUE(window.registers.empty());
    EXPECT_FALSE(window.buttons.reset);
    Trial().Step();
    EXPECT_EQ(Trial().ExecutionLine(), 2);
}

TEST_F(TrialLogic, AFaultPutsTheCaretAndTheMarkOnItsLine) {
    SKIP_WITHOUT_EMULATOR();
    OpenWindow();
    Arguments({Int("0")});
    Editor().SetText(
        "push ebp\r\n"
        "mov ebp, esp\r\n"
        "mov edx, [ebp+8]\r\n"
        "; the null pointer\r\n"
        "mov eax, [edx]\r\n"  // 5
        "pop ebp\r\n"
        "ret 4\r\n");
    Editor().GoToPosition(0, 0);
    Trial().Run();
    ASSERT_NE(Trial().LastReport(), nullptr) << window.report;
    ASSERT_TRUE(Trial().LastReport()->fault.has_value());
    EXPECT_EQ(Trial().LastReport()->fault->line, 5);
    EXPECT_EQ(Trial().ExecutionLine(), 5);
    EXPECT_EQ(EditorMarkedLine(), 5);
    EXPECT_EQ(Caret().line, 4);
    EXPECT_NE(window.report.find(Trial().LastReport()->fault->message), std::string::npos)
        << window.report;
}

TEST_F(TrialLogic, AssemblerErrorsAreShownAndTheCaretGoesToTheFirst) {
    SKIP_WITHOUT_EMULATOR();
    OpenWindow();
    Editor().SetText("nop\r\nnop\r\nnot_an_instruction eax\r\nret\r\n");
    Trial().Run();
    EXPECT_FALSE(Trial().SessionActive());
    EXPECT_EQ(Trial().LastReport(), nullptr);
    EXPECT_EQ(Caret().line, 2);
    EXPECT_EQ(window.report.rfind("汇编出错", 0), 0u) << window.report;
    EXPECT_NE(window.report.find("第3行："), std::string::npos) << window.report;
    // Stepping assembles the same way and stops at the same place.
    Editor().GoToPosition(0, 0);
    Trial().Step();
    EXPECT_FALSE(Trial().SessionActive());
    EXPECT_EQ(Caret().line, 2);
}

TEST_F(TrialLogic, EachBadArgumentIsNamedBesideItsRowAndNothingRuns) {
    SKIP_WITHOUT_EMULATOR();
    OpenWindow();
    Editor().SetText("ret 12\r\n");
    Arguments({Int("12x"), {TrialArgumentType::Text, "ok"}, {TrialArgumentType::Bytes, "0g"}});
    Trial().Run();
    ASSERT_EQ(window.argumentErrors.size(), 3u);
    EXPECT_FALSE(window.argumentErrors[0].empty());
    EXPECT_TRUE(window.argumentErrors[1].empty());
    EXPECT_FALSE(window.argumentErrors[2].empty());
    EXPECT_FALSE(Trial().SessionActive());
    EXPECT_EQ(Trial().LastReport(), nullptr);
    // Mended, the complaints go and the routine runs.
    Arguments({Int("12"), {TrialArgumentType::Text, "ok"}, {TrialArgumentType::Bytes, "0f"}});
    Trial().Run();
    EXPECT_EQ(window.argumentErrors, std::vector<std::string>{});
    ASSERT_NE(Trial().LastReport(), nullptr);
    EXPECT_TRUE(Trial().LastReport()->ChecksPassed()) << window.report;
}

TEST_F(TrialLogic, RunToCursorStopsBeforeTheCaretsLineOrTheNextLineWithCode) {
    SKIP_WITHOUT_EMULATOR();
    OpenWindow();
    Arguments({}, TrialMode::Function);
    Editor().SetText(
        "mov eax, 1\r\n"
        "mov ecx, 2\r\n"
        "; nothing here\r\n"
        "mov edx, 3\r\n"  // 4
        "mov ebx, 4\r\n"
        "ret\r\n");
    // On the comment the run stops before the next line with code.
    Editor().GoToPosition(2, 0);
    Trial().RunToCursor();
    ASSERT_TRUE(Trial().SessionActive()) << window.report;
    EXPECT_EQ(Trial().ExecutionLine(), 4);
    EXPECT_EQ(window.Value("EAX"), "00000001");
    EXPECT_EQ(window.Value("ECX"), "00000002");
    Editor().GoToPosition(5, 0);
    Trial().RunToCursor();
    EXPECT_EQ(Trial().ExecutionLine(), 6);
    EXPECT_EQ(window.Value("EDX"), "00000003");
    Trial().RunToEnd();
    ASSERT_NE(Trial().LastReport(), nullptr);
    EXPECT_EQ(Trial().LastReport()->after.ebx, 4u);
}

TEST_F(TrialLogic, SubroutineModeFindsTheArgumentsInTheExistingFrame) {
    SKIP_WITHOUT_EMULATOR();
    OpenWindow();
    Arguments({Int("7"), Int("-2")}, TrialMode::Subroutine);
    Editor().SetText("mov eax, [ebp+8]\r\nimul eax, [ebp+12]\r\n");
    Trial().Run();
    ASSERT_NE(Trial().LastReport(), nullptr) << window.report;
    EXPECT_EQ(static_cast<int32_t>(Trial().LastReport()->after.eax), -14);
    EXPECT_EQ(Trial().LastReport()->mode, emulator::RunMode::Subroutine);
}

TEST_F(TrialLogic, ClosingTheWindowEndsTheSessionAndClearsTheMark) {
    SKIP_WITHOUT_EMULATOR();
    OpenWindow();
    Arguments({});
    Editor().SetText("nop\r\nnop\r\nret\r\n");
    Trial().Step();
    EXPECT_EQ(Trial().ExecutionLine(), 2);
    EXPECT_EQ(EditorMarkedLine(), 2);
    Trial().Detach();
    EXPECT_FALSE(Trial().SessionActive());
    EXPECT_EQ(Trial().ExecutionLine(), 0);
    EXPECT_EQ(EditorMarkedLine(), 0);
}

// Long runs on a worker, their ends handed back through a queue the test runs by hand.
struct TrialInBackground : TrialLogic {
    FakeLiveShell poster;

    void SetUp() override {
        TrialLogic::SetUp();
        Trial().RunInBackground(
            [this](std::function<void()> work) { poster.PostToUiThread(std::move(work)); });
    }
    void RunEndlessLoop() {
        OpenWindow();
        Arguments({});
        Editor().SetText("nop\r\nagain:\r\njmp again\r\n");
        Trial().Run();
    }
};

// The window stays live with only 停止 to press; 停止 ends an endless loop where it is, with
// the report and the caret on the loop's line.
TEST_F(TrialInBackground, StopEndsAnEndlessLoopOnItsLine) {
    SKIP_WITHOUT_EMULATOR();
    RunEndlessLoop();
    ASSERT_TRUE(Trial().Running()) << window.report;
    EXPECT_EQ(window.buttons, (app::TrialButtons{false, false, false, false, false, false, true}));
    EXPECT_NE(window.report.find("正在运行"), std::string::npos) << window.report;
    Trial().Step();  // ignored while the run goes on
    Trial().RunToEnd();
    EXPECT_TRUE(Trial().Running());

    Trial().Stop();
    ASSERT_TRUE(poster.RunNextPost());
    EXPECT_FALSE(Trial().Running());
    ASSERT_NE(Trial().LastReport(), nullptr);
    const std::optional<emulator::Fault>& fault = Trial().LastReport()->fault;
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->kind, emulator::Fault::Kind::Cancelled);
    EXPECT_EQ(fault->line, 3);
    EXPECT_NE(window.report.find("运行被中止"), std::string::npos) << window.report;
    EXPECT_EQ(Trial().ExecutionLine(), 3);
    EXPECT_EQ(Caret().line, 2);
    EXPECT_TRUE(window.buttons.run);
    EXPECT_FALSE(window.buttons.stop);
    EXPECT_EQ(poster.PostsWaiting(), 0u);
}

// A run that finishes by itself is shown when its end comes back, stepping stays on this
// thread, and stepping over a call goes to the worker like a run.
TEST_F(TrialInBackground, ARunsEndIsShownWhenHandedBack) {
    SKIP_WITHOUT_EMULATOR();
    OpenWindow();
    Arguments({Int("2"), Int("40")});
    Editor().SetText(AddTwo("ret 8"));
    Trial().Run();
    EXPECT_EQ(Trial().LastReport(), nullptr);  // not before its end is handed back
    ASSERT_TRUE(poster.RunNextPost());
    ASSERT_NE(Trial().LastReport(), nullptr) << window.report;
    EXPECT_TRUE(Trial().LastReport()->ChecksPassed()) << window.report;
    EXPECT_EQ(window.Value("EAX"), "0000002A");

    Trial().Step();
    EXPECT_FALSE(Trial().Running());
    EXPECT_EQ(Trial().ExecutionLine(), 2);
    Trial().StepOver();
    ASSERT_TRUE(poster.RunNextPost());
    EXPECT_EQ(Trial().ExecutionLine(), 3);
}

// Closing the window, another document or the program going during a run ends it at once; its
// end, handed back later, finds nothing to show.
TEST_F(TrialInBackground, ClosingOrLeavingDuringARunEndsItAtOnce) {
    SKIP_WITHOUT_EMULATOR();
    RunEndlessLoop();
    ASSERT_TRUE(Trial().Running());
    Trial().Detach();
    EXPECT_FALSE(Trial().Running());
    EXPECT_FALSE(Trial().SessionActive());
    EXPECT_EQ(EditorMarkedLine(), 0);
    ASSERT_TRUE(poster.RunNextPost());
    EXPECT_EQ(Trial().LastReport(), nullptr);

    RunEndlessLoop();
    ASSERT_TRUE(Trial().Running());
    Editor().SetFlag(app::EditorFlag::Modified, false);  // nothing to ask about
    logic->Run(app::Command::New);
    EXPECT_FALSE(Trial().Running());
    ASSERT_TRUE(poster.RunNextPost());
    EXPECT_EQ(Trial().LastReport(), nullptr);
    EXPECT_TRUE(window.buttons.run);

    Editor().SetText("again:\r\njmp again\r\n");
    Trial().Run();
    ASSERT_TRUE(Trial().Running());
    logic.reset();
    ASSERT_TRUE(poster.RunNextPost());  // a no-op, not a crash
}

TEST_F(TrialLogic, WithoutTheEmulatorTheWindowSaysSo) {
    if (emulator::EmulatorAvailable()) GTEST_SKIP() << "this build has the emulator";
    OpenWindow();
    EXPECT_EQ(window.report, emulator::UnavailableMessage());
    Editor().SetText("ret\r\n");
    window.report.clear();
    Trial().Run();
    EXPECT_EQ(window.report, emulator::UnavailableMessage());
    EXPECT_FALSE(Trial().SessionActive());
    EXPECT_TRUE(window.buttons.run);  // kept live, to say it again
}

}  // namespace
}  // namespace logictest
