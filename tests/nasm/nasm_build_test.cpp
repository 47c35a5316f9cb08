// The build driver and the inline-code writer with the real assembler.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <string>

#include "app/nasm/compile_to_file.h"
#include "app/nasm/inline_code.h"
#include "app/nasm/nasm_tools.h"
#include "tests/nasm/nasm_test_support.h"

namespace {

using nasm_test::BuildFixture;
using nasm_test::Gbk;
using nasm_test::ReadFileBytes;
using nasm_test::WriteFileBytes;

// The statement for a byte list written by hand.
std::string Statement(const std::string& list) {
    // Built from a hand-written list, so the expected text does not depend on the writer under
    // test.
    return Gbk("置入代码 ({") + list + "})\r\n";
}

// The decimal list of a binary, counted here independently of the writer.
std::string DecimalList(const std::string& binary) {
    std::string list;
    for (size_t i = 0; i < binary.size(); ++i) {
        if (i > 0) list += ",";
        // Casting through unsigned char first keeps byte 0xC3 at 195 instead of the -61 a signed
        // char would give.
        list += std::to_string(static_cast<unsigned>(static_cast<unsigned char>(binary[i])));
    }
    return list;
}

using InlineBuild = BuildFixture;

TEST_F(InlineBuild, PushMovGivesTheStatementAndAsksAboutComments) {
    SetText("push ebp\r\nmov ebp,esp\r\n");
    // 85,137,229 is 55 89 E5. With the answer left as it is, no comment lines follow the
    // statement.
    EXPECT_EQ(CompileInline(), Statement("85,137,229"));
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0], "是否将汇编代码作为注释行加入到易源码？");
    ASSERT_EQ(messages.results.size(), 1u);
    EXPECT_EQ(messages.results[0], Statement("85,137,229"));
    EXPECT_TRUE(messages.errors.empty());
    EXPECT_TRUE(messages.outputs.empty());
    // Every wait begun is ended, so no busy state is left after a successful build.
    EXPECT_EQ(messages.waitsBegun, messages.waitsEnded);
}

TEST_F(InlineBuild, EdgeCasesOfTheStatement) {
    const struct {
        const char* name;
        const char* source;
        bool comments;
        std::string expected;
    } cases[] = {
        {"one byte, no comma", "ret\r\n", false, Statement("195")},
        {"bytes 0 and 255", "db 0, 255\r\n", false, Statement("0,255")},
        {"blank indentation trimmed, tabs kept, empty and blank lines skipped",
         "    push ebp\r\n\r\n   \r\n\tmov ebp,esp\r\n  ret  ", true,
         Statement("85,137,229,195") + "'push ebp\r\n'\tmov ebp,esp\r\n'ret\r\n"},
        {"No gives exactly the statement line", "nop\r\n; note\r\n", false, Statement("144")},
        {"32-bit code from bits32.asm", "mov eax, 1\r\n", false, Statement("184,1,0,0,0")},
    };
    for (const auto& c : cases) {
        SetText(c.source);
        messages.answerYes = c.comments;
        // answerYes answers the comment question for that build only.
        EXPECT_EQ(CompileInline(), c.expected) << c.name;
    }
}

TEST_F(InlineBuild, GbkSourceAssemblesToTheBytesNasmGivesForTheSameFile) {
    const std::string source = Gbk(
        "; 计算两个数之和\r\n"
        "msg db \"你好，世界\", 0 ; 字符串\r\n"
        "    mov ax, '中'\r\n"
        "\tret ; 结束　\r\n");
    // The document is saved in GBK under a name with a blank and Chinese characters.
    OpenDocument("中文 源码.asm", source);
    messages.answerYes = true;
    const std::string statement = CompileInline();

    const std::string reference = DocumentPath("reference.bin");
    // The reference comes from running nasm directly on the document file, from its own folder,
    // with the same prelude. Both code.bin in the work folder and the statement must match it byte
    // for byte.
    ASSERT_EQ(nasm_test::RunRealNasm({"-f", "bin", DocumentPath("中文 源码.asm"), "-o", reference,
                                      "-P" + ProgramPath("bits32.asm")},
                                     documentDir.path().toStdString()),
              0);
    const std::string nasmBytes = ReadFileBytes(reference);
    ASSERT_FALSE(nasmBytes.empty());
    EXPECT_EQ(ReadFileBytes(nasm::JoinPath(options.workDir, "code.bin")), nasmBytes);
    // Comment lines keep the GBK text: leading blanks are trimmed, the tab before ret is kept, and
    // the full-width blank after "结束" is removed.
    EXPECT_EQ(statement, Statement(DecimalList(nasmBytes)) +
                             Gbk("'; 计算两个数之和\r\n'msg db \"你好，世界\", 0 ; 字符串\r\n"
                                 "'mov ax, '中'\r\n'\tret ; 结束\r\n"));
}

TEST_F(InlineBuild, CarriageReturnOnlyDocumentGivesOneCommentPerLine) {
    SetText("nop\rret\r");
    // The editor records the document as CR-only, yet the comment lines still end in CR LF.
    ASSERT_EQ(editor->Doc().lineEndStyle, kLineEndCr);
    messages.answerYes = true;
    EXPECT_EQ(CompileInline(), Statement("144,195") + "'nop\r\n'ret\r\n");
}

TEST_F(InlineBuild, WorkFilesLiveInAPrivateDirectory) {
    const QFileInfo dir(QString::fromStdString(nasm::WorkDirectory()));
    ASSERT_TRUE(dir.isDir());
    // No group or other permission bit may be set, and the folder must differ from the current
    // directory.
    EXPECT_EQ(dir.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                   QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_NE(dir.absoluteFilePath(), QDir::currentPath());
    EXPECT_EQ(nasm::NasmBuildOptions::ForThisProgram().workDir, nasm::WorkDirectory());
}

TEST_F(InlineBuild, IncludeFindsAFileBesideTheDocument) {
    WriteFileBytes(DocumentPath("defs.inc"), "%define VALUE 7\n");
    OpenDocument("main.asm", "%include \"defs.inc\"\r\nmov al, VALUE\r\n");
    // VALUE is 7, so "mov al, 7" gives B0 07, that is 176,7. An empty output list shows the
    // include was found without any message.
    EXPECT_EQ(CompileInline(), Statement("176,7"));
    EXPECT_TRUE(messages.outputs.empty());
}

TEST_F(InlineBuild, EmptyEditorReportsNoMachineCodeEvenAfterAnEarlierBinary) {
    SetText("ret\r\n");
    EXPECT_EQ(CompileInline(), Statement("195"));
    SetText("");
    // An empty editor yields an empty result. bak.asm is rewritten empty rather than keeping
    // "ret", and the earlier binary is not reported again.
    EXPECT_EQ(CompileInline(), "");
    EXPECT_EQ(ReadFileBytes(nasm::JoinPath(options.workDir, "bak.asm")), "");
    ASSERT_EQ(messages.informations.size(), 1u);
    EXPECT_EQ(messages.informations[0], "没有生成任何机器码");
    EXPECT_EQ(messages.results.size(), 1u);  // only the first build's
}

// nasm removes its output when it fails; an assembler that succeeds without writing one
// (a stand-in here, found beside the program before the real one) must not revive the last.
TEST_F(InlineBuild, AStaleBinaryIsNeverTakenForThisBuildsOutput) {
    SetText("ret\r\n");
    EXPECT_EQ(CompileInline(), Statement("195"));
    // The script exits 0 without writing anything; ReadOwner|ExeOwner makes it runnable.
    WriteFileBytes(ProgramPath("nasm"), "#!/bin/sh\nexit 0\n");
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(ProgramPath("nasm")),
                                      QFile::ReadOwner | QFile::ExeOwner));
    // Success with no output file counts as no machine code: one information message, and still
    // only one result.
    EXPECT_EQ(CompileInline(), "");
    EXPECT_EQ(messages.informations, std::vector<std::string>{"没有生成任何机器码"});
    EXPECT_EQ(messages.results.size(), 1u);
}

using FailedBuild = BuildFixture;

TEST_F(FailedBuild, WarningBeforeErrorPutsTheCaretOnTheError) {
    OpenDocument("w.asm", "mov eax, 1\r\nmov al, 300\r\nmov eax,\r\nnop\r\n");
    auto builder = MakeBuilder();
    std::string path;
    EXPECT_FALSE(builder->BuildWithNasm(path, nasm::BuildMode::Inline));
    EXPECT_EQ(builder->LastFailure(), nasm::BuildFailure::AssemblerFailed);
    EXPECT_EQ(builder->ErrorLine(), 3);
    EXPECT_EQ(Caret(), (TextPos{0, 2}));
    ASSERT_EQ(messages.outputs.size(), 1u);
    const std::string& text = messages.outputs[0].text;
    // The text opens with the error-line header and keeps the warning before the error. Messages
    // name w.asm, never the work copy bak.asm.
    EXPECT_EQ(text.rfind("第3行出错：\r\nw.asm:2: warning: ", 0), 0u) << text;
    EXPECT_NE(text.find("\r\nw.asm:3: error: "), std::string::npos) << text;
    EXPECT_EQ(text.find("bak.asm"), std::string::npos) << text;
    EXPECT_EQ(builder->AssemblerMessages(), text);
    EXPECT_EQ(messages.beeps, 1);
    // Clicking a message line moves the caret there.
    ASSERT_TRUE(messages.goToLine);
    // goToLine takes a one-based line, so 2 moves the caret to line index 1.
    messages.goToLine(2);
    EXPECT_EQ(Caret(), (TextPos{0, 1}));
}

TEST_F(FailedBuild, OnlyErrorOnTheLastLineOfAnUntitledDocument) {
    SetText("nop\r\nnop\r\nfoo bar");
    auto builder = MakeBuilder();
    std::string path;
    EXPECT_FALSE(builder->BuildWithNasm(path, nasm::BuildMode::Inline));
    EXPECT_EQ(Caret(), (TextPos{0, 2}));
    ASSERT_EQ(messages.outputs.size(), 1u);
    // Without a document name the message has no file prefix and starts with a blank.
    EXPECT_EQ(messages.outputs[0].text, "第3行出错：\r\n error: parser: instruction expected\r\n");
    // There is one target per piece of the text split at CR LF: the header, the message line, and
    // the empty piece after the last CR LF, which has no line and so gets 0.
    const std::vector<int> targets = {3, 3, 0};
    EXPECT_EQ(messages.outputs[0].lineTargets, targets);
}

TEST_F(FailedBuild, OutputOfManyChunksIsJoinedInOrderWithCrLf) {
    std::string source;
    // Enough errors that the output exceeds 5 KiB. Each expected message is searched from where
    // the previous one ended, so pieces joined out of order fail.
    const int errors = 200;  // some 10 KiB of messages
    for (int i = 0; i < errors; ++i) source += "mov eax,\r\n";
    OpenDocument("many.asm", source);
    auto builder = MakeBuilder();
    std::string path;
    EXPECT_FALSE(builder->BuildWithNasm(path, nasm::BuildMode::Inline));
    ASSERT_GT(builder->RawOutput().size(), 5 * 1024u);
    const std::string& text = messages.outputs.at(0).text;
    size_t at = 0;
    for (int line = 2; line <= errors; ++line) {
        const std::string expected = "\r\nmany.asm:" + std::to_string(line) + ": error: ";
        const size_t found = text.find(expected, at);
        ASSERT_NE(found, std::string::npos) << "line " << line;
        at = found + expected.size();
    }
    // Every LF must follow a CR, so no piece of output may keep a bare LF.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_EQ(text[i - 1], '\r') << "bare LF at " << i;
        }
    }
}

TEST_F(FailedBuild, ErrorInAnIncludedFileLeavesTheCaretAlone) {
    WriteFileBytes(DocumentPath("bad.inc"), "mov eax,\n");
    OpenDocument("main.asm", "nop\r\nnop\r\n%include \"bad.inc\"\r\n");
    editor->View().GoToLogical(TextPos{1, 1});
    auto builder = MakeBuilder();
    std::string path;
    EXPECT_FALSE(builder->BuildWithNasm(path, nasm::BuildMode::Inline));
    // The error lies in bad.inc, not in the document, so ErrorLine is 0 and the caret set at {1,
    // 1} stays where it was.
    EXPECT_EQ(builder->ErrorLine(), 0);
    EXPECT_EQ(Caret(), (TextPos{1, 1}));
    EXPECT_NE(messages.outputs.at(0).text.find("bad.inc:1: error"), std::string::npos);
}

using FileBuild = BuildFixture;

TEST_F(FileBuild, PathWithBlanksAndChineseCharacters) {
    ASSERT_TRUE(QDir(documentDir.path()).mkdir("输出 目录"));
    const std::string target = DocumentPath("输出 目录/结果 文件.bin");
    SetText("push ebp\r\nmov ebp,esp\r\n");
    auto builder = MakeBuilder();
    std::string path = target;
    EXPECT_TRUE(builder->BuildWithNasm(path, nasm::BuildMode::File));
    // On success the path comes back wrapped in double quotes.
    EXPECT_EQ(path, "\"" + target + "\"");
    EXPECT_EQ(ReadFileBytes(target), std::string("\x55\x89\xE5", 3));
    EXPECT_TRUE(messages.errors.empty());
}

TEST_F(FileBuild, CommandReportsSuccessWithTheQuotedPath) {
    const std::string target = DocumentPath("a b.bin");
    SetText("ret\r\n");
    auto builder = MakeBuilder();
    EXPECT_TRUE(nasm::CompileToFile(*builder, messages, target));
    // CompileToFile reports success with the quoted path. The later failing build adds no
    // information message, only one output.
    EXPECT_EQ(messages.informations, std::vector<std::string>{"编译到文件\"" + target + "\"成功！"});
    EXPECT_EQ(ReadFileBytes(target), "\xC3");
    SetText("mov eax,\r\n");
    EXPECT_FALSE(nasm::CompileToFile(*builder, messages, target));
    EXPECT_EQ(messages.informations.size(), 1u);
    EXPECT_EQ(messages.outputs.size(), 1u);
}

using MissingTools = BuildFixture;

TEST_F(MissingTools, NoBits32AsmIsReportedBeforeRunning) {
    ASSERT_TRUE(QFile::remove(QString::fromStdString(ProgramPath("bits32.asm"))));
    SetText("ret\r\n");
    auto builder = MakeBuilder();
    std::string path;
    EXPECT_FALSE(builder->BuildWithNasm(path, nasm::BuildMode::Inline));
    EXPECT_EQ(builder->LastFailure(), nasm::BuildFailure::PreludeMissing);
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_NE(messages.errors[0].find("bits32.asm"), std::string::npos);
    // The prelude is checked before anything runs, so no wait is ever begun.
    EXPECT_EQ(messages.waitsBegun, 0);
}

TEST_F(MissingTools, NoAssemblerBesideUsNorOnPath) {
    // With an empty search path and no assembler beside the program, there is nothing to run. The
    // error starts with a fixed text and says how to install nasm.
    options.searchPath = "";
    SetText("ret\r\n");
    auto builder = MakeBuilder();
    std::string path;
    EXPECT_FALSE(builder->BuildWithNasm(path, nasm::BuildMode::Inline));
    EXPECT_EQ(builder->LastFailure(), nasm::BuildFailure::AssemblerMissing);
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(messages.errors[0].rfind("运行NASM编译器失败！", 0), 0u);
    EXPECT_NE(messages.errors[0].find("apt-get install nasm"), std::string::npos);
}

TEST_F(MissingTools, UnwritableWorkDirectory) {
    // A folder that does not exist makes writing bak.asm fail, which is reported as the single
    // error message.
    options.workDir = nasm::JoinPath(options.workDir, "no/such/dir");
    SetText("ret\r\n");
    auto builder = MakeBuilder();
    std::string path;
    EXPECT_FALSE(builder->BuildWithNasm(path, nasm::BuildMode::Inline));
    EXPECT_EQ(builder->LastFailure(), nasm::BuildFailure::WorkFileNotWritten);
    EXPECT_EQ(messages.errors, std::vector<std::string>{"保存备份源码失败！"});
}

using HungAssembler = BuildFixture;

// A stand-in beside the program (found before the real one on PATH) that never ends.
TEST_F(HungAssembler, CancelKillsItWhileTheEventLoopRuns) {
    WriteFileBytes(ProgramPath("nasm"), "#!/bin/sh\nexec sleep 60\n");
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(ProgramPath("nasm")),
                                      QFile::ReadOwner | QFile::ExeOwner));
    // The progress dialog appears 50 ms into the build. The 5 ms ticker counts event-loop turns
    // before and while it shows. cancel is called 100 ms after the dialog appears, long before the
    // 60 s sleep would end.
    options.progressDelayMs = 50;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(5);
    int ticksWhenProgressShown = -1;
    messages.onProgress = [&](std::function<void()> cancel) {
        ticksWhenProgressShown = ticks;
        QTimer::singleShot(100, std::move(cancel));
    };
    SetText("ret\r\n");
    auto builder = MakeBuilder();
    std::string path;
    EXPECT_FALSE(builder->BuildWithNasm(path, nasm::BuildMode::Inline));
    // The cancelled build returns false with Cancelled rather than an assembler failure.
    EXPECT_EQ(builder->LastFailure(), nasm::BuildFailure::Cancelled);
    EXPECT_GT(ticksWhenProgressShown, 0) << "the event loop did not run before the dialog";
    EXPECT_GT(ticks, ticksWhenProgressShown) << "the event loop did not run with the dialog";
    // The dialog is shown and hidden once, waits stay balanced, and the only message is the
    // cancellation notice, with no assembler output.
    EXPECT_EQ(messages.progressShown, 1);
    EXPECT_EQ(messages.progressHidden, 1);
    EXPECT_EQ(messages.waitsBegun, 1);
    EXPECT_EQ(messages.waitsEnded, 1);
    EXPECT_EQ(messages.informations, std::vector<std::string>{"编译已取消。"});
    EXPECT_TRUE(messages.outputs.empty());
}

}  // namespace
