// Line table, text arena, position conversions and text transfer of CPfxEditDoc.
#include <cstring>

#include "tests/document/doc_test_support.h"

namespace {

// Even empty text gets one row, with no text pointer and no arena block, so code that walks rows
// never has to handle a table with no rows.
TEST(LineTable, EmptyTextHasOneEmptyRow) {
    auto doc = MakeDoc("");
    ASSERT_EQ(doc->rowCount, 1);
    EXPECT_EQ(doc->rows[0].text, nullptr);
    EXPECT_EQ(doc->rows[0].block, nullptr);
    EXPECT_EQ(doc->lineCount, 1);
    EXPECT_EQ(doc->textLength, 0);
    EXPECT_EQ(doc->rows[0].flags, 0u);
    EXPECT_TRUE(TableInvariantsHold(*doc));
}

// Three lines give three rows: only rows followed by a break carry kRowLineBreak, and the final
// empty row does not; -1 in selStart and lineNumber means not set.
TEST(LineTable, TrailingLineBreakGivesEmptyLastLine) {
    auto doc = MakeDoc("ab\r\ncd\r\n");
    ASSERT_EQ(doc->rowCount, 3);
    EXPECT_EQ(Lines(*doc), (std::vector<std::string>{"ab", "cd", ""}));
    EXPECT_NE(doc->rows[1].flags & kRowLineBreak, 0u);
    EXPECT_EQ(doc->rows[2].flags & kRowLineBreak, 0u);
    EXPECT_EQ(doc->rows[0].selStart, -1);
    EXPECT_EQ(doc->rows[0].lineNumber, -1);
    EXPECT_TRUE(TableInvariantsHold(*doc));
}

// On a fresh document, OnContentReady returns 1, clears the wrap settings and turns the four Show
// options back on (they sum to four). A second call still leaves one row rather than adding
// another.
TEST(LineTable, OnContentReadyResetsOptionsAndKeepsRows) {
    CPfxEditDoc doc;
    doc.ShowRuler = 0;
    doc.wrapMode = 2;
    doc.wrapColumn = 40;
    EXPECT_EQ(doc.OnContentReady(nullptr), 1);
    EXPECT_EQ(doc.rowCount, 1);
    EXPECT_EQ(doc.wrapMode, 0);
    EXPECT_EQ(doc.wrapColumn, 0);
    EXPECT_EQ(doc.ShowRuler + doc.ShowLineNumbers + doc.ShowWhitespace + doc.ShowLineBreaks, 4);
    doc.OnContentReady(nullptr);
    EXPECT_EQ(doc.rowCount, 1);
}

// before is every row slot the table holds, so opening that many rows at row 1 cannot fit in the
// spare slots and forces a regrowth that leaves 2048 spare.
TEST(LineTable, OpenRowsGrowsBySpareStepAndRemoveRowsShrinksBack) {
    auto doc = MakeDoc("x");
    const int before = doc->rowCount + doc->spareRows;
    doc->OpenRows(1, before);  // more than the spare rows: must grow
    EXPECT_EQ(doc->spareRows, 2048);
    doc->InitBlankRows(1, before);
    // The blank rows come after "x", so the new last row is the document's end; clearing its flags
    // drops the line-break flag that only rows before a following row carry.
    doc->rows[doc->rowCount - 1].flags = 0;
    doc->RemoveRows(1, before - 1);  // leaves more than 2560 spare rows
    EXPECT_EQ(doc->spareRows, 2048);
    doc->RemoveRows(1, 1);
    EXPECT_EQ(doc->spareRows, 2049);  // at most 2560 spare rows: no shrink
    EXPECT_EQ(doc->rowCount, 1);
    EXPECT_EQ(Lines(*doc), (std::vector<std::string>{"x"}));
}

// Arena with tiny blocks so that blocks fill and compaction happens with few lines.
struct ArenaFixture : ::testing::Test {
    // Fixture document whose arena units are small enough that a few short lines fill a block.
    CPfxEditDoc doc;
    void SetUp() override {
        doc.arenaBlockUnit = static_cast<int>(sizeof(TextBlock)) + 100;  // capacity 100
        // DeleteContents runs after the unit is changed, so later allocations use the 100-byte
        // capacity.
        doc.DeleteContents();
    }
    // Counts the blocks by following the nextBlock chain from the head.
    int BlockCount() const {
        int n = 0;
        for (TextBlock* b = doc.textBlocks; b != nullptr; b = b->nextBlock) ++n;
        return n;
    }
};

// 30 bytes: capacity 100, a release limit of a tenth (10) and 70 free; 150 bytes need two units,
// so the header is paid once and the capacity is 200 plus one header size.
TEST_F(ArenaFixture, BlockSizeIsAMultipleOfTheUnitHoldingHeaderAndBytes) {
    const auto a = doc.ArenaAllocate(30);
    EXPECT_EQ(a.block->capacity, 100u);
    EXPECT_EQ(a.block->releaseLimit, 10u);
    EXPECT_EQ(a.block->free, 70u);
    const auto big = doc.ArenaAllocate(150);  // needs two units
    EXPECT_EQ(big.block->capacity, 2 * (sizeof(TextBlock) + 100) - sizeof(TextBlock));
    EXPECT_EQ(doc.textBlocks, big.block);  // new blocks go to the head
    const auto small = doc.ArenaAllocate(20);
    EXPECT_EQ(small.block, big.block);  // the newest block with room serves it
}

// The row's 6 bytes were the block's only live bytes, so resizing the row to zero frees the block
// at once instead of waiting for compaction.
TEST_F(ArenaFixture, ReleasingTheLastLiveBytesFreesTheBlockAtOnce) {
    doc.AppendRow(0, "abcdef", 6, 0);
    ASSERT_EQ(BlockCount(), 1);
    doc.ResizeLine(0, 0);
    EXPECT_EQ(BlockCount(), 0);
    EXPECT_EQ(doc.rows[0].text, nullptr);
}

// Only the head row of a wrapped line owns a block; continuation rows point into the head's bytes,
// so compaction must move the whole line and rebase every continuation pointer.
TEST_F(ArenaFixture, CompactionMovesLiveLinesAndContinuationPointers) {
    // Line 0 is shown as three rows (as wrapping would lay it out); line 1 follows.
    doc.AppendRow(0, "0123456789", 10, kRowLineBreak);
    doc.AppendRow(1, "keep", 4, 0);
    doc.AppendRow(2, "waste-waste-", 12, 0);
    doc.rows[1].flags = kRowLineBreak;
    TextPos pos{0, 0};
    LineRecord wrapped[3] = {doc.rows[0], doc.rows[0], doc.rows[0]};
    wrapped[0].rowLength = 4;
    wrapped[0].flags = 0;
    wrapped[1] = {kRowContinuation, -1, 4, 4, 1, -1, -1, doc.rows[0].text + 4, nullptr};
    wrapped[2] = {
        kRowContinuation | kRowLineBreak, -1, 8, 2, 2, -1, -1, doc.rows[0].text + 8, nullptr};
    // One head row is replaced by three, so the table goes from 3 rows to 5 and "keep" moves to
    // row 3.
    doc.ReplaceRows(wrapped, 0, 1, 3, pos);
    ASSERT_EQ(doc.rowCount, 5);
    TextBlock* old = doc.rows[0].block;
    ASSERT_EQ(doc.rows[3].block, old);

    // Freeing the last line's 12 bytes passes the release limit of 10 and starts compaction. Only
    // 10 + 4 = 14 live bytes are left, and they are copied into one fresh block.
    doc.ResizeLine(4, 0);  // 12 bytes of waste, above a tenth of 100
    ASSERT_NE(doc.rows[0].block, nullptr);
    EXPECT_NE(doc.rows[0].block, old);
    EXPECT_EQ(doc.rows[3].block, doc.rows[0].block);
    EXPECT_EQ(std::string(doc.rows[0].text, 4), "0123");
    EXPECT_EQ(doc.rows[1].text, doc.rows[0].text + 4);
    EXPECT_EQ(doc.rows[2].text, doc.rows[0].text + 8);
    EXPECT_EQ(std::string(doc.rows[2].text, 2), "89");
    EXPECT_EQ(std::string(doc.rows[3].text, 4), "keep");
    EXPECT_EQ(BlockCount(), 1);
    EXPECT_EQ(doc.rows[0].block->LiveBytes(), 14u);
}

// With suspendCompaction set, the same 12 wasted bytes are only counted in released, and every row
// keeps its old block.
TEST_F(ArenaFixture, SuspendedCompactionKeepsTheWastedBlock) {
    doc.AppendRow(0, "keep", 4, kRowLineBreak);
    doc.AppendRow(1, "waste-waste-", 12, 0);
    TextBlock* old = doc.rows[0].block;
    doc.suspendCompaction = 1;
    doc.ResizeLine(1, 0);
    EXPECT_EQ(doc.rows[0].block, old);
    EXPECT_EQ(old->released, 12u);
}

// A line can grow in place only when its bytes are the last ones in the block; otherwise it gets a
// new slot and its old bytes are copied to the front.
TEST_F(ArenaFixture, ResizeLineGrowsInPlaceAtTheBlockEndAndMovesOtherwise) {
    doc.AppendRow(0, "ab", 2, kRowLineBreak);
    doc.AppendRow(1, "cd", 2, 0);
    char* lastText = doc.rows[1].text;
    doc.ResizeLine(1, 10);  // ends the block: grows in place
    EXPECT_EQ(doc.rows[1].text, lastText);
    EXPECT_EQ(doc.rows[1].lineLengthOrBack, 10);
    char* firstText = doc.rows[0].text;
    doc.ResizeLine(0, 5);  // does not end the block: moves, keeping its bytes in front
    EXPECT_NE(doc.rows[0].text, firstText);
    EXPECT_EQ(std::string(doc.rows[0].text, 2), "ab");
    doc.ResizeLine(0, 1);  // shrinking in the middle of a block keeps the bytes in place
    EXPECT_EQ(doc.rows[0].rowLength, 1);
    EXPECT_EQ(doc.rows[0].text[0], 'a');
}

// Rows "abc" "def" "gh" for logical line 0 and "xy" for line 1, wrapped at 3 columns.
struct WrappedFixture : ::testing::Test {
    // Rows are built from the single head row: lineLengthOrBack is 8 for the head and 1 or 2 for a
    // continuation. wrapIndent is the row's start offset 0, 3 or 6 in the line.
    std::unique_ptr<CPfxEditDoc> doc = MakeDoc("abcdefgh\r\nxy");
    void SetUp() override {
        LineRecord rowsOut[3];
        const LineRecord head = doc->rows[0];
        for (int i = 0; i < 3; ++i) {
            rowsOut[i] = head;
            rowsOut[i].flags = i == 0 ? 0u : static_cast<uint32_t>(kRowContinuation);
            rowsOut[i].text = head.text + 3 * i;
            rowsOut[i].rowLength = i < 2 ? 3 : 2;
            rowsOut[i].lineLengthOrBack = i == 0 ? 8 : i;
            rowsOut[i].wrapIndent = 3 * i;
            rowsOut[i].block = i == 0 ? head.block : nullptr;
            rowsOut[i].lineNumber = i == 0 ? 0 : -1;
        }
        rowsOut[2].flags |= kRowLineBreak;
        TextPos pos{7, 0};
        doc->ReplaceRows(rowsOut, 0, 1, 3, pos);
        EXPECT_EQ(pos, (TextPos{1, 2}));
        doc->wrapMode = 2;
        doc->wrapColumn = 3;
        // The wrap settings and renumbering make the table read as wrapped at column 3, as the
        // hand-built rows already are.
        doc->RenumberLines(0, 0);
    }
};

TEST_F(WrappedFixture, LogicalAndRowCoordinatesConvertBothWays) {
    ASSERT_TRUE(TableInvariantsHold(*doc));
    EXPECT_EQ(doc->lineCount, 2);
    EXPECT_EQ(doc->LineNumberOf(3), 1);
    struct Case {
        TextPos logical;
        TextPos row;
    } cases[] = {
        {{0, 0}, {0, 0}}, {{2, 0}, {2, 0}}, {{3, 0}, {3, 0}},  // a wrap point stays on the earlier
                                                               // row
        {{4, 0}, {1, 1}}, {{6, 0}, {3, 1}}, {{7, 0}, {1, 2}}, {{8, 0}, {2, 2}},
        {{0, 1}, {0, 3}}, {{2, 1}, {2, 3}},
    };
    for (const Case& c : cases) {
        // Offsets 3 and 6 are both wrap points; they map to the end of the earlier row ({3,0},
        // {3,1}) and not to offset 0 of the next row.
        EXPECT_EQ(doc->LogicalToRow(c.logical), c.row) << c.logical.offset << "," << c.logical.line;
        EXPECT_EQ(doc->RowToLogical(c.row), c.logical);
    }
    // Offset 0 of row 1 is offset 3 of the line. RowToHead adds the row's wrapIndent: row 2 offset
    // 1 gives 6 + 1 = 7 on head row 0.
    EXPECT_EQ(doc->RowToLogical(TextPos{0, 1}), (TextPos{3, 0}));
    EXPECT_EQ(doc->RowToHead(TextPos{1, 2}), (TextPos{7, 0}));
    EXPECT_EQ(doc->HeadToRow(TextPos{8, 0}), (TextPos{2, 2}));
    // These take row numbers: row 1 lies in a three-row line, and LineLength answers -1 for
    // continuation row 2 because only a head row stores the length.
    EXPECT_EQ(doc->RowsOfLine(1), 3);
    EXPECT_EQ(doc->HeadRowOf(2), 0);
    EXPECT_EQ(doc->NextHeadRow(0), 3);
    EXPECT_EQ(doc->PreviousHeadRow(3), 0);
    EXPECT_EQ(doc->LineLength(0), 8);
    EXPECT_EQ(doc->LineLength(2), -1);
}

TEST_F(WrappedFixture, LinesOutsideTheDocumentConvertToTheStart) {
    EXPECT_EQ(doc->LogicalToRow(TextPos{1, 2}), (TextPos{0, 0}));
    EXPECT_EQ(doc->LogicalToRow(TextPos{1, -1}), (TextPos{0, 0}));
    // NormalizeLogical clamps the line into range and the offset into that line, and answers in
    // row coordinates: "xy" on row 3 gives {2,3} and {0,3}.
    EXPECT_EQ(doc->NormalizeLogical(TextPos{99, 1}), (TextPos{2, 3}));
    EXPECT_EQ(doc->NormalizeLogical(TextPos{-5, 7}), (TextPos{0, 3}));
}

TEST(Conversions, LogicalEqualsRowWithoutWrapping) {
    auto doc = MakeDoc("one\ntwo\nthree");
    EXPECT_EQ(doc->LogicalToRow(TextPos{2, 1}), (TextPos{2, 1}));
    EXPECT_EQ(doc->LogicalToRow(TextPos{0, 3}), (TextPos{0, 0}));
    EXPECT_TRUE(doc->IsValidPos(TextPos{5, 2}));
    EXPECT_FALSE(doc->IsValidPos(TextPos{6, 2}));
    EXPECT_EQ(doc->ClampOffset(0, 10), 3);
    EXPECT_EQ(doc->ClampRowOffset(-3, -1), 0);
}

// Lines are "ab", "" and "cde"; each break counts as one index, so {0,1} is 2 + 1 = 3 and {3,2} is
// 4 + 3 = 7.
TEST(Conversions, IndexesCountEachLineBreakAsOne) {
    auto doc = MakeDoc("ab\r\n\r\ncde");
    struct Case {
        TextPos pos;
        int index;
    } cases[] = {{{0, 0}, 0}, {{2, 0}, 2}, {{0, 1}, 3}, {{0, 2}, 4}, {{3, 2}, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(doc->PosToIndex(c.pos), c.index);
        EXPECT_EQ(doc->IndexToPos(c.index), c.pos) << c.index;
    }
    // Positions off the text give index 0, while an index past the end clamps to the last
    // position.
    EXPECT_EQ(doc->PosToIndex(TextPos{-1, -1}), 0);
    EXPECT_EQ(doc->PosToIndex(TextPos{9, 2}), 0);
    EXPECT_EQ(doc->IndexToPos(100), (TextPos{3, 2}));
}

TEST(TextTransfer, MeasureAndCopyUseTheRequestedLineEnds) {
    auto doc = MakeDoc("ab\r\nc\r\ndef");
    const TextPos start{0, 0}, end{0, 2};
    // "ab", break, "c", break: 2+2+1+2 = 7 with CRLF and 5 with LF.
    EXPECT_EQ(doc->MeasureText(start, end, kLineEndCrLf), 7);
    EXPECT_EQ(doc->MeasureText(start, end, kLineEndLf), 5);
    EXPECT_EQ(doc->MeasureText(TextPos{1, 2}, TextPos{3, 2}, kLineEndCrLf), 2);
    char buffer[32];
    int n = doc->CopyText(TextPos{1, 0}, TextPos{2, 2}, buffer, sizeof buffer, kLineEndCrLf);
    EXPECT_EQ(std::string(buffer, n), "b\r\nc\r\nde");
    n = doc->CopyText(TextPos{1, 0}, TextPos{2, 2}, buffer, sizeof buffer, kLineEndCr);
    EXPECT_EQ(std::string(buffer, n), "b\rc\rde");
    // A line break that does not fit whole is not cut in half.
    n = doc->CopyText(start, end, buffer, 3, kLineEndCrLf);
    EXPECT_EQ(std::string(buffer, n), "ab");
    n = doc->CopyText(start, end, buffer, 4, kLineEndCrLf);
    EXPECT_EQ(std::string(buffer, n), "ab\r\n");
}

// Progress notices are dropped (returning 0 without calling OnNotice) when the text is short (1000
// bytes) or suspendProgress is set. Other notices always reach the handler, whose return value
// comes back.
TEST(Notices, ProgressIsDroppedForSmallTextsAndWhileSuspended) {
    struct Recorder : CPfxEditDoc {
        std::vector<std::pair<int, int>> seen;
        int OnNotice(int code, int value) override {
            seen.emplace_back(code, value);
            return 7;
        }
    } doc;
    doc.textLength = 1000;
    EXPECT_EQ(doc.ReportNotice(kNoticeProgress, 50), 0);
    EXPECT_EQ(doc.ReportNotice(kNoticeReadOnly, 0), 7);
    doc.textLength = 65536;
    EXPECT_EQ(doc.ReportNotice(kNoticeProgress, 60), 7);
    doc.suspendProgress = 1;
    EXPECT_EQ(doc.ReportNotice(kNoticeProgress, 70), 0);
    EXPECT_EQ(doc.seen, (std::vector<std::pair<int, int>>{{1, 0}, {3, 60}}));
}

TEST(Framework, DocumentIsCreatableByNameAndDeleteContentsEmptiesIt) {
    std::unique_ptr<platform::CObject> object(platform::CRuntimeClass::CreateObject("CPfxEditDoc"));
    auto* doc = dynamic_cast<CPfxEditDoc*>(object.get());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsKindOf(PFX_RUNTIME_CLASS(platform::CDocument)));
    doc->LoadText("a\nb", 3);
    doc->lexValidRow = 5;
    doc->bookmarkCount = 2;
    // DeleteContents leaves no rows and no blocks, while lineCount stays 1 and the lexing and
    // bookmark state is reset.
    doc->DeleteContents();
    EXPECT_EQ(doc->rowCount, 0);
    EXPECT_EQ(doc->textBlocks, nullptr);
    EXPECT_EQ(doc->lineCount, 1);
    EXPECT_EQ(doc->lexValidRow, -1);
    EXPECT_EQ(doc->bookmarkCount, 0);
    EXPECT_EQ(doc->lineEndStyle, kLineEndLf);  // kept from the load
}

}  // namespace
