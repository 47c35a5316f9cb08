// Importing programs and assembling the result again: the bytes must come back exactly, with
// labels for branch targets and `db` where the assembler would pick other bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/importer/import_input.h"
#include "app/importer/importer.h"
#include "app/nasm/quiet_assembly.h"

namespace importer {
namespace {

// Assembles the imported source on its own, as a user's build would.
std::vector<uint8_t> AssembleAgain(const std::string& source) {
    // Runs the assembler quietly on the source alone. EXPECT rather than ASSERT still returns the
    // binary, so the caller's byte comparison fails too and prints the source.
    nasm::QuietAssembler assembler;
    nasm::QuietAssembly assembly =
        assembler.Run(nasm::QuietAssemblyInputs::ForThisProgram(source, "", "import-test"));
    EXPECT_TRUE(assembly.ok) << assembly.output << "\n" << source;
    return assembly.binary;
}

// One disassembly case. The hex goes through the same reader as user input.
struct Program {
    const char* name;
    const char* hex;
    size_t encodedAsDb;                 // instructions NASM would encode otherwise
    std::vector<const char*> contains;  // lines the source must hold
};

TEST(ImportRoundTrip, ProgramsComeBackToTheSameBytes) {
    // Labels are L plus the four-digit hex offset of the target. In "EB 05 E9 00 00 00 00 90 C3"
    // the short jump at 0 lands at 2 + 5 = 7, and the near jump at 2 lands at 7 + 0 = 7, so both
    // name L0007. A target inside another instruction, as 3 in "EB 01 B8 90 90 90 90 C3", or
    // outside the bytes, as 5 + 0x1000, stays a number. In "55 8B EC 8B E5 5D C3" both moves
    // differ from NASM's own 89 form, so two lines become db with the instruction as a comment.
    const Program programs[] = {
        {"prologue in NASM's own encoding", "55 89 E5 5D C3", 0, {"push ebp", "mov ebp,esp"}},
        {"prologue in the other encoding",
         "55 8B EC 8B E5 5D C3",
         2,
         {"db 0x8B, 0xEC", "; mov ebp,esp", "db 0x8B, 0xE5", "; mov esp,ebp"}},
        {"backward short jump", "31 C9 41 83 F9 0A 75 FA C3", 0, {"L0002:", "jnz L0002"}},
        {"forward short and near jumps",
         "EB 05 E9 00 00 00 00 90 C3",
         0,
         {"jmp short L0007", "jmp near L0007", "L0007:"}},
        {"near conditional jump backwards",
         "90 0F 84 F9 FF FF FF 0F 85 F4 FF FF FF C3",
         0,
         {"L0000:", "jz near L0000", "jnz near L0001"}},
        {"calls forward and backward",
         "E8 06 00 00 00 E8 00 00 00 00 C3 C3",
         0,
         {"call L000B", "call L000A", "L000A:", "L000B:"}},
        {"loop", "B9 03 00 00 00 90 E2 FD C3", 0, {"L0005:", "loop L0005"}},
        {"jecxz", "E3 02 31 C0 C3", 0, {"jecxz L0004", "L0004:"}},
        {"string instructions",
         "FC F3 A4 F3 AB A6 AE AC AA 66 A5 F3 A6 F2 AE C3",
         0,
         {"rep movsb", "rep stosd", "cmpsb", "scasb", "lodsb", "stosb", "movsw", "repe cmpsb",
          "repne scasb"}},
        {"immediates the assembler shortens",
         "05 01 00 00 00 81 C3 7F 00 00 00 83 C0 01 C3",
         2,
         {"; add eax,0x1", "; add ebx,0x7f", "add eax,byte +0x1"}},
        // Only the shortened instruction becomes db: the branches across it keep their form.
        {"branches across an instruction NASM shortens",
         "EB 05 05 01 00 00 00 C3 E9 F3 FF FF FF",
         1,
         {"jmp short L0007", "jmp near L0000", "; add eax,0x1"}},
        {"memory forms with a redundant SIB byte",
         "8D 04 20 8B 04 25 00 10 00 00 8B 45 08 C3",
         2,
         {"db 0x8D, 0x04, 0x20", "mov eax,[ebp+0x8]"}},
        {"bytes that do not disassemble, a label among them",
         "EB 01 0F 0F 0F C3",
         0,
         {"jmp short L0003", "    db 0x0F\r\nL0003:\r\n    db 0x0F, 0x0F\r\n"}},
        {"jump into the middle of an instruction", "EB 01 B8 90 90 90 90 C3", 0, {"jmp short 0x3"}},
        // Another line must be fixed, so each line is compared: the branch to a number (whose
        // listing shows the target, not the displacement) must still keep its form.
        {"branch to a number beside a line that becomes db",
         "8B EC EB 01 B8 90 90 90 90 E2 FA C3",
         1,
         {"jmp short 0x5", "loop 0x5", "; mov ebp,esp"}},
        {"targets outside the code",
         "E9 00 10 00 00 EB FE E8 F0 FF FF FF",
         0,
         {"jmp near 0x1005", "L0005:", "jmp short L0005"}},
    };
    const ImportPlace place = ImportPlace::ForThisProgram();
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        // ran says the disassembler ran; exact is expected to hold for every case here.
        ImportReport report = ImportText(program.hex, ImportOptions{}, place);
        ASSERT_TRUE(report.ran) << report.failure;
        EXPECT_TRUE(report.exact) << report.inexactReason << "\n" << report.source;
        // The expected bytes come from ReadImportInput rather than a second parse in the test, so
        // both sides read the hex the same way.
        ImportInput input = ReadImportInput(program.hex);
        EXPECT_EQ(AssembleAgain(report.source), input.bytes) << report.source;
        // The db count must match exactly, so an instruction turned into db needlessly is caught
        // as well as one left alone.
        EXPECT_EQ(report.encodedAsDb, program.encodedAsDb) << report.source;
        // This is a substring search, so one entry may span several lines with their CR LF ends,
        // as in the undisassemblable case.
        for (const char* line : program.contains)
            EXPECT_NE(report.source.find(line), std::string::npos) << line << "\n" << report.source;
    }
}

TEST(ImportRoundTrip, SeveralStatementsAreMarkedAndJoinedInOrder) {
    // 85, 139, 236 is 55 8B EC, so the first statement already needs a db line; 235, 254 is a jump
    // to itself.
    ImportReport report =
        ImportText("置入代码 ({85, 139, 236})\r\n' comment\r\n置入代码 ({235, 254, 195})",
                   ImportOptions{}, ImportPlace::ForThisProgram());
    ASSERT_TRUE(report.ran) << report.failure;
    EXPECT_TRUE(report.exact) << report.source;
    EXPECT_EQ(report.statementCount, 2u);
    EXPECT_EQ(AssembleAgain(report.source), (std::vector<uint8_t>{85, 139, 236, 235, 254, 195}));
    // Each statement gets its own numbered marker. The first statement's commented move must come
    // before the second marker, so code sits under the marker of the statement it came from.
    size_t first = report.source.find("; statement 1");
    size_t second = report.source.find("; statement 2");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(report.source.find("; mov ebp,esp"), second);
}

TEST(ImportRoundTrip, AnInstructionNeverRunsAcrossStatements) {
    // E9 alone ends the first statement: it is data there, not the start of a jump that
    // swallows the second statement's bytes.
    ImportReport report =
        ImportText("{144, 233}{1, 2, 3, 4, 195}", ImportOptions{}, ImportPlace::ForThisProgram());
    ASSERT_TRUE(report.ran) << report.failure;
    EXPECT_TRUE(report.exact) << report.source;
    // The E9 must come out as a lone db byte.
    EXPECT_NE(report.source.find("db 0xE9"), std::string::npos) << report.source;
}

TEST(ImportRoundTrip, ByteCommentsFollowInstructionsWhenAsked) {
    const ImportPlace place = ImportPlace::ForThisProgram();
    // The boolean in ImportOptions turns byte comments on. With it, the move from 89 E5 carries ";
    // 89 E5". Without it, and with no line needing db here, the source holds no ";" at all.
    ImportReport with = ImportText("55 89 E5", ImportOptions{true}, place);
    ImportReport without = ImportText("55 89 E5", ImportOptions{false}, place);
    ASSERT_TRUE(with.exact && without.exact);
    EXPECT_NE(with.source.find("; 89 E5"), std::string::npos) << with.source;
    EXPECT_EQ(without.source.find(';'), std::string::npos) << without.source;
}

TEST(ImportRoundTrip, MalformedInputCreatesNothing) {
    ImportReport report =
        ImportText("置入代码 ({85, 300})", ImportOptions{}, ImportPlace::ForThisProgram());
    // The read fault stops the import before disassembly, so no source is produced.
    EXPECT_FALSE(report.readOk);
    EXPECT_FALSE(report.ran);
    EXPECT_TRUE(report.source.empty());
    // DescribeImport passes on the reader's line, column and message text unchanged.
    EXPECT_EQ(DescribeImport(report), "第 1 行第 12 列：数字 300 超过 255");
}

TEST(ImportRoundTrip, TheUserIsToldHowManyLinesBecameDb) {
    // Of 55 8B EC C3 only 8B EC differs from NASM's encoding. The summary must give 1 as the count
    // and still report the result as identical.
    ImportReport report = ImportText("55 8B EC C3", ImportOptions{}, ImportPlace::ForThisProgram());
    ASSERT_TRUE(report.exact);
    std::string told = DescribeImport(report);
    EXPECT_NE(told.find("其中 1 条指令"), std::string::npos) << told;
    EXPECT_NE(told.find("完全相同"), std::string::npos) << told;
}

TEST(ImportRoundTrip, AMissingDisassemblerIsReportedNotHidden) {
    ImportPlace place = ImportPlace::ForThisProgram();
    // With both search places cleared the disassembler cannot be found. readOk stays true because
    // reading succeeded, and failure names ndisasm rather than yielding an empty source silently.
    place.programDir.clear();
    place.searchPath.clear();
    ImportReport report = ImportText("55 C3", ImportOptions{}, place);
    EXPECT_TRUE(report.readOk);
    EXPECT_FALSE(report.ran);
    EXPECT_NE(report.failure.find("ndisasm"), std::string::npos) << report.failure;
    EXPECT_TRUE(report.source.empty());
}

}  // namespace
}  // namespace importer
