// The statement text and the comment lines, without the assembler.
#include <gtest/gtest.h>

#include <string>

#include "app/nasm/inline_code.h"
#include "platform/code_page.h"
#include "tests/nasm/nasm_test_support.h"

namespace {

using nasm_test::Gbk;

// Each byte is written in unsigned decimal, joined by commas without blanks, inside the statement
// and ended by CR LF. Gbk turns the statement's characters into GBK bytes for the comparison.
TEST(InlineStatement, BytesInDecimalJoinedByCommasOnOneLine) {
    // Binaries holding zero bytes need an explicit length, since a literal alone would stop at the
    // first "\x00".
    const struct {
        std::string binary;
        const char* list;
    } cases[] = {
        {std::string("\xC3", 1), "195"},
        {std::string("\x55\x89\xE5", 3), "85,137,229"},
        {std::string("\x00\xFF\x0A\x0D", 4), "0,255,10,13"},
        {std::string(1, '\0'), "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nasm::InlineStatement(c.binary), Gbk("置入代码 ({") + c.list + "})\r\n") << c.list;
    }
}

TEST(InlineStatement, EveryByteValueOnceInOrder) {
    std::string binary;
    std::string list;
    // All 256 values check that 128 to 255 come out as 128 to 255, not as negative numbers from a
    // signed char.
    for (int i = 0; i < 256; ++i) {
        binary.push_back(static_cast<char>(i));
        list += (i ? "," : "") + std::to_string(i);
    }
    EXPECT_EQ(nasm::InlineStatement(binary), Gbk("置入代码 ({") + list + "})\r\n");
}

// Blanks and full-width blanks (A1 A1) are trimmed from both ends until any other character, a tab
// included, is met. The line is read as lead and trail bytes from its start. In "啊" (B0 A1) the A1
// is a trail byte, so it and a following A1 form no blank. A lead byte such as B0 takes the blank
// after it as its trail.
TEST(CommentLines, TrimsBlanksAndFullWidthBlanksButNotTabs) {
    const std::string fullBlank = "\xA1\xA1";
    const struct {
        const char* name;
        std::string line;
        std::string trimmed;
    } cases[] = {
        {"blanks both ends", "   mov eax, 1  ", "mov eax, 1"},
        {"tabs stay", "\tmov eax, 1\t", "\tmov eax, 1\t"},
        {"blank then tab", "  \t nop", "\t nop"},
        {"full-width blanks", fullBlank + " nop" + fullBlank + fullBlank, "nop"},
        {"only blanks", "  " + fullBlank + " ", ""},
        {"only tabs", "\t\t", "\t\t"},
        // "啊" is B0 A1: its trail byte A1 and a following A1 are no full-width blank.
        {"trail byte A1 before A1", Gbk("; 啊") + "\xA1\xA1", Gbk("; 啊")},
        {"trail byte A1 then lone A1", Gbk("; 啊") + "\xA1", Gbk("; 啊") + "\xA1"},
        {"lead A1 ends the line", "nop \xA1", "nop \xA1"},
        {"chinese comment", Gbk("  ; 计算　"), Gbk("; 计算")},
        {"trail byte A1 then blanks", Gbk("; 啊") + "  " + "\xA1\xA1 ", Gbk("; 啊")},
        {"lead byte before a blank", "x\xB0 ", "x\xB0 "},
        {"blank between full-width blanks", "\xA1\xA1 \xA1\xA1", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(nasm::TrimCommentLine(c.line), c.trimmed) << c.name;
}

// Each line left non-empty after trimming becomes ' plus the line plus CR LF, whatever line end
// the source used. A line of only tabs survives because tabs are never trimmed.
TEST(CommentLines, SkipsEmptyLinesAndSplitsAtEveryLineEnd) {
    const struct {
        const char* name;
        std::string source;
        std::string comments;
    } cases[] = {
        {"CR LF", "a\r\n\r\n  \r\nb\r\n", "'a\r\n'b\r\n"},
        {"LF", "a\n\nb", "'a\r\n'b\r\n"},
        {"lone CR", "a\rb\r\rc", "'a\r\n'b\r\n'c\r\n"},
        {"mixed", "a\r\nb\nc\rd", "'a\r\n'b\r\n'c\r\n'd\r\n"},
        {"empty source", "", ""},
        {"tab line kept", "\t\r\n", "'\t\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(nasm::CommentLines(c.source), c.comments) << c.name;
}

TEST(CommentLines, FullWidthBlankIsOnlyBlankInDoubleByteCodePages) {
    // In code page 1252 A1 is a character of its own ("¡"), never half of a blank.
    const platform::ScopedAnsiCodePage western(1252);
    // Under code page 1252 no byte is a lead byte, so neither A1 pair is trimmed.
    EXPECT_EQ(nasm::TrimCommentLine("\xA1\xA1x\xA1\xA1"), "\xA1\xA1x\xA1\xA1");
}

}  // namespace
