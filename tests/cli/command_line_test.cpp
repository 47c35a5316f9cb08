// Both programs' command lines as a user meets them: help, version and unknown options with
// no display, and the statement on a pipe or on a pseudo-terminal in different locales.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/private_directory.h"

// environ is the POSIX process environment array; ChildEnvironment copies the caller's variables
// from it into each child's envp.
extern char** environ;

namespace {

// What RunProgram brings back from one run. A default Outcome (exitCode -1, empty texts) is also
// what it returns when a pipe or fork fails, so a setup failure shows up in Check as an exit-code
// mismatch.
struct Outcome {
    int exitCode = -1;  // -1: did not end normally
    std::string out;
    std::string err;
};

// Chooses what the child's standard output is connected to; Terminal goes through forkpty, so the
// program finds a terminal on standard output.
enum class Output { Pipe, Terminal };

// The caller's environment without display and locale variables, plus `extra`.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // The name is the text before the first '='; with no '=' at all, find gives npos and
        // substr takes the whole entry.
        const std::string name = text.substr(0, text.find('='));
        // Display variables are dropped so the programs must answer without a display, and locale
        // variables so each case sets exactly the locale it tests; rfind at position 0 matches
        // every name that begins with "LC_".
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" ||
            name == "LANG" || name == "LANGUAGE" || name.rfind("LC_", 0) == 0 ||
            name == "PELLICOR_CODEPAGE") {
            continue;
        }
        entries.push_back(text);
    }
    // The caller's own PELLICOR_CODEPAGE was dropped above, so every child sees 936 here; the
    // entries from `extra` follow, in the map's key order.
    entries.push_back("PELLICOR_CODEPAGE=936");
    for (const auto& [name, value] : extra) entries.push_back(name + "=" + value);
    return entries;
}

// Returns pointers into each string's own buffer, followed by the nullptr terminator that execve
// needs. The strings must outlive the result and must not change size, which is why RunProgram
// keeps args and environment alive next to argv and envp.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Reads both descriptors until each is closed (a terminal's master reports EIO then).
void ReadBoth(int outFd, int errFd, Outcome& outcome) {
    // Polls both descriptors with no timeout. A slot whose fd has been set to -1 is ignored by
    // poll, so one finished stream drops out while the other is still read.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* targets[2] = {&outcome.out, &outcome.err};
    int open = 2;
    while (open > 0) {
        // An interrupted poll is retried; any other poll error returns with whatever was read so
        // far.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            // revents may carry POLLHUP or POLLERR without POLLIN; the read below then returns 0
            // or fails, and that closes the slot.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                targets[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

// Retries waitpid while a signal interrupts it, and returns the exit status, or -1 when the child
// did not exit normally, so a crash never matches an expected code.
int WaitForExitCode(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a program in `dir`; standard output is a pipe or a pseudo-terminal (raw: no LF to
// CR LF translation), standard error always a pipe of its own.
Outcome RunProgram(const std::string& program, std::vector<std::string> args, Output output,
                   const std::map<std::string, std::string>& extraEnvironment,
                   const std::string& dir) {
    // argv[0] is the program path itself.
    args.insert(args.begin(), program);
    std::vector<char*> argv = Pointers(args);
    std::vector<std::string> environment = ChildEnvironment(extraEnvironment);
    std::vector<char*> envp = Pointers(environment);
    int errPipe[2];
    int outPipe[2] = {-1, -1};
    // A failed pipe returns the default Outcome, with exitCode -1.
    if (::pipe(errPipe) != 0) return {};
    if (output == Output::Pipe && ::pipe(outPipe) != 0) return {};
    int master = -1;
    pid_t pid;
    if (output == Output::Terminal) {
        // cfmakeraw turns off output processing, so an LF the program writes reaches the master
        // unchanged and can be compared byte for byte with the expected strings.
        termios raw{};
        ::cfmakeraw(&raw);
        pid = ::forkpty(&master, nullptr, &raw, nullptr);
    } else {
        pid = ::fork();
    }
    // In the child: on a pipe, standard input comes from /dev/null and standard output goes to the
    // pipe. In both modes standard error goes to its own pipe, replacing the pty that forkpty
    // attached.
    if (pid == 0) {
        if (output == Output::Pipe) {
            const int nullInput = ::open("/dev/null", O_RDONLY);
            ::dup2(nullInput, 0);
            ::dup2(outPipe[1], 1);
        }
        ::dup2(errPipe[1], 2);
        // 126 (cannot enter dir) and 127 (execve failed) become the run's exit code, so Check
        // reports them as mismatches.
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(errPipe[1]);
    // The parent closes its copies of the write ends; otherwise its own open descriptors would
    // keep ReadBoth from ever seeing end of file.
    if (output == Output::Pipe) ::close(outPipe[1]);
    Outcome outcome;
    // A failed fork returns exitCode -1 and no output.
    if (pid < 0) return outcome;
    // Both streams are drained before waitpid, so a child that writes more than a pipe holds is
    // not left waiting for a reader.
    ReadBoth(output == Output::Pipe ? outPipe[0] : master, errPipe[0], outcome);
    ::close(errPipe[0]);
    ::close(output == Output::Pipe ? outPipe[0] : master);
    outcome.exitCode = WaitForExitCode(pid);
    return outcome;
}

// Converts UTF-16 text to code page 936 bytes, the form the cases expect on pipes and on terminals
// that are not UTF-8.
std::string Gbk(const std::u16string& text) {
    return platform::CodePage::Create(936)->FromUtf16(text);
}

// One expected run. Standard output is compared exactly or as a prefix; standard error must be
// empty or start with a prefix. The default arguments mean exact output and empty errors.
struct CommandLineCase {
    CommandLineCase(const char* name, std::string program, std::vector<std::string> args,
                    Output output, std::map<std::string, std::string> environment, int exitCode,
                    std::string out, bool outStartsWith = false, std::string errStartsWith = "")
        : name(name),
          program(std::move(program)),
          args(std::move(args)),
          output(output),
          environment(std::move(environment)),
          exitCode(exitCode),
          out(std::move(out)),
          outStartsWith(outStartsWith),
          errStartsWith(std::move(errStartsWith)) {}
    // Printed with each failed expectation so cases in a table can be told apart.
    const char* name;
    std::string program;
    std::vector<std::string> args;
    Output output;
    std::map<std::string, std::string> environment;
    int exitCode;
    std::string out;  // exact, unless `outStartsWith`
    bool outStartsWith;
    std::string errStartsWith;  // "": standard error must be empty
};

// Each test gets a fresh private directory as the children's working directory. It holds f.asm,
// whose comment is written as code page 936 bytes, so the encoding cases have non-ASCII text to
// convert.
struct CommandLines : ::testing::Test {
    std::unique_ptr<platform::PrivateDirectory> dir;
    void SetUp() override {
        std::string error;
        dir = platform::PrivateDirectory::Create("pellicor-cli-test-", error);
        // ASSERT in SetUp ends the test before any use of a null dir.
        ASSERT_NE(dir, nullptr) << error;
        std::ofstream(dir->Path() + "/f.asm", std::ios::binary)
            << "push ebp\nmov ebp,esp ; " << Gbk(u"保存栈帧") << "\n";
    }
    void Check(const CommandLineCase& c) {
        const Outcome run = RunProgram(c.program, c.args, c.output, c.environment, dir->Path());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.err;
        if (c.outStartsWith) {
            // If the output is shorter than c.out, substr returns all of it, which then differs
            // from c.out and fails.
            EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.name;
        } else {
            EXPECT_EQ(run.out, c.out) << c.name;
        }
        if (c.errStartsWith.empty()) {
            EXPECT_EQ(run.err, "") << c.name;
        } else {
            // On a mismatch the whole of standard error is printed, not only the prefix.
            EXPECT_EQ(run.err.substr(0, c.errStartsWith.size()), c.errStartsWith) << c.name << "\n"
                                                                                  << run.err;
        }
    }
};

// The program paths and the version string come from the PELLICOR_* macros; the tests run those
// built programs.
const std::string kWindow = PELLICOR_EXE;
const std::string kConverter = PELLICOR_INLINE_EXE;
const std::string kVersion = PELLICOR_VERSION;

// Help, version and refusals answer without a display (Qt would abort there) and never take
// an option for a file.
TEST_F(CommandLines, HelpVersionAndUnknownOptionsWithoutADisplay) {
    // Help output is compared by its first words and version output exactly, including the
    // newline; refusals exit 2 with empty standard output and usage on standard error. Some cases
    // put a file before the option, so an option after a file must still be recognised;
    // --screenshot with no value is refused.
    const CommandLineCase cases[] = {
        {"window --help",
         kWindow,
         {"--help"},
         Output::Pipe,
         {},
         0,
         "usage: pellicor [FILE.asm]",
         true},
        {"window -h", kWindow, {"-h"}, Output::Pipe, {}, 0, "usage: pellicor [FILE.asm]", true},
        {"window --help on a terminal",
         kWindow,
         {"--help"},
         Output::Terminal,
         {},
         0,
         "usage: pellicor [FILE.asm]",
         true},
        {"window --help after a file",
         kWindow,
         {"x.asm", "--help"},
         Output::Pipe,
         {},
         0,
         "usage: pellicor",
         true},
        {"window --version",
         kWindow,
         {"--version"},
         Output::Pipe,
         {},
         0,
         "pellicor " + kVersion + "\n"},
        {"window unknown option",
         kWindow,
         {"--bogus"},
         Output::Pipe,
         {},
         2,
         "",
         false,
         "usage: pellicor"},
        {"window unknown short option",
         kWindow,
         {"f.asm", "-x"},
         Output::Pipe,
         {},
         2,
         "",
         false,
         "usage: pellicor"},
        {"window --screenshot without its file",
         kWindow,
         {"f.asm", "--screenshot"},
         Output::Pipe,
         {},
         2,
         "",
         false,
         "usage: pellicor"},
        {"converter --help",
         kConverter,
         {"--help"},
         Output::Pipe,
         {},
         0,
         "usage: pellicor-inline --inline FILE.asm",
         true},
        {"converter -h with a mode",
         kConverter,
         {"--inline", "f.asm", "-h"},
         Output::Pipe,
         {},
         0,
         "usage: pellicor-inline",
         true},
        {"converter --version",
         kConverter,
         {"--version"},
         Output::Pipe,
         {},
         0,
         "pellicor-inline " + kVersion + "\n"},
        {"converter unknown option",
         kConverter,
         {"--bogus"},
         Output::Pipe,
         {},
         2,
         "",
         false,
         "usage: pellicor-inline"},
        {"window program converting, unknown option",
         kWindow,
         {"--inline", "f.asm", "--fast"},
         Output::Pipe,
         {},
         2,
         "",
         false,
         "usage: pellicor"},
    };
    for (const CommandLineCase& c : cases) Check(c);
}

// Only the phrases are checked, for both programs, on a pipe.
TEST_F(CommandLines, HelpSaysWhatTheStatementIsMadeOfWhereItGoes) {
    for (const std::string& program : {kWindow, kConverter}) {
        const Outcome run = RunProgram(program, {"--help"}, Output::Pipe, {}, dir->Path());
        EXPECT_NE(run.out.find("file or a pipe"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("code page 936"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("UTF-8"), std::string::npos) << run.out;
    }
}

// Code-page bytes for 易语言 everywhere but on a terminal a person reads in UTF-8.
TEST_F(CommandLines, StatementIsUtf8OnlyOnAUtf8Terminal) {
    // The expected UTF-8 text of the converted statement, with CR LF line endings; gbk is the same
    // text as code-page bytes.
    const std::string statement =
        "置入代码 ({85,137,229})\r\n'push ebp\r\n'mov ebp,esp ; 保存栈帧\r\n";
    const std::string gbk =
        Gbk(u"置入代码 ({85,137,229})\r\n'push ebp\r\n'mov ebp,esp ; 保存栈帧\r\n");
    // The two expectations must differ; otherwise a case could pass whichever encoding the program
    // wrote.
    ASSERT_NE(statement, gbk);
    const std::vector<std::string> args = {"--inline", "f.asm", "--comments"};
    // Only a terminal whose effective locale names UTF-8 gets UTF-8. LC_ALL wins over LC_CTYPE,
    // and LC_CTYPE over LANG. An uninstalled locale still counts when its name says UTF-8. A pipe,
    // the C locale, no locale and a GBK locale all get code-page bytes.
    const CommandLineCase cases[] = {
        {"pipe, UTF-8 locale", kConverter, args, Output::Pipe, {{"LANG", "C.UTF-8"}}, 0, gbk},
        {"terminal, UTF-8 locale",
         kConverter,
         args,
         Output::Terminal,
         {{"LANG", "C.UTF-8"}},
         0,
         statement},
        {"terminal, locale not installed but named UTF-8",
         kConverter,
         args,
         Output::Terminal,
         {{"LANG", "zh_CN.UTF-8"}},
         0,
         statement},
        {"terminal, LC_CTYPE decides over LANG",
         kConverter,
         args,
         Output::Terminal,
         {{"LANG", "C"}, {"LC_CTYPE", "C.utf8"}},
         0,
         statement},
        {"terminal, LC_ALL decides over both",
         kConverter,
         args,
         Output::Terminal,
         {{"LANG", "C.UTF-8"}, {"LC_CTYPE", "C.UTF-8"}, {"LC_ALL", "C"}},
         0,
         gbk},
        {"terminal, C locale", kConverter, args, Output::Terminal, {{"LANG", "C"}}, 0, gbk},
        {"terminal, no locale at all", kConverter, args, Output::Terminal, {}, 0, gbk},
        {"terminal, a GBK locale",
         kConverter,
         args,
         Output::Terminal,
         {{"LANG", "zh_CN.GBK"}},
         0,
         gbk},
        {"window program on a pipe", kWindow, args, Output::Pipe, {{"LANG", "C.UTF-8"}}, 0, gbk},
        {"window program on a UTF-8 terminal",
         kWindow,
         args,
         Output::Terminal,
         {{"LANG", "C.UTF-8"}},
         0,
         statement},
    };
    for (const CommandLineCase& c : cases) Check(c);
}

TEST_F(CommandLines, ErrorsStayOnStandardErrorOnATerminal) {
    std::ofstream(dir->Path() + "/bad.asm") << "mov eax,\n";
    // The error must stay on standard error (its own pipe) while the pty standard output stays
    // empty; exit code 1 marks the assembly error.
    const Outcome run = RunProgram(kConverter, {"--inline", "bad.asm"}, Output::Terminal,
                                   {{"LANG", "C.UTF-8"}}, dir->Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("bad.asm:1: error: ", 0), 0u) << run.err;
}

}  // namespace

namespace {

// Each source line beside its offset and bytes; the source keeps its code-page bytes on a pipe
// and is readable on a UTF-8 terminal; errors name the file and line.
TEST_F(CommandLines, ListingShowsEachLinesBytes) {
    std::ofstream(dir->Path() + "/bad.asm") << "nop\nmov eax,\n";
    std::ofstream(dir->Path() + "/long.asm") << "times 13 db 7\n";
    // Each listing row is the line number in 5 columns, the offset in 8 hex digits, then the byte
    // text padded so the source starts in one column: 36 spaces after "55" and 33 after "89 E5",
    // which is 3 characters longer.
    const std::string listingOf = std::string("    1  00000000  55") + std::string(36, ' ') +
                                  "push ebp\n    2  00000001  89 E5" + std::string(33, ' ') +
                                  "mov ebp,esp ; ";
    // A listing ends with the byte total. With 13 bytes, only 12 are shown, then "... (13 bytes)".
    // Assembly errors exit 1 naming file and line; a missing file, no file and two files exit 2.
    const CommandLineCase cases[] = {
        {"listing on a pipe",
         kWindow,
         {"--listing", "f.asm"},
         Output::Pipe,
         {},
         0,
         listingOf + Gbk(u"保存栈帧") + "\n3 bytes\n"},
        {"listing on a UTF-8 terminal",
         kWindow,
         {"--listing", "f.asm"},
         Output::Terminal,
         {{"LANG", "C.UTF-8"}},
         0,
         listingOf + "保存栈帧\n3 bytes\n"},
        {"many bytes: the first ones and the count",
         kWindow,
         {"--listing", "long.asm"},
         Output::Pipe,
         {},
         0,
         "    1  00000000  07 07 07 07 07 07 07 07 07 07 07 07 ... (13 bytes)  times 13 db 7\n"
         "13 bytes\n"},
        {"assembler errors",
         kWindow,
         {"--listing", "bad.asm"},
         Output::Pipe,
         {},
         1,
         "",
         false,
         "bad.asm:2: error: "},
        {"no such file",
         kWindow,
         {"--listing", "none.asm"},
         Output::Pipe,
         {},
         2,
         "",
         false,
         "pellicor: cannot read"},
        {"no file", kWindow, {"--listing"}, Output::Pipe, {}, 2, "", false, "usage: "},
        {"two files",
         kWindow,
         {"--listing", "f.asm", "bad.asm"},
         Output::Pipe,
         {},
         2,
         "",
         false,
         "usage: "},
    };
    for (const CommandLineCase& c : cases) Check(c);
}

}  // namespace

namespace {

// The window program hands --run to the trial run: its exit codes and JSON reach the caller.
TEST_F(CommandLines, TrialRunThroughTheWindowProgram) {
    // add.asm adds the two stack arguments into eax and returns with ret 8.
    std::ofstream(dir->Path() + "/add.asm")
        << "push ebp\nmov ebp, esp\nmov eax, [ebp+8]\nadd eax, [ebp+12]\npop ebp\nret 8\n";
    const Outcome good =
        RunProgram(kWindow, {"--run", "add.asm", "--arg", "2", "--arg", "40", "--json"},
                   Output::Pipe, {}, dir->Path());
    const Outcome noArgs =
        RunProgram(kWindow, {"--run", "add.asm", "--json"}, Output::Pipe, {}, dir->Path());
    // A build without the emulator exits 2 with a message naming Unicorn; the test is skipped
    // instead of failed.
    if (good.exitCode == 2 && good.err.find("Unicorn") != std::string::npos) {
        GTEST_SKIP() << "built without the emulator: " << good.err;
    }
    EXPECT_EQ(good.exitCode, 0) << good.err;
    // eax must be 42, from the two --arg values 2 + 40; the search includes the comma that follows
    // the number in the JSON.
    EXPECT_NE(good.out.find("\"eax\":42,"), std::string::npos) << good.out;
    EXPECT_EQ(noArgs.exitCode, 4) << noArgs.err;  // ret 8 removes what no argument put there
    const Outcome usage = RunProgram(kWindow, {"--run"}, Output::Pipe, {}, dir->Path());
    // --run with no file is a usage error.
    EXPECT_EQ(usage.exitCode, 2);
}

}  // namespace
