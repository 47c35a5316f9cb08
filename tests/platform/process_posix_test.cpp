// Child processes with real programs: arguments without a shell, merged output read as it
// comes, working folder, environment, exit statuses, start failures and kills.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/private_directory.h"
#include "platform/process.h"

namespace {

using platform::ChildProcess;
using platform::ProcessExit;
using platform::ProcessRequest;

// started is false when Start returned null, and then error says why; output collects everything
// the child wrote.
struct Ran {
    bool started = false;
    std::string error;
    std::string output;
    ProcessExit exit;
};

// If the start fails, exit keeps its default value and output stays empty.
Ran RunProgram(const ProcessRequest& request) {
    Ran ran;
    std::unique_ptr<ChildProcess> child = ChildProcess::Start(request, ran.error);
    if (!child) return ran;
    ran.started = true;
    ran.exit = platform::RunToEnd(*child, [&ran](std::string_view piece) { ran.output += piece; });
    return ran;
}

ProcessRequest Shell(const std::string& script) {
    // The empty working folder and unset environment leave the child in the test's own folder and
    // environment, as the inherited-variable check further down relies on.
    return ProcessRequest{"/bin/sh", {"-c", script}, {}, std::nullopt};
}

// EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions returning void;
// callers assert the result themselves.
std::unique_ptr<platform::PrivateDirectory> MakeFolder() {
    std::string error;
    auto folder = platform::PrivateDirectory::Create("pellicor-process-test-", error);
    EXPECT_NE(folder, nullptr) << error;
    return folder;
}

// Whether a process id is gone or only a zombie (its parent has not reaped it yet).
bool IsDeadOrZombie(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// Waits (a bounded number of polls) for a process id to die.
bool DiesSoon(pid_t pid) {
    // 500 polls of 10 ms bound the wait to about five seconds.
    for (int i = 0; i < 500; ++i) {
        if (IsDeadOrZombie(pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(ChildProcess, ArgumentsArriveUnchangedWithoutAShell) {
    const std::vector<std::string> arguments = {
        "",        " ",         "a b", "\"quoted\"", "back\\slash\\", "$HOME", "*",
        "a;b|c&d", "中文 参数", "'",   "\n"};
    // printf repeats its format for each remaining argument, so every argument comes back in
    // brackets and the empty one as "[]".
    ProcessRequest request{"/usr/bin/printf", {"[%s]"}, {}, std::nullopt};
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    const Ran ran = RunProgram(request);
    ASSERT_TRUE(ran.started) << ran.error;
    std::string expected;
    for (const std::string& argument : arguments) expected += "[" + argument + "]";
    EXPECT_EQ(ran.output, expected);
    EXPECT_TRUE(ran.exit.normal);
    EXPECT_EQ(ran.exit.code, 0);
}

TEST(ChildProcess, OutputAndErrorsArriveMergedInOrder) {
    const Ran ran = RunProgram(Shell("echo out1; echo err1 >&2; echo out2; echo err2 >&2"));
    ASSERT_TRUE(ran.started) << ran.error;
    // Both streams go to one pipe, so the order the shell wrote them in survives.
    EXPECT_EQ(ran.output, "out1\nerr1\nout2\nerr2\n");
}

TEST(ChildProcess, LargeOutputIsReadWhole) {
    const Ran ran = RunProgram(Shell("head -c 3000000 /dev/zero; echo end >&2"));
    ASSERT_TRUE(ran.started) << ran.error;
    // Three million zero bytes and then "end\n": nothing lost, and the error line after all the
    // output.
    ASSERT_EQ(ran.output.size(), 3000000u + 4);
    EXPECT_EQ(ran.output.substr(3000000), "end\n");
    EXPECT_EQ(ran.output.find_first_not_of('\0'), 3000000u);
}

TEST(ChildProcess, RunsInTheWorkingFolderWithInputFromTheNullDevice) {
    const auto folder = MakeFolder();
    ASSERT_NE(folder, nullptr);
    const std::string inner = folder->Path() + "/中文 目录";
    ASSERT_EQ(::mkdir(inner.c_str(), 0700), 0);
    // cat would wait for a terminal's input; the null device ends it at once.
    const Ran ran = RunProgram(ProcessRequest{"/bin/sh", {"-c", "pwd; cat"}, inner, std::nullopt});
    ASSERT_TRUE(ran.started) << ran.error;
    char resolved[4096];
    // pwd prints the folder as the child sees it, which may differ from the path built here if the
    // temporary folder sits behind a link, so both are resolved.
    ASSERT_NE(::realpath(inner.c_str(), resolved), nullptr);
    EXPECT_EQ(ran.output, std::string(resolved) + "\n");
}

TEST(ChildProcess, EnvironmentCanBeReplacedWhole) {
    const Ran ran = RunProgram(
        ProcessRequest{"/usr/bin/env", {}, {}, std::vector<std::string>{"A=1", "B=x y"}});
    ASSERT_TRUE(ran.started) << ran.error;
    EXPECT_EQ(ran.output, "A=1\nB=x y\n");
    ::setenv("PELLICOR_PROCESS_TEST", "inherited", 1);
    const Ran inherited = RunProgram(Shell("echo $PELLICOR_PROCESS_TEST"));
    EXPECT_EQ(inherited.output, "inherited\n");
}

TEST(ChildProcess, ExitStatuses) {
    const struct {
        const char* script;
        bool normal;
        int code;
    } cases[] = {
        {"exit 0", true, 0},
        {"exit 3", true, 3},
        {"exit 255", true, 255},
        {"kill -TERM $$", false, SIGTERM},
        {"kill -SEGV $$", false, SIGSEGV},
    };
    for (const auto& c : cases) {
        const Ran ran = RunProgram(Shell(c.script));
        ASSERT_TRUE(ran.started) << ran.error;
        EXPECT_EQ(ran.exit.normal, c.normal) << c.script;
        EXPECT_EQ(ran.exit.code, c.code) << c.script;
        EXPECT_FALSE(ran.exit.killed) << c.script;
    }
}

// A parent that ignores SIGPIPE (as many programs do) must not pass that on to the child.
TEST(ChildProcess, ChildStartsWithDefaultSignals) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previous), 0);
    const Ran ran = RunProgram(Shell("grep SigIgn /proc/self/status"));
    ::sigaction(SIGPIPE, &previous, nullptr);
    ASSERT_TRUE(ran.started) << ran.error;
    // SIGPIPE is signal 13: bit 12 of the mask, the 0x1000 digit.
    const std::string mask = ran.output.substr(ran.output.find_first_of("0123456789abcdef"));
    const unsigned long long bits = std::stoull(mask, nullptr, 16);
    EXPECT_EQ(bits & (1ull << (SIGPIPE - 1)), 0u) << ran.output;
}

TEST(ChildProcess, StartFailuresSayWhy) {
    const auto folder = MakeFolder();
    ASSERT_NE(folder, nullptr);
    const std::string plainFile = folder->Path() + "/not-a-program";
    // A plain data file, written without execute permission.
    std::ofstream(plainFile) << "data\n";
    const struct {
        const char* name;
        ProcessRequest request;
    } cases[] = {
        {"no such program", {folder->Path() + "/missing", {}, {}, std::nullopt}},
        {"not executable", {plainFile, {}, {}, std::nullopt}},
        {"no such working folder", {"/bin/true", {}, folder->Path() + "/gone", std::nullopt}},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(ChildProcess::Start(c.request, error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(ChildProcess, OutputArrivesWhileTheChildStillRunsAndKillEndsIt) {
    std::string error;
    // exec makes sleep take the shell's place, so the kill reaches it directly.
    auto child = ChildProcess::Start(Shell("echo first; exec sleep 60"), error);
    ASSERT_NE(child, nullptr) << error;
    std::string output;
    ASSERT_TRUE(child->ReadSome(output));
    EXPECT_EQ(output, "first\n");
    child->Kill();
    // Once the child is killed the pipe reaches its end and ReadSome reports false.
    EXPECT_FALSE(child->ReadSome(output));
    const ProcessExit exit = child->WaitForExit();
    EXPECT_FALSE(exit.normal);
    EXPECT_TRUE(exit.killed);
    EXPECT_EQ(exit.code, SIGKILL);
}

// The shell waits for a grandchild that holds the pipe: a kill from another thread must end
// both, and the blocked reader with them.
TEST(ChildProcess, KillFromAnotherThreadEndsWhatTheChildStarted) {
    std::string error;
    // $! prints the background sleep's id; wait keeps the shell alive as long as that sleep runs.
    auto child = ChildProcess::Start(Shell("sleep 60 & echo $!; wait"), error);
    ASSERT_NE(child, nullptr) << error;
    std::string output;
    while (output.find('\n') == std::string::npos) ASSERT_TRUE(child->ReadSome(output));
    const pid_t grandchild = std::stoi(output);
    std::thread killer([&child] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        child->Kill();
    });
    // Blocks reading until the other thread's kill ends the child.
    const ProcessExit exit = platform::RunToEnd(*child, nullptr);
    killer.join();
    EXPECT_TRUE(exit.killed);
    EXPECT_FALSE(exit.normal);
    EXPECT_TRUE(DiesSoon(grandchild)) << "grandchild " << grandchild << " survived";
}

TEST(ChildProcess, KillAfterTheEndChangesNothing) {
    std::string error;
    auto child = ChildProcess::Start(Shell("exit 7"), error);
    ASSERT_NE(child, nullptr) << error;
    const ProcessExit first = platform::RunToEnd(*child, nullptr);
    // Kills after the exit must not change the recorded status, however many there are.
    child->Kill();
    child->Kill();
    const ProcessExit again = child->WaitForExit();
    EXPECT_TRUE(first.normal);
    EXPECT_EQ(first.code, 7);
    EXPECT_TRUE(again.normal);
    EXPECT_EQ(again.code, 7);
    EXPECT_FALSE(again.killed);
}

TEST(ChildProcess, DestroyingARunningChildEndsIt) {
    std::string error;
    // echo $$ prints the shell's id, and exec lets sleep keep it.
    auto child = ChildProcess::Start(Shell("echo $$; exec sleep 60"), error);
    ASSERT_NE(child, nullptr) << error;
    std::string output;
    while (output.find('\n') == std::string::npos) ASSERT_TRUE(child->ReadSome(output));
    const pid_t pid = std::stoi(output);
    child.reset();
    // Destruction waited for it: the id is gone, not even a zombie.
    EXPECT_NE(::kill(pid, 0), 0);
}

}  // namespace
