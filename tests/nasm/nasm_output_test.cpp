// Reading the assembler's output: line ends, the error line, the output window's text.
#include <gtest/gtest.h>

#include "app/nasm/nasm_output.h"

namespace {

// Only an LF without a CR before it gains one; a lone CR is left as it is, and existing CRLF pairs
// are not doubled.
TEST(NasmOutput, OnlyBareLineFeedsGetACarriageReturn) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"a\rb\n", "a\rb\r\n"},
        {"a\r\n\nb", "a\r\n\r\nb"},
    };
    for (const auto& c : cases) EXPECT_EQ(nasm::CrLfFromBareLf(c.in), c.out) << c.in;
}

// textStart is the offset just past the second colon of the first line, or 0; line is the first
// error's line in the work file, or 0.
TEST(NasmOutput, ErrorLocationTakesTheFirstErrorOfTheWorkFile) {
    const struct {
        const char* name;
        const char* output;
        int line;
        size_t textStart;
    } cases[] = {
        {"first line error", "bak.asm:3: error: parser: x\r\n", 3, 10},
        {"warning then error",
         "bak.asm:2: warning: byte data exceeds bounds\r\nbak.asm:5: error: invalid\r\n", 5, 0},
        {"fatal", "bak.asm:12: fatal: unable to open\r\n", 12, 11},
        {"panic upper case", "bak.asm:7: PANIC: oops\r\n", 7, 10},
        {"error in an included file", "/d/x.inc:4: error: bad\r\nbak.asm:9: error: y\r\n", 0, 0},
        {"error without a line", "nasm: fatal: unable to open input file\r\n", 0, 0},
        {"no error: first two colons", "something:42: went odd\r\n", 42, 13},
        {"no error, not a number", "a: b: c", 0, 5},
        {"one colon only", "only: one", 0, 0},
        {"no colon", "plain text", 0, 0},
        {"empty", "", 0, 0},
    };
    for (const auto& c : cases) {
        const nasm::ErrorLocation location = nasm::FindErrorLocation(c.output, "bak.asm");
        EXPECT_EQ(location.line, c.line) << c.name;
        EXPECT_EQ(location.textStart, c.textStart) << c.name;
    }
}

TEST(NasmOutput, WindowTextHasTheHeadingAndTheDocumentsName) {
    const nasm::BuildOutput shown = nasm::MakeBuildOutput(
        "bak.asm:3: error: parser: instruction expected\r\n"
        "bak.asm:8: error: invalid combination\r\n"
        "/src/m.inc:2: warning: w\r\n",
        "bak.asm", "测试.asm");
    // The heading carries the error line, and the first line is cut at textStart; later lines have
    // the work file's name replaced by the document's name.
    EXPECT_EQ(shown.errorLine, 3);
    EXPECT_EQ(shown.text,
              "第3行出错：\r\n"
              " error: parser: instruction expected\r\n"
              "测试.asm:8: error: invalid combination\r\n"
              "/src/m.inc:2: warning: w\r\n");
    // One target per shown line: the heading and first line go to 3, the renamed line to 8, the
    // included file's line nowhere, and the empty piece after the final CRLF nowhere.
    const std::vector<int> targets = {3, 3, 8, 0, 0};
    EXPECT_EQ(shown.lineTargets, targets);
}

TEST(NasmOutput, WarningBeforeErrorKeepsEveryLineWhole) {
    const nasm::BuildOutput shown = nasm::MakeBuildOutput(
        "bak.asm:2: warning: w\r\nbak.asm:3: error: e\r\n", "bak.asm", "无标题");
    EXPECT_EQ(shown.errorLine, 3);
    EXPECT_EQ(shown.text, "第3行出错：\r\n无标题:2: warning: w\r\n无标题:3: error: e\r\n");
    const std::vector<int> targets = {3, 2, 3, 0};
    EXPECT_EQ(shown.lineTargets, targets);
}

TEST(NasmOutput, OutputWithoutTwoColonsIsShownWholeWithoutHeading) {
    const nasm::BuildOutput shown = nasm::MakeBuildOutput("it broke\r\n", "bak.asm", "a.asm");
    EXPECT_EQ(shown.errorLine, 0);
    // Without a location there is no heading, and the text passes through unchanged.
    EXPECT_EQ(shown.text, "it broke\r\n");
}

TEST(NasmOutput, RenameWorkFileOnlyAtLineStarts) {
    // Only a name at the start of a line that is followed by a colon is replaced; the same name
    // after "error: " or after "x " stays.
    EXPECT_EQ(nasm::RenameWorkFile("bak.asm:1: error: bak.asm:\nx bak.asm:2:\nbak.asm:3: e\n",
                                   "bak.asm", "src/my file.asm"),
              "src/my file.asm:1: error: bak.asm:\nx bak.asm:2:\nsrc/my file.asm:3: e\n");
}

}  // namespace
