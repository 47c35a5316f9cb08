// The assembler's command line for paths its ANSI command line cannot carry: short names
// where they fit, the prelude and the output through the work folder, and unchanged where
// everything fits.
#include "app/nasm/assembler_arguments.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A system where paths containing "汉" do not fit and some have short names.
nasm::PathSpeller FakeSpeller(std::map<std::string, std::string> shortNames) {
    // The first function tells whether a path can be passed as it is. The second gives its short
    // name, or an empty string when it has none.
    return nasm::PathSpeller{
        [](const std::string& path) { return path.find("汉") == std::string::npos; },
        [shortNames](const std::string& path) {
            const auto found = shortNames.find(path);
            return found == shortNames.end() ? std::string() : found->second;
        }};
}

// Program folder and prelude always contain "汉", so they reach the assembler only by a short name
// or a copy.
nasm::AssemblerInputs Inputs(const std::string& documentDir, const std::string& outputPath) {
    nasm::AssemblerInputs inputs;
    inputs.workDir = "/work/tmp";
    inputs.programDir = "/opt/汉 程序";
    inputs.prelude = "/opt/汉 程序/bits32.asm";
    inputs.documentDir = documentDir;
    inputs.outputPath = outputPath;
    return inputs;
}

TEST(AssemblerArguments, EachPathIsPassedAsItIsByShortNameOrThroughTheWorkFolder) {
    const nasm::PathSpeller speller =
        FakeSpeller({{"/opt/汉 程序", "/opt/HAN~1"},
                     {"/opt/汉 程序/bits32.asm", "/opt/HAN~1/BITS32.ASM"},
                     {"/home/汉 文档", "/home/HAN~2"}});
    struct Case {
        const char* what;
        nasm::AssemblerInputs inputs;
        std::vector<std::string> arguments;
        std::string preludeCopy;
        std::string stagedOutput;
    };
    // Arguments keep a fixed order: "-f bin bak.asm -o" and the output, then "-I" for the document
    // folder if it can be spelled, "-I" for the program folder, and "-P" for the prelude. Folders
    // end in "/". With no document folder and no output path the output is "code.bin". In the
    // third case the output file has no short name of its own, though its folder does, so it is
    // written as "output.bin" and stagedOutput names that file in the work folder.
    const Case cases[] = {
        {"inline build, new document",
         Inputs("", ""),
         {"-f", "bin", "bak.asm", "-o", "code.bin", "-I/opt/HAN~1/", "-P/opt/HAN~1/BITS32.ASM"},
         "",
         ""},
        {"document in a folder that fits, output that fits",
         Inputs("/home/me/src", "/home/me/out.bin"),
         {"-f", "bin", "bak.asm", "-o", "/home/me/out.bin", "-I/home/me/src/", "-I/opt/HAN~1/",
          "-P/opt/HAN~1/BITS32.ASM"},
         "",
         ""},
        {"document folder by its short name, output staged",
         Inputs("/home/汉 文档", "/home/汉 文档/出.bin"),
         {"-f", "bin", "bak.asm", "-o", "output.bin", "-I/home/HAN~2/", "-I/opt/HAN~1/",
          "-P/opt/HAN~1/BITS32.ASM"},
         "",
         "/work/tmp/output.bin"},
        {"a folder without a short name is left out",
         Inputs("/home/汉 无", ""),
         {"-f", "bin", "bak.asm", "-o", "code.bin", "-I/opt/HAN~1/", "-P/opt/HAN~1/BITS32.ASM"},
         "",
         ""},
    };
    // preludeCopy stays empty in all four cases, since the prelude has a short name in this
    // speller.
    for (const Case& c : cases) {
        const nasm::AssemblerCommand command = nasm::MakeAssemblerCommand(c.inputs, speller);
        EXPECT_EQ(command.arguments, c.arguments) << c.what;
        EXPECT_EQ(command.preludeCopy, c.preludeCopy) << c.what;
        EXPECT_EQ(command.stagedOutput, c.stagedOutput) << c.what;
    }
}

// With no short names at all, the prelude is copied to /work/tmp/bits32.asm and passed by its bare
// name, as bak.asm and code.bin are.
TEST(AssemblerArguments, APreludeWithoutAShortNameIsCopiedIntoTheWorkFolder) {
    const nasm::AssemblerCommand command =
        nasm::MakeAssemblerCommand(Inputs("", ""), FakeSpeller({}));
    EXPECT_EQ(command.preludeCopy, "/work/tmp/bits32.asm");
    ASSERT_FALSE(command.arguments.empty());
    EXPECT_EQ(command.arguments.back(), "-Pbits32.asm");
    // Neither program folder spelling fits: no -I option names it.
    for (const std::string& argument : command.arguments) {
        EXPECT_EQ(argument.find("汉"), std::string::npos) << argument;
    }
}

// A short name is used only if it fits itself. "/汉/A~1" still holds "汉" and gives "", while a path
// that already fits comes back unchanged.
TEST(AssemblerArguments, AShortNameThatStillDoesNotFitIsNoSpelling) {
    const nasm::PathSpeller speller = FakeSpeller({{"/汉/a", "/汉/A~1"}, {"/b/汉", "/B/HAN~1"}});
    EXPECT_EQ(nasm::SpellForAssembler("/汉/a", speller), "");
    EXPECT_EQ(nasm::SpellForAssembler("/b/汉", speller), "/B/HAN~1");
    EXPECT_EQ(nasm::SpellForAssembler("/plain", speller), "/plain");
}

}  // namespace
