// Assembling without windows: the bytes of each document line read from the real assembler's
// listing, the line of an offset, the messages per line, and cancelling a run.
#include "app/nasm/quiet_assembly.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <thread>

#include "app/nasm/nasm_tools.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each test gets its own folder, holding the document's neighbour files and, under "work", the
// assembler's work files.
struct QuietFixture : ::testing::Test {
    QTemporaryDir folder;

    // documentDir is where the %include and incbin names below are found; the program folder and
    // PATH come from the running test program.
    nasm::QuietAssemblyInputs Inputs(std::string source) {
        nasm::QuietAssemblyInputs inputs;
        inputs.source = std::move(source);
        inputs.documentDir = folder.path().toStdString();
        inputs.workDir = folder.path().toStdString() + "/work";
        inputs.programDir = nasm::ProgramDirectory();
        inputs.searchPath = nasm::SearchPathFromEnvironment();
        return inputs;
    }
    void WriteDocumentFile(const std::string& name, const std::string& bytes) {
        std::ofstream(folder.path().toStdString() + "/" + name, std::ios::binary) << bytes;
    }
    // A new QuietAssembler for each call, so only the shared work folder carries over from one run
    // to the next.
    nasm::QuietAssembly Assemble(std::string source) {
        nasm::QuietAssembler assembler;
        return assembler.Run(Inputs(std::move(source)));
    }
};

// A document line, its offset in the binary and the bytes credited to it.
struct ExpectedLine {
    int line;
    uint32_t offset;
    Bytes bytes;
};

struct ListingCase {
    const char* name;
    const char* source;
    std::vector<ExpectedLine> lines;
};

Bytes Repeat(uint8_t byte, size_t count) {
    return Bytes(count, byte);
}

// Both ends are included, so Counting(1, 20) gives 20 bytes; the int counter lets to be 255
// without looping forever.
Bytes Counting(uint8_t from, uint8_t to) {
    Bytes bytes;
    for (int b = from; b <= to; ++b) bytes.push_back(uint8_t(b));
    return bytes;
}

TEST_F(QuietFixture, EachDocumentLineGetsTheBytesItProduced) {
    // Written before the cases because the include and incbin cases read it from the document
    // folder.
    WriteDocumentFile("two.inc", "mov eax, 1\nnop\n");
    const std::vector<ListingCase> cases = {
        {"plain LF",
         "push ebp\nmov ebp, esp\nret 8\n",
         {{1, 0, {0x55}}, {2, 1, {0x89, 0xE5}}, {3, 3, {0xC2, 0x08, 0x00}}}},
        {"CR only", "push ebp\rnop\r\rret\r", {{1, 0, {0x55}}, {2, 1, {0x90}}, {4, 2, {0xC3}}}},
        {"CR LF", "nop\r\n\r\nret\r\n", {{1, 0, {0x90}}, {3, 1, {0xC3}}}},
        {"label alone",
         "start:\n  nop\nagain:\n  jmp again\n",
         {{2, 0, {0x90}}, {4, 1, {0xEB, 0xFE}}}},
        {"macro credited to its call",
         "%macro twice 0\n nop\n nop\n%endmacro\ntwice\nret\n",
         {{5, 0, {0x90, 0x90}}, {6, 2, {0xC3}}}},
        {"include credited to the %include line",
         "nop\n%include \"two.inc\"\nret\n",
         {{1, 0, {0x90}}, {2, 1, {0xB8, 1, 0, 0, 0, 0x90}}, {3, 7, {0xC3}}}},
        {"times expanded",
         "times 5 db 0x90\ntimes 2 db 1,2\ntimes 100 db 0\n",
         {{1, 0, Repeat(0x90, 5)}, {2, 5, {1, 2, 1, 2}}, {3, 9, Repeat(0, 100)}}},
        {"multi-row db",
         "db 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20\nnop\n",
         {{1, 0, Counting(1, 20)}, {2, 20, {0x90}}}},
        {"reserved space as zeros", "resb 3\nnop\n", {{1, 0, {0, 0, 0}}, {2, 3, {0x90}}}},
        // The listing writes a branch's target where the binary holds its displacement.
        {"branches to numbers",
         "loop 0x10\njz 0x1234\ncall 0x7C801D7B\n",
         {{1, 0, {0xE2, 0x0E}},
          {2, 2, {0x0F, 0x84, 0x2C, 0x12, 0, 0}},
          {3, 8, {0xE8, 0x6E, 0x1D, 0x80, 0x7C}}}},
        {"incbin from the binary",
         "nop\nincbin \"two.inc\", 0, 4\n",
         {{1, 0, {0x90}}, {2, 1, {'m', 'o', 'v', ' '}}}},
    };
    // Branch example: loop 0x10 at offset 0 is 2 bytes long, so 0x10 - 2 = 0x0E; jz 0x1234 ends at
    // 8, giving 0x122C stored low byte first; the call ends at 13, giving 0x7C801D6E.
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const nasm::QuietAssembly result = Assemble(c.source);
        // When ok is false there is no listing to check; failure or the assembler's output says
        // why.
        ASSERT_TRUE(result.ok) << result.failure << result.output;
        // Matching the expected count shows that no other line was credited with bytes.
        ASSERT_EQ(result.listing.Lines().size(), c.lines.size());
        uint32_t size = 0;
        for (const ExpectedLine& expected : c.lines) {
            const nasm::LineBytes* got = result.listing.ForLine(expected.line);
            ASSERT_NE(got, nullptr) << "line " << expected.line;
            EXPECT_EQ(got->offset, expected.offset) << "line " << expected.line;
            EXPECT_EQ(got->bytes, expected.bytes) << "line " << expected.line;
            size += uint32_t(expected.bytes.size());
        }
        // With the offsets checked above, these totals show the lines cover the whole binary.
        EXPECT_EQ(result.listing.Size(), size);
        EXPECT_EQ(result.binary.size(), size);
    }
}

TEST_F(QuietFixture, OffsetsMapBackToTheirLines) {
    const nasm::QuietAssembly result = Assemble("push ebp\n\nmov eax, [ebp+8]\nret 4\n");
    ASSERT_TRUE(result.ok) << result.output;
    const std::vector<std::pair<uint32_t, int>> table = {{0, 1}, {1, 3}, {3, 3},   {4, 4},
                                                         {6, 4}, {7, 0}, {1000, 0}};
    for (const auto& [offset, line] : table) {
        EXPECT_EQ(result.listing.LineOfOffset(offset), line) << "offset " << offset;
    }
    EXPECT_EQ(result.listing.OffsetOfLine(3), 1);
    // A line with no bytes has no offset, so the result is -1.
    EXPECT_EQ(result.listing.OffsetOfLine(2), -1);
}

TEST_F(QuietFixture, MessagesNameTheirDocumentLines) {
    WriteDocumentFile("bad.inc", "nop\nnot_an_instruction eax\n");
    const nasm::QuietAssembly result = Assemble("nop\nbogus eax\n%include \"bad.inc\"\nlonely\n");
    ASSERT_TRUE(result.ran);
    EXPECT_FALSE(result.ok);
    std::vector<std::pair<int, bool>> got;
    for (const nasm::AssemblyMessage& message : result.messages) {
        got.emplace_back(message.line, message.error);
        EXPECT_FALSE(message.text.empty());
        // The "error:" tag is taken out of the text; the error flag carries it instead.
        EXPECT_EQ(message.text.find("error:"), std::string::npos);
    }
    // The included file's error counts for the %include line; a warning stays a warning.
    EXPECT_NE(std::find(got.begin(), got.end(), std::make_pair(2, true)), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), std::make_pair(3, true)), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), std::make_pair(4, false)), got.end());
}

TEST_F(QuietFixture, AFailedRunLeavesNoStaleBytes) {
    // This successful run leaves bytes from "nop" in the shared work folder.
    ASSERT_TRUE(Assemble("nop\n").ok);
    const nasm::QuietAssembly failed = Assemble("bogus eax\n");
    EXPECT_TRUE(failed.ran);
    EXPECT_FALSE(failed.ok);
    // ran is true but ok is false: the assembler started and failed, and neither the binary nor
    // the listing shows the earlier nop.
    EXPECT_TRUE(failed.binary.empty());
    EXPECT_TRUE(failed.listing.Lines().empty());
}

TEST_F(QuietFixture, CancelEndsALongRun) {
    nasm::QuietAssembler assembler;
    // Enough preprocessing work to keep the assembler busy for a long while.
    const std::string slow =
        "%assign i 0\n%rep 1000000\n%rep 1000000\n%assign i i+1\n%endrep\n%endrep\n";
    nasm::QuietAssembly result;
    // result is written on the runner thread and read only after join, which orders the two
    // accesses.
    std::thread runner([&] { result = assembler.Run(Inputs(slow)); });
    // Gives the run time to start before it is cancelled.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    assembler.Cancel();
    runner.join();
    // A cancelled run is reported as not run.
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.ran);
    EXPECT_FALSE(result.ok);
    // The object runs again afterwards.
    EXPECT_TRUE(assembler.Run(Inputs("nop\n")).ok);
}

TEST_F(QuietFixture, MissingAssemblerIsSaidNotRun) {
    nasm::QuietAssemblyInputs inputs = Inputs("nop\n");
    // Both point at the temporary folder, which holds no assembler.
    inputs.programDir = folder.path().toStdString();
    inputs.searchPath = folder.path().toStdString();
    nasm::QuietAssembler assembler;
    const nasm::QuietAssembly result = assembler.Run(inputs);
    // An assembler that is not found means not run, with a non-empty reason.
    EXPECT_FALSE(result.ran);
    EXPECT_FALSE(result.failure.empty());
}

}  // namespace
