// Reading statements and hex bytes: what is accepted, and faults named by line and column.
#include "app/importer/import_input.h"

#include <gtest/gtest.h>

namespace importer {
namespace {

using Bytes = std::vector<uint8_t>;

// One input that must read without fault, labelled by name in the failure trace.
struct Accepted {
    const char* name;
    const char* text;
    Bytes bytes;
    // Offsets into bytes where each statement begins. An empty statement starts where the next one
    // does, so "置入代码 ({})\n置入代码 ({1})" gives {0, 0}. Hex input counts as a single statement
    // starting at 0.
    std::vector<size_t> starts;
};

TEST(ImportInput, AcceptsStatementsAndHexInTheirUsualForms) {
    // In statement text the numbers are decimal, so "007" is 7. Hex is taken with blanks, as runs
    // of digit pairs, with 0x, \x or an h suffix, and with commas or semicolons between bytes.
    // Lines starting with ' are passed over.
    const Accepted cases[] = {
        {"statement", "置入代码 ({85, 139, 236})", {85, 139, 236}, {0}},
        {"no blanks", "置入代码({85,139,236})", {85, 139, 236}, {0}},
        {"full-width punctuation and blanks",
         "置入代码　（｛85，139，236｝）",
         {85, 139, 236},
         {0}},
        {"spread over lines", "置入代码 ({85,\r\n 139,\n 236\n})", {85, 139, 236}, {0}},
        {"bare body", "{0, 255, 007}", {0, 255, 7}, {0}},
        {"empty statement beside another", "置入代码 ({})\n置入代码 ({1})", {1}, {0, 0}},
        {"two statements with the build's comment lines",
         "置入代码 ({85, 139, 236})\r\n' push ebp\r\n' mov ebp, esp\r\n\r\n置入代码 ({195})\r\n' "
         "ret",
         {85, 139, 236, 195},
         {0, 3}},
        {"hex with blanks", "55 8B EC", {0x55, 0x8B, 0xEC}, {0}},
        {"hex run", "558bec\n c3", {0x55, 0x8B, 0xEC, 0xC3}, {0}},
        {"hex with 0x and commas", "0x55,0x8B, 0xec ,0x0", {0x55, 0x8B, 0xEC, 0x00}, {0}},
        {"hex escapes", "\\x55\\x8b\\xEC", {0x55, 0x8B, 0xEC}, {0}},
        {"hex with h suffix", "55h 0FFh; 8h", {0x55, 0xFF, 0x08}, {0}},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        ImportInput input = ReadImportInput(c.text);
        // ASSERT ends this case before the byte comparison, and the printed fault shows where
        // reading stopped.
        ASSERT_TRUE(input.ok) << input.fault.Describe();
        EXPECT_EQ(input.bytes, c.bytes);
        EXPECT_EQ(input.starts, c.starts);
    }
}

// One input that must fail, with the one-based line and column of the fault and a piece of text
// its message must contain.
struct Rejected {
    const char* name;
    const char* text;
    int line;
    int column;
    const char* says;
};

TEST(ImportInput, RejectsMalformedInputAtItsPosition) {
    // Columns count characters, not UTF-8 bytes. In "置入代码 ({85, 139, 236)" the four characters and
    // the blank take columns 1 to 5, so the unmatched "{" is column 7. A fault at the end of the
    // text points one past the last character, as column 11 in "置入代码 ({85}". CR, LF and CR LF each
    // end a line.
    const Rejected cases[] = {
        {"missing closing brace", "置入代码 ({85, 139, 236)", 1, 7, "没有配对的“}”"},
        {"closing brace never comes", "置入代码 ({85, 139", 1, 7, "没有配对的“}”"},
        {"unclosed on the second line", "置入代码 ({85})\n置入代码 ({1,2", 2, 7, "没有配对的“}”"},
        {"CR-only line ends count as lines", "置入代码 ({85})\r\r置入代码 ({1,2", 3, 7,
         "没有配对的“}”"},
        {"stray closing brace", "置入代码 ({85}) }", 1, 13, "不是置入代码语句"},
        {"missing parenthesis", "置入代码 {85}", 1, 6, "应为“(”"},
        {"missing closing parenthesis", "置入代码 ({85}", 1, 11, "应为“)”"},
        {"number over 255", "置入代码 ({85, 300})", 1, 12, "数字 300 超过 255"},
        {"long number", "{1, 99999999999999999999}", 1, 5, "超过 255"},
        {"negative number", "置入代码 ({85, -1})", 1, 12, "负数"},
        {"empty item", "{85,,1}", 1, 5, "应为 0 到 255 的数字"},
        {"letters in a statement", "置入代码 ({85, ebp})", 1, 12, "应为 0 到 255 的数字"},
        {"text that is no statement", "push ebp", 1, 1, "既不是置入代码语句"},
        {"text after a comment line", "' note\nmov ebp, esp", 2, 1, "既不是置入代码语句"},
        {"statement then prose", "置入代码 ({85})\nhello", 2, 1, "不是置入代码语句"},
        {"bad hex digit", "55 8G", 1, 5, "不应有“G”"},
        {"odd hex run", "55 8BE", 1, 4, "奇数"},
        {"hex over FF", "0x55 0x100", 1, 6, "超过 FF"},
        {"negative hex", "55 -1", 1, 4, "负数"},
        {"nothing at all", " \r\n ", 2, 2, "没有可导入的字节"},
        {"only empty statements", "置入代码 ({ })", 1, 11, "没有可导入的字节"},
    };
    for (const Rejected& c : cases) {
        SCOPED_TRACE(c.name);
        ImportInput input = ReadImportInput(c.text);
        ASSERT_FALSE(input.ok);
        // A failed read leaves no bytes behind, so a caller never gets a partial result.
        EXPECT_TRUE(input.bytes.empty());
        EXPECT_EQ(input.fault.line, c.line);
        EXPECT_EQ(input.fault.column, c.column);
        // Only part of the message is checked. A number too long for any integer type must still
        // be reported as over 255.
        EXPECT_NE(input.fault.message.find(c.says), std::string::npos) << input.fault.message;
    }
}

TEST(ImportInput, DescribesTheFaultWithLineAndColumn) {
    ImportInput input = ReadImportInput("置入代码 ({85, 300})");
    ASSERT_FALSE(input.ok);
    // Describe puts line and column before the message as "第 1 行第 12 列：". Column 12 is the "3" of
    // 300.
    EXPECT_EQ(input.fault.Describe(), "第 1 行第 12 列：数字 300 超过 255");
}

TEST(ImportInput, InvalidUtf8BytesAreCharactersOfTheirOwn) {
    // A code-page byte that is not UTF-8 is reported where it stands, not swallowed.
    ImportInput input = ReadImportInput("{85, \xC3");
    ASSERT_FALSE(input.ok);
    EXPECT_EQ(input.fault.line, 1);
    // "{85, " fills columns 1 to 5, so the lone 0xC3 byte, with no continuation byte after it,
    // takes column 6 by itself.
    EXPECT_EQ(input.fault.column, 6);
}

}  // namespace
}  // namespace importer
