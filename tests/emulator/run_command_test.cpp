// pellicor --run as a table: arguments → exit code, the JSON report read back field by field,
// the text report, and the usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/emulator/assemble.h"
#include "tests/emulator/json_reader.h"

namespace {

namespace fs = std::filesystem;
using emulator_test::Json;
using emulator_test::JsonReader;

// Captured result of one command line; code stays -1 only if Run never fills it.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Each test gets a fresh temp directory holding the sample routines, and TearDown removes it. The
// test name in the path keeps the directories apart within a run, and the random seed keeps them
// apart between runs with different seeds.
class RunCommand : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("pellicor-run-test-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
        // Two-argument adder reading [ebp+8] and [ebp+12]. It clears edx, and ret 8 removes both
        // arguments.
        Write("add.asm",
              "push ebp\nmov ebp, esp\nmov eax, [ebp+8]\nadd eax, [ebp+12]\nxor edx, edx\n"
              "pop ebp\nret 8\n");
        // Same sum, but ret 4 removes only one of the two arguments, so the stack check fails and
        // asks for ret 8.
        Write("add_ret4.asm",
              "push ebp\nmov ebp, esp\nmov eax, [ebp+8]\nadd eax, [ebp+12]\npop ebp\nret 4\n");
        Write("null.asm", "mov ecx, [esp+4]\nxor eax, eax\nmov eax, [ecx]\nret 4\n");
        // Never returns; only the instruction limit stops it.
        Write("loop.asm", "xor eax, eax\nagain:\ninc eax\njmp again\n");
        // rep stosb stores al ('A', 0x41) at edi, ecx times. With "bytes:0102030405" and 3, the
        // buffer becomes 4141410405.
        Write("fill.asm",
              "push edi\nmov edi, [esp+8]\nmov ecx, [esp+12]\nmov al, 'A'\nrep stosb\npop edi\n"
              "ret 8\n");
        // ecx starts at 0xFFFFFFFF, and repne scasb stops after the zero. For the 5 bytes plus
        // terminator, ecx becomes 0xFFFFFFF9; not gives 6, and lea subtracts 1, giving 5.
        Write("strlen.asm",
              "push edi\nmov edi, [esp+8]\nxor eax, eax\nmov ecx, -1\nrepne scasb\nnot ecx\n"
              "lea eax, [ecx-1]\npop edi\nret 4\n");
        // No prologue: it reads [ebp+8] and [ebp+12] as set up by subroutine mode. Run as a
        // function, it fails the stack check.
        Write("body.asm", "mov eax, [ebp+8]\nimul eax, [ebp+12]\n");
        Write("broken.asm", "mov eax, 1\nmov eax, [nothing]\nret\n");
        Write("api.asm", "push 0\nmov eax, 0x7C801D7B\ncall eax\nret\n");
    }
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    void Write(const std::string& name, const std::string& text) {
        // Binary mode keeps "\n" exactly as written.
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }
    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    // Every argument ending in ".asm" is mapped into the temp directory, including
    // "no-such-file.asm". Option values are left unchanged.
    Outcome Run(std::vector<std::string> args) {
        for (std::string& arg : args) {
            if (arg.ends_with(".asm")) arg = PathOf(arg);
        }
        std::ostringstream out, err;
        Outcome outcome;
        // The command runs in-process, writing to string streams instead of the console.
        outcome.code = emulator::RunEmulatorCommandLine(args, out, err);
        outcome.out = out.str();
        outcome.err = err.str();
        return outcome;
    }

    fs::path m_dir;
};

// Checks one JSON report: the fields every report has and their types.
Json ReadReport(const std::string& text) {
    Json report;
    EXPECT_TRUE(JsonReader::Parse(text, &report)) << text;
    EXPECT_EQ(report.type, Json::Type::Object);
    for (const char* field : {"eax", "edx", "instructions"}) {
        EXPECT_EQ(report[field].type, Json::Type::Number) << field;
    }
    EXPECT_EQ(report["registers"].type, Json::Type::Object);
    EXPECT_EQ(report["registers"].fields.size(), 10u);
    EXPECT_EQ(report["flags"].fields.size(), emulator::kFlags.size());
    EXPECT_EQ(report["checks"].type, Json::Type::Array);
    EXPECT_EQ(report["buffers"].type, Json::Type::Array);
    EXPECT_TRUE(report.Has("fault"));
    return report;
}

// One --json run. failedCheck names the only check that must fail, and faultLine is the 1-based
// source line of the fault.
struct JsonCase {
    const char* name;
    std::vector<std::string> args;
    int code;
    uint64_t eax;
    const char* failedCheck;  // null: all passed, or none (fault)
    const char* faultKind;    // null: no fault
    int faultLine;
    std::vector<std::string> buffers;
};

TEST_F(RunCommand, JsonReportsAndExitCodes) {
    SKIP_WITHOUT_EMULATOR();
    const JsonCase cases[] = {
        {"adds",
         {"--run", "add.asm", "--arg", "40", "--arg", "0x2", "--json"},
         0,
         42,
         nullptr,
         nullptr,
         0,
         {}},
        {"negative",
         {"add.asm", "--json", "--arg", "-1", "--arg", "-1"},
         0,
         0xFFFFFFFE,
         nullptr,
         nullptr,
         0,
         {}},
        {"wrong ret",
         {"--run", "add_ret4.asm", "--arg", "1", "--arg", "2", "--json"},
         4,
         3,
         "stack",
         nullptr,
         0,
         {}},
        {"null read", {"--run", "null.asm", "--arg", "0", "--json"}, 5, 0, nullptr, "read", 3, {}},
        {"endless",
         {"--run", "loop.asm", "--max-steps", "1001", "--json"},
         5,
         500,
         nullptr,
         "instruction-limit",
         3,
         {}},
        {"api call", {"--run", "api.asm", "--json"}, 5, 0x7C801D7B, nullptr, "outside-code", 3, {}},
        {"fills",
         {"--run", "fill.asm", "--arg", "bytes:0102030405", "--arg", "3", "--json"},
         0,
         0x41,
         nullptr,
         nullptr,
         0,
         {"4141410405"}},
        {"text",
         {"--run", "strlen.asm", "--arg", "text:中文x", "--json"},
         0,
         5,
         nullptr,
         nullptr,
         0,
         {"d6d0cec47800"}},
        {"subroutine",
         {"--run", "body.asm", "--mode", "subroutine", "--arg", "6", "--arg", "7", "--json"},
         0,
         42,
         nullptr,
         nullptr,
         0,
         {}},
        {"body as a function",
         {"--run", "body.asm", "--arg", "6", "--arg", "7", "--json"},
         4,
         0,
         "stack",
         nullptr,
         0,
         {}},
    };
    for (const JsonCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.code, c.code) << outcome.out << outcome.err;
        const Json report = ReadReport(outcome.out);
        // That run ends with a failed stack check, and its eax is not pinned.
        if (std::string(c.name) != "body as a function") {
            EXPECT_EQ(report["eax"].Unsigned(), c.eax);
        }
        // The top-level eax and edx must agree with the registers object.
        EXPECT_EQ(report["registers"]["eax"].Unsigned(), report["eax"].Unsigned());
        EXPECT_EQ(report["registers"]["edx"].Unsigned(), report["edx"].Unsigned());
        if (c.faultKind) {
            ASSERT_EQ(report["fault"].type, Json::Type::Object);
            EXPECT_EQ(report["fault"]["kind"].text, c.faultKind);
            EXPECT_EQ(report["fault"]["line"].number, c.faultLine);
            // A run that faulted reports no checks.
            EXPECT_TRUE(report["checks"].items.empty());
        } else {
            EXPECT_EQ(report["fault"].type, Json::Type::Null);
            ASSERT_EQ(report["checks"].items.size(), 4u);
            const char* names[] = {"stack", "registers", "direction", "writes"};
            for (size_t i = 0; i < 4; ++i) {
                const Json& check = report["checks"].items[i];
                EXPECT_EQ(check["name"].text, names[i]);
                EXPECT_FALSE(check["message"].text.empty());
                // A check passes unless its name equals failedCheck.
                const bool shouldPass = !c.failedCheck || check["name"].text != c.failedCheck;
                EXPECT_EQ(check["passed"].boolean, shouldPass) << check["message"].text;
            }
        }
        // Buffers come back as lowercase hex strings, one per buffer argument, in order.
        ASSERT_EQ(report["buffers"].items.size(), c.buffers.size());
        for (size_t i = 0; i < c.buffers.size(); ++i) {
            EXPECT_EQ(report["buffers"].items[i].text, c.buffers[i]);
        }
    }
}

// The text report uses the same exit codes as JSON. The fault line formats the address as eight
// hex digits.
TEST_F(RunCommand, TextReportNamesResultChecksAndFault) {
    SKIP_WITHOUT_EMULATOR();
    const Outcome good = Run({"--run", "add.asm", "--arg", "40", "--arg", "2"});
    EXPECT_EQ(good.code, 0);
    EXPECT_NE(good.out.find("返回值 eax = 42"), std::string::npos) << good.out;
    EXPECT_NE(good.out.find("[通过] 栈平衡"), std::string::npos) << good.out;
    EXPECT_NE(good.out.find("全部检查通过"), std::string::npos) << good.out;
    const Outcome bad = Run({"--run", "add_ret4.asm", "--arg", "1", "--arg", "2"});
    EXPECT_EQ(bad.code, 4);
    EXPECT_NE(bad.out.find("[未通过] 栈不平衡"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("ret 8"), std::string::npos) << bad.out;
    const Outcome fault = Run({"--run", "null.asm", "--arg", "0"});
    EXPECT_EQ(fault.code, 5);
    EXPECT_NE(fault.out.find("故障：第 3 行：读取了无效的内存地址 0x00000000"), std::string::npos)
        << fault.out;
}

// Without the emulator, the command exits 2 with the unavailable message. With it, exit 1 and an
// error prefixed by path and line.
TEST_F(RunCommand, AssemblerErrorsNameTheFile) {
    const Outcome outcome = Run({"--run", "broken.asm"});
    if (!emulator::EmulatorAvailable()) {
        EXPECT_EQ(outcome.code, 2);
        EXPECT_NE(outcome.err.find(emulator::UnavailableMessage()), std::string::npos);
        return;
    }
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.err.find(PathOf("broken.asm") + ":2: error"), std::string::npos)
        << outcome.err;
    EXPECT_TRUE(outcome.out.empty());
}

// Every usage error exits 2 and writes its message plus the usage text to stderr, and nothing to
// stdout. The buf:20000000 argument is over the 16 MiB cap, and nine --arg options exceed the
// eight allowed.
TEST_F(RunCommand, UsageErrorsExitWithTwo) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {"no file", {"--run"}, "缺少要运行的文件"},
        {"two files", {"--run", "add.asm", "null.asm"}, "只能运行一个文件"},
        {"bad argument", {"--run", "add.asm", "--arg", "12abc"}, "无法识别"},
        {"huge buffer", {"--run", "add.asm", "--arg", "buf:20000000"}, "16 MiB"},
        {"argument without value", {"--run", "add.asm", "--arg"}, "--arg 后面缺少值"},
        {"bad mode", {"--run", "add.asm", "--mode", "naked"}, "function 或 subroutine"},
        {"zero steps", {"--run", "add.asm", "--max-steps", "0"}, "正整数"},
        {"bad steps", {"--run", "add.asm", "--max-steps", "many"}, "正整数"},
        {"unknown option", {"--run", "add.asm", "--fast"}, "--fast"},
        {"nine arguments",
         {"--run", "add.asm", "--arg", "1", "--arg", "2", "--arg", "3", "--arg", "4",
          "--arg", "5",       "--arg", "6", "--arg", "7", "--arg", "8", "--arg", "9"},
         "最多 8 个"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("usage:"), std::string::npos);
        EXPECT_TRUE(outcome.out.empty());
    }
    // A missing file also exits 2; only a non-empty message is required.
    const Outcome missing = Run({"--run", "no-such-file.asm"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_FALSE(missing.err.empty());
}

TEST(ReportJson, StringsAreEscapedAndReadBack) {
    emulator::Report report;
    report.ran = true;
    report.checks.push_back({"stack", false, "a \"quoted\" \\ back\nline\ttab\x01 中文"});
    report.fault = emulator::Fault{emulator::Fault::Kind::ReadUnmapped, 0xFFFFFFFF, 0x401000, 12,
                                   "第 12 行\r\n"};
    report.buffers.push_back({0, 0x10000000, {0x00, 0xAB, 0x7F}});
    report.after.eax = 0xFFFFFFFF;
    report.after.edx = 0x80000000;
    // Bits 0 and 10 are CF and DF in x86 eflags; ZF is bit 6, left clear here.
    report.after.eflags = (1u << 0) | (1u << 10);
    Json json;
    ASSERT_TRUE(JsonReader::Parse(emulator::FormatReportJson(report), &json))
        << emulator::FormatReportJson(report);
    EXPECT_EQ(json["checks"].items[0]["message"].text, report.checks[0].message);
    EXPECT_EQ(json["fault"]["message"].text, "第 12 行\r\n");
    // 0xFFFFFFFF and 0x80000000 survive the trip through double exactly.
    EXPECT_EQ(json["fault"]["address"].Unsigned(), 0xFFFFFFFFu);
    EXPECT_EQ(json["fault"]["line"].number, 12);
    EXPECT_EQ(json["buffers"].items[0].text, "00ab7f");
    EXPECT_EQ(json["eax"].Unsigned(), 0xFFFFFFFFu);
    EXPECT_EQ(json["edx"].Unsigned(), 0x80000000u);
    EXPECT_EQ(json["flags"]["CF"].number, 1);
    EXPECT_EQ(json["flags"]["DF"].number, 1);
    EXPECT_EQ(json["flags"]["ZF"].number, 0);

    // A report that never ran gives "ran": false and its failure text under "error".
    emulator::Report failed;
    failed.failure = "no \"emulator\"";
    Json failedJson;
    ASSERT_TRUE(JsonReader::Parse(emulator::FormatReportJson(failed), &failedJson));
    EXPECT_EQ(failedJson["ran"].boolean, false);
    EXPECT_EQ(failedJson["error"].text, failed.failure);
}

}  // namespace
