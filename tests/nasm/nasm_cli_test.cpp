// The command-line converter as a separate process: output bytes, exit codes, relative paths.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "tests/nasm/nasm_test_support.h"

namespace {

using nasm_test::Gbk;
using nasm_test::ReadFileBytes;
using nasm_test::WriteFileBytes;

// Outcome of one converter run, with both output streams kept as raw bytes.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct CommandLine : ::testing::Test {
    QTemporaryDir dir;
    // PELLICOR_INLINE_EXE is a path given at build time; NoBits32AsmBesideTheProgram points this
    // at a copy before it runs anything.
    std::string program = PELLICOR_INLINE_EXE;
    // Tests change this copy before calling Run, for example clearing PATH, and the test process's
    // own environment stays as it was.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    std::string Path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // Runs the converter from the temporary folder, so relative paths start there.
    CliRun Run(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.start(QString::fromStdString(program), arguments);
        CliRun run;
        // If the process has not ended after 60 seconds, the run comes back with exit code -1 and
        // no output, and every expectation below then fails.
        if (!process.waitForFinished(60000)) return run;
        // A crash also counts as -1, so only a normal exit yields the program's own code.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput().toStdString();
        run.err = process.readAllStandardError().toStdString();
        return run;
    }
};

TEST_F(CommandLine, InlinePrintsTheStatementWithOptionalComments) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("src"));
    WriteFileBytes(Path("src/f.asm"), "push ebp\nmov ebp,esp\n");
    const CliRun plain = Run({"--inline", "src/f.asm"});
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    // The expected bytes are GBK with CRLF line ends; the three numbers are the decimal bytes of
    // both source lines joined into one statement.
    EXPECT_EQ(plain.out, Gbk("置入代码 ({85,137,229})\r\n"));
    // --comments may come after the input path; each source line then follows the statement on its
    // own line, starting with an apostrophe.
    const CliRun commented = Run({"--inline", "src/f.asm", "--comments"});
    EXPECT_EQ(commented.exitCode, 0) << commented.err;
    EXPECT_EQ(commented.out, Gbk("置入代码 ({85,137,229})\r\n'push ebp\r\n'mov ebp,esp\r\n"));
}

TEST_F(CommandLine, SourceIsReadWithTheEditorsLoading) {
    // A UTF-8 file: the editor turns it into code-page bytes, so "中" assembles as GBK D6 D0.
    WriteFileBytes(Path("u.asm"), "\xEF\xBB\xBF" "db \"中\"\n");
    const CliRun run = Run({"--inline", "u.asm"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // 214 and 208 are the decimal forms of D6 and D0; the BOM adds no bytes.
    EXPECT_EQ(run.out, Gbk("置入代码 ({214,208})\r\n"));
}

TEST_F(CommandLine, IncludeBesideTheInputAndBinaryToARelativePath) {
    // The output folder's name holds a space and Chinese characters, so the path must reach the
    // assembler unchanged.
    ASSERT_TRUE(QDir(dir.path()).mkpath("src/输出 目录"));
    WriteFileBytes(Path("src/defs.inc"), "%define VALUE 9\n");
    WriteFileBytes(Path("src/main.asm"), "%include \"defs.inc\"\nmov al, VALUE\n");
    // defs.inc lies beside main.asm, not in the working folder, so the include is found next to
    // the input; -o is relative to the working folder.
    const CliRun run = Run({"--binary", "src/main.asm", "-o", "src/输出 目录/a b.bin"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Binary mode writes only the file and prints nothing.
    EXPECT_EQ(run.out, "");
    // Two bytes: the move's opcode and VALUE's 9 from the included file.
    EXPECT_EQ(ReadFileBytes(Path("src/输出 目录/a b.bin")), std::string("\xB0\x09", 2));
}

TEST_F(CommandLine, AssemblerErrorsGoToStandardErrorNamingTheInput) {
    WriteFileBytes(Path("bad.asm"), "nop\nmov al, 300\nmov eax,\n");
    const CliRun run = Run({"--inline", "bad.asm"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // The warning must be the very first text, and every message names bad.asm as given, never the
    // internal work name bak.asm.
    EXPECT_EQ(run.err.rfind("bad.asm:2: warning: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("\nbad.asm:3: error: "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("bak.asm"), std::string::npos) << run.err;
}

TEST_F(CommandLine, EmptyBinaryExitsThree) {
    WriteFileBytes(Path("empty.asm"), "; nothing\n");
    // A source that assembles to zero bytes is treated the same in both modes: exit 3, empty
    // standard output and a message.
    for (const QStringList& args : {QStringList{"--inline", "empty.asm"},
                                    QStringList{"--binary", "empty.asm", "-o", "e.bin"}}) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, 3) << args.join(' ').toStdString();
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("没有生成任何机器码"), std::string::npos) << run.err;
    }
}

TEST_F(CommandLine, UnusableRequestsExitTwo) {
    WriteFileBytes(Path("ok.asm"), "ret\n");
    // Each case gives a label for failure messages, the arguments the converter must reject, and
    // text that must appear on standard error.
    const struct {
        const char* name;
        QStringList args;
        const char* message;
    } cases[] = {
        {"no arguments", {}, "usage:"},
        {"no mode", {"ok.asm"}, "usage:"},
        {"both modes", {"--inline", "--binary", "ok.asm"}, "usage:"},
        {"binary without -o", {"--binary", "ok.asm"}, "usage:"},
        {"inline with -o", {"--inline", "ok.asm", "-o", "x.bin"}, "usage:"},
        {"unknown option", {"--inline", "ok.asm", "--fast"}, "usage:"},
        {"missing input", {"--inline", "missing.asm"}, "missing.asm"},
    };
    // Every rejected request exits 2 and prints nothing on standard output, whether the arguments
    // are malformed or the input file is absent.
    for (const auto& c : cases) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.name;
    }
}

TEST_F(CommandLine, NoAssemblerOnAnEmptyPath) {
    WriteFileBytes(Path("ok.asm"), "ret\n");
    // With an empty PATH there is nowhere to find nasm, and the message must name it.
    environment.insert("PATH", "");
    const CliRun run = Run({"--inline", "ok.asm"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("nasm"), std::string::npos) << run.err;
}

TEST_F(CommandLine, NoBits32AsmBesideTheProgram) {
    // A copy of the converter alone in a folder: nothing beside it.
    const std::string copy = Path("alone/pellicor-inline");
    ASSERT_TRUE(QDir(dir.path()).mkdir("alone"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(program), QString::fromStdString(copy)));
    // From here on Run starts the copy; the working folder stays the same.
    program = copy;
    WriteFileBytes(Path("ok.asm"), "ret\n");
    const CliRun run = Run({"--inline", "ok.asm"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("bits32.asm"), std::string::npos) << run.err;
}

}  // namespace
