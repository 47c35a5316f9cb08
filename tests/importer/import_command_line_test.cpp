// pellicor --import in-process: exit codes, where the source goes, the messages.
#include "app/importer/import_command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/importer/importer.h"
#include "app/nasm/nasm_tools.h"
#include "platform/code_page.h"

namespace importer {
namespace {

namespace fs = std::filesystem;

// Each test gets its own empty folder under the assembler's work directory, and Run captures both
// output streams so the tests can check what each call printed.
class ImportCommandLine : public ::testing::Test {
protected:
    // The folder is removed before it is created again, so files from an earlier run (out.asm,
    // refused.asm) cannot make an existence check pass by accident.
    void SetUp() override {
        m_dir = fs::path(nasm::WorkDirectory()) / "cli-test";
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }
    // Binary mode writes the bytes unchanged, with no line-break translation. The full path is
    // returned so it can be passed straight to --import or -o.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
        return PathOf(name);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Both streams are cleared before each call because the table test reuses one fixture for
    // every case; otherwise a case would also see earlier output.
    int Run(const std::vector<std::string>& args) {
        m_out.str("");
        m_err.str("");
        return RunImportCommandLine(args, m_out, m_err);
    }

    fs::path m_dir;
    std::ostringstream m_out, m_err;
};

struct Case {
    const char* name;
    std::vector<std::string> args;
    // Exit 0 is expected for an exact import and 2 for a refused input or usage error; exit 1 is
    // expected only in the test where the assembler gives other bytes.
    int exit;
    const char* out;  // must be in standard output ("" : nothing is written there)
    const char* err;  // must be in standard error
};

TEST_F(ImportCommandLine, ExitCodesAndOutputForEachKindOfRequest) {
    const Case cases[] = {
        {"hex text", {"--import", "55 8B EC C3"}, 0, "db 0x8B, 0xEC", "其中 1 条指令"},
        {"statement text",
         {"--import", "置入代码 ({85, 137, 229, 195})"},
         0,
         "mov ebp,esp",
         "完全相同"},
        {"byte comments", {"--import", "--bytes", "55 C3"}, 0, "; 55", ""},
        {"malformed statement",
         {"--import", "置入代码 ({85, 300})"},
         2,
         "",
         "第 1 行第 12 列：数字 300 超过 255"},
        {"not a statement", {"--import", "mov eax, 1"}, 2, "", "第 1 行第 1 列"},
        {"nothing to import", {"--import"}, 2, "", "usage"},
        {"two inputs", {"--import", "55", "C3"}, 2, "", "usage"},
        {"-o without a name", {"--import", "55", "-o"}, 2, "", "usage"},
    };
    // SCOPED_TRACE adds the case name to any failure inside the loop body.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.args), c.exit) << m_err.str();
        // An empty out needs its own branch, since find("") always succeeds; here it means
        // standard output must stay empty.
        if (*c.out) {
            EXPECT_NE(m_out.str().find(c.out), std::string::npos) << m_out.str();
        } else {
            EXPECT_EQ(m_out.str(), "");
        }
        // An empty err imposes nothing, because find("") returns 0 on any string.
        EXPECT_NE(m_err.str().find(c.err), std::string::npos) << m_err.str();
    }
}

TEST_F(ImportCommandLine, ReadsAFileInUtf8OrTheCodePage) {
    const std::string statement = "置入代码 ({85, 139, 236, 195})\r\n' push ebp\r\n";
    const std::string utf8File = Write("utf8.txt", statement);
    // The code page is 936 only for this scope, and it is set after the UTF-8 file is written.
    // Both files carry the bytes 85 139 236 195, so both should disassemble to push ebp.
    platform::ScopedAnsiCodePage page(936);
    const std::u16string units = u"置入代码 ({85, 139, 236, 195})\r\n' 保存 ebp\r\n";
    const std::string gbkFile = Write("gbk.txt", platform::AnsiCodePage().FromUtf16(units));
    for (const std::string& file : {utf8File, gbkFile}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Run({"--import", file}), 0) << m_err.str();
        EXPECT_NE(m_out.str().find("push ebp"), std::string::npos) << m_out.str();
    }
}

TEST_F(ImportCommandLine, WritesTheSourceToTheOutputFileOnlyWhenTheInputReads) {
    const std::string out = PathOf("out.asm");
    EXPECT_EQ(Run({"--import", "55 89 E5 C3", "-o", out}), 0) << m_err.str();
    EXPECT_EQ(m_out.str(), "");
    EXPECT_NE(Read(out).find("mov ebp,esp"), std::string::npos);

    const std::string refused = PathOf("refused.asm");
    // The unclosed brace makes the input fail to read, so exit 2 must come with no output file
    // created.
    EXPECT_EQ(Run({"--import", "{1, 2", "-o", refused}), 2);
    EXPECT_FALSE(fs::exists(refused));

    // A path whose folder does not exist cannot be opened, giving exit 2 and a message on standard
    // error.
    EXPECT_EQ(Run({"--import", "55", "-o", PathOf("no-such-folder/out.asm")}), 2);
    EXPECT_NE(m_err.str().find("无法写入"), std::string::npos) << m_err.str();
}

#ifndef _WIN32
TEST_F(ImportCommandLine, AnAssemblerThatGivesOtherBytesEndsWithOne) {
    // A stand-in assembler that writes one wrong byte and an empty listing: the round trip can
    // never be exact, and the command must say so rather than claim success.
    const std::string fake =
        Write("nasm",
              "#!/bin/sh\n"
              "out=''; list=''\n"
              "while [ $# -gt 0 ]; do\n"
              "  case \"$1\" in -o) out=$2; shift;; -l) list=$2; shift;; esac\n"
              "  shift\n"
              "done\n"
              "printf '\\001' > \"$out\"; : > \"$list\"\n");
    // Owner read, write and execute permission lets the script be run as the assembler.
    fs::permissions(fake, fs::perms::owner_all);
    // bits32.asm is copied so the folder passed as programDir below holds the same file as the
    // program's own directory.
    fs::copy_file(fs::path(nasm::ProgramDirectory()) / "bits32.asm", m_dir / "bits32.asm",
                  fs::copy_options::overwrite_existing);
    ImportPlace place = ImportPlace::ForThisProgram();
    place.programDir = m_dir.string();
    m_out.str("");
    m_err.str("");
    // Exit 1 reports an inexact round trip, yet the imported source is still printed, as the db
    // check shows.
    EXPECT_EQ(RunImportCommandLine({"--import", "55 C3"}, m_out, m_err, place), 1);
    EXPECT_NE(m_err.str().find("与原来不同"), std::string::npos) << m_err.str();
    EXPECT_NE(m_out.str().find("db 0x55"), std::string::npos) << m_out.str();
}
#endif

}  // namespace
}  // namespace importer
