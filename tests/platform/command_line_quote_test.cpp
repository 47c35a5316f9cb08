// Argument quoting for a Windows command line, checked against the C runtime's splitting rule
// written out here as the reference: every argument must come back unchanged.
#include "platform/command_line_quote.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/test_seed.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The program's name: up to the first blank outside quotes; quotes toggle, no escapes.
size_t SplitProgramName(const std::string& line, std::vector<std::string>& out) {
    std::string name;
    bool quoted = false;
    size_t i = 0;
    for (; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && IsBlank(line[i])) {
            break;
        } else {
            name += line[i];
        }
    }
    out.push_back(name);
    return i;
}

// The runtime's rule for the arguments after the name: 2n backslashes before a quote give n
// and the quote toggles quoting (a doubled quote inside quotes is one literal quote); 2n+1
// give n and a literal quote; backslashes elsewhere are literal; blanks outside quotes split.
std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> out;
    size_t i = SplitProgramName(line, out);
    for (;;) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string argument;
        bool quoted = false;
        for (;;) {
            size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
            bool copy = true;
            if (i < line.size() && line[i] == '"') {
                if (backslashes % 2 == 0) {
                    if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                        ++i;
                    } else {
                        copy = false;
                        quoted = !quoted;
                    }
                }
                backslashes /= 2;
            }
            argument.append(backslashes, '\\');
            if (i >= line.size() || (!quoted && IsBlank(line[i]))) break;
            if (copy) argument += line[i];
            ++i;
        }
        out.push_back(argument);
    }
    return out;
}

TEST(CommandLineQuote, NastyArgumentsQuoteAsExpectedAndSplitBack) {
    const struct {
        const char* name;
        std::string argument;
        std::string quoted;
    } cases[] = {
        {"plain", "-fbin", "-fbin"},
        {"empty", "", "\"\""},
        {"blank", "a b", "\"a b\""},
        {"tab", "a\tb", "\"a\tb\""},
        {"line break", "a\nb", "\"a\nb\""},
        {"lone quote", "\"", "\"\\\"\""},
        {"two quotes", "\"\"", "\"\\\"\\\"\""},
        {"quote inside", "say \"hi\"", "\"say \\\"hi\\\"\""},
        {"backslashes alone are literal", "a\\\\b\\", "a\\\\b\\"},
        {"one backslash", "\\", "\\"},
        {"backslash before a quote", "a\\\"b", "\"a\\\\\\\"b\""},
        {"two backslashes before a quote", "a\\\\\"", "\"a\\\\\\\\\\\"\""},
        {"trailing backslash with a blank", "C:\\Program Files\\", "\"C:\\Program Files\\\\\""},
        {"trailing backslashes with a blank", "\\\\server\\a dir\\\\",
         "\"\\\\server\\a dir\\\\\\\\\""},
        {"include folder with a blank", "-IC:\\my src\\", "\"-IC:\\my src\\\\\""},
        {"backslash inside quoted text stays single", "a b\\c", "\"a b\\c\""},
        {"Chinese and blanks", "中文 源码\\", "\"中文 源码\\\\\""},
        {"shell characters are plain", "$HOME;*|&<>%PATH%", "$HOME;*|&<>%PATH%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::QuoteArgument(c.argument), c.quoted) << c.name;
        const std::string line = platform::BuildCommandLine("C:\\nasm\\nasm.exe", {c.argument});
        const std::vector<std::string> expected = {"C:\\nasm\\nasm.exe", c.argument};
        EXPECT_EQ(SplitCommandLine(line), expected) << c.name << ": " << line;
    }
}

TEST(CommandLineQuote, ProgramPathWithBlanksAndManyArgumentsSplitBack) {
    const std::vector<std::string> arguments = {"-f",
                                                "bin",
                                                "bak.asm",
                                                "-o",
                                                "C:\\输出 目录\\a b.bin",
                                                "",
                                                "-IC:\\doc dir\\",
                                                "-PC:\\x\\bits32.asm"};
    const std::string program = "C:\\Program Files\\Pellicor\\nasm.exe";
    std::vector<std::string> expected = {program};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(SplitCommandLine(platform::BuildCommandLine(program, arguments)), expected);
}

// Random arguments from the characters that matter (quotes, backslashes, blanks) mixed with
// plain ones and UTF-8; replay with PELLICOR_TEST_SEED.
TEST(CommandLineQuote, RandomArgumentListsSplitBack) {
    const unsigned seed = TestSeed();
    std::mt19937 rng(seed);
    const std::vector<std::string> pieces = {"\\", "\\", "\"", " ", "\t",
                                             "a",  "Z",  "中", "-", "\n"};
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::string> arguments(rng() % 5);
        for (std::string& argument : arguments) {
            const unsigned length = rng() % 9;
            for (unsigned i = 0; i < length; ++i) argument += pieces[rng() % pieces.size()];
        }
        std::vector<std::string> expected = {"prog"};
        expected.insert(expected.end(), arguments.begin(), arguments.end());
        const std::string line = platform::BuildCommandLine("prog", arguments);
        ASSERT_EQ(SplitCommandLine(line), expected)
            << "PELLICOR_TEST_SEED=" << seed << " round " << round << ": " << line;
    }
}

}  // namespace
