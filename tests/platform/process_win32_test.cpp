// Child processes on Windows (run under Wine here): the quoted command line comes back as the
// same arguments in the child's C runtime, output of both channels arrives merged, kill ends a
// child that would wait a minute.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "platform/process.h"
#include "platform/program_location.h"

namespace {

using platform::ChildProcess;
using platform::ProcessExit;
using platform::ProcessRequest;

std::string Helper() {
    return platform::ExecutableDirectory() + "\\argument_echo.exe";
}

struct Ran {
    bool started = false;
    std::string error;
    std::string output;
    ProcessExit exit;
};

Ran RunHelper(const std::vector<std::string>& arguments) {
    Ran ran;
    auto child =
        ChildProcess::Start(ProcessRequest{Helper(), arguments, {}, std::nullopt}, ran.error);
    if (!child) return ran;
    ran.started = true;
    ran.exit = platform::RunToEnd(*child, [&ran](std::string_view piece) { ran.output += piece; });
    return ran;
}

// Arguments with the characters the runtime's splitting treats specially, all in one line
// (ASCII: the helper's runtime hands them over in the ANSI code page).
TEST(Win32ChildProcess, ArgumentsComeBackUnchanged) {
    const std::vector<std::string> arguments = {"plain",
                                                "",
                                                "a b",
                                                "tab\there",
                                                "\"",
                                                "\"\"",
                                                "say \"hi\"",
                                                "back\\slash",
                                                "trail\\",
                                                "C:\\Program Files\\",
                                                "\\\\server\\a dir\\\\",
                                                "a\\\"b",
                                                "-IC:\\my src\\",
                                                "%PATH%&|<>^"};
    const Ran ran = RunHelper(arguments);
    ASSERT_TRUE(ran.started) << ran.error;
    std::string expected;
    for (const std::string& argument : arguments) expected += "[" + argument + "]";
    EXPECT_EQ(ran.output, expected);
    EXPECT_TRUE(ran.exit.normal);
    EXPECT_EQ(ran.exit.code, 0);
}

TEST(Win32ChildProcess, BothChannelsMergedAndTheExitCode) {
    const Ran ran = RunHelper({"stderr"});
    ASSERT_TRUE(ran.started) << ran.error;
    EXPECT_EQ(ran.output, "out1\r\nerr1\r\nout2\r\n");
    EXPECT_EQ(ran.exit.code, 5);
}

TEST(Win32ChildProcess, MissingProgramDoesNotStart) {
    std::string error;
    EXPECT_EQ(
        ChildProcess::Start(ProcessRequest{Helper() + ".missing", {}, {}, std::nullopt}, error),
        nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(Win32ChildProcess, KillFromAnotherThreadEndsAWaitingChild) {
    std::string error;
    auto child = ChildProcess::Start(ProcessRequest{Helper(), {"sleep"}, {}, std::nullopt}, error);
    ASSERT_NE(child, nullptr) << error;
    std::string output;
    while (output.find('\n') == std::string::npos) ASSERT_TRUE(child->ReadSome(output));
    std::thread killer([&child] { child->Kill(); });
    const ProcessExit exit = platform::RunToEnd(*child, nullptr);
    killer.join();
    EXPECT_TRUE(exit.killed);
    EXPECT_FALSE(exit.normal);
}

}  // namespace
