// Line wrapping by columns and by pixels, rebuilding, re-wrapping after edits, and the caret.
#include "tests/view/view_test_support.h"

namespace {

// The bytes of one row and the wrapIndent stored for it.
struct RowShape {
    std::string bytes;
    int wrapIndent;
};

// Empty rows are read as "" without touching text, so a row with no bytes needs no text pointer.
std::vector<RowShape> Rows(const CPfxEditDoc& doc) {
    std::vector<RowShape> shapes;
    for (int r = 0; r < doc.rowCount; ++r) {
        const LineRecord& row = doc.rows[r];
        shapes.push_back(
            {row.rowLength > 0 ? std::string(row.text, row.rowLength) : "", row.wrapIndent});
    }
    return shapes;
}

// Equality and PrintTo let EXPECT_EQ compare row lists and print a differing row as
// "[bytes]@wrapIndent".
bool operator==(const RowShape& a, const RowShape& b) {
    return a.bytes == b.bytes && a.wrapIndent == b.wrapIndent;
}
void PrintTo(const RowShape& r, std::ostream* os) {
    *os << "[" << r.bytes << "]@" << r.wrapIndent;
}

struct ColumnCase {
    const char* name;
    std::string line;
    int columns;
    std::vector<RowShape> rows;
};

class WrapByColumns : public ::testing::TestWithParam<ColumnCase> {};

// Mode 2 wraps at a column count and returns 1 when the rows change; in every case wrapIndent
// equals the byte offset at which the row starts in its line.
TEST_P(WrapByColumns, CutsAfterBlanksAtTheColumnLimit) {
    const ColumnCase& c = GetParam();
    auto editor = EditorWith(c.line);
    ASSERT_EQ(editor->View().SetWrapMode(2, c.columns), 1);
    EXPECT_EQ(Rows(editor->Doc()), c.rows);
    EXPECT_TRUE(TableInvariantsHold(editor->Doc()));
    EXPECT_EQ(editor->Doc().wrapMode, 2);
    EXPECT_EQ(editor->Doc().wrapColumn, c.columns);
}

// "abcd efgh" would take 9 columns at a limit of 7, so the cut falls after the blank; at 10
// columns, "abcd efgh " fits exactly, and a word with no blank is cut at the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapByColumns,
    ::testing::Values(
        ColumnCase{
            "three_words_at_7", "abcd efgh ijkl", 7, {{"abcd ", 0}, {"efgh ", 5}, {"ijkl", 10}}},
        ColumnCase{"three_words_at_10", "abcd efgh ijkl", 10, {{"abcd efgh ", 0}, {"ijkl", 10}}},
        ColumnCase{"one_tab_at_1", "\t", 1, {{"\t", 0}}},
        ColumnCase{"long_word_is_cut", "abcdefghij", 4, {{"abcd", 0}, {"efgh", 4}, {"ij", 8}}},
        ColumnCase{"fits_when_short", "ab", 80, {{"ab", 0}}},
        ColumnCase{"empty_line", "", 5, {{"", 0}}},
        // A double-byte character that would end past the limit moves to the next row.
        ColumnCase{"double_byte_not_split", "ab\xD6\xD0", 3, {{"ab", 0}, {"\xD6\xD0", 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WrapByPixels, ChineseWrapsBetweenCharactersAndWordsAtBlanks) {
    // In pixel mode, row 0 holds 28 of the 40 x's, row 1 holds the other 12 and the blank, and row
    // 2 starts at offset 40 + 1 = 41.
    auto editor = EditorWith(std::string(40, 'x') + " " + std::string(60, 'y'), 250, 200);
    // 250 - 25 = 225 px: a row may use 224 px = 28 single-byte characters.
    ASSERT_EQ(editor->View().SetWrapMode(1, 0), 1);
    auto rows = Rows(editor->Doc());
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0].bytes, std::string(28, 'x'));  // no blank in the row: cut at the limit
    EXPECT_EQ(rows[1].bytes, std::string(12, 'x') + " ");
    EXPECT_EQ(rows[2].wrapIndent, 41);

    std::string chinese;
    for (int i = 0; i < 20; ++i) chinese += "\xD6\xD0";
    editor->SetText(chinese);
    // Turns wrapping off first, so the next call is a change of mode and must rewrap the new text.
    editor->View().SetWrapMode(0, 0);
    ASSERT_EQ(editor->View().SetWrapMode(1, 0), 1);
    rows = Rows(editor->Doc());
    ASSERT_EQ(rows.size(), 2u);
    // Twenty two-byte characters make 40 bytes; 14 fit in a row, 28 bytes, and the remaining 6
    // take 12 bytes.
    EXPECT_EQ(rows[0].bytes.size(), 28u);  // 14 characters of 16 px = 224 px
    EXPECT_EQ(rows[1].wrapIndent, 28);
    EXPECT_EQ(rows[1].bytes.size(), 12u);
}

TEST(Wrapping, UnwrapRestoresOneRowPerLineAndKeepsBookmarks) {
    auto editor = EditorWith("abcd efgh ijkl\r\nxy");
    editor->Doc().rows[0].flags |= kRowBookmark;
    editor->View().SetWrapMode(2, 7);
    // "abcd ", "efgh ", "ijkl" and "xy": the bookmark set on row 0 must survive wrapping and
    // unwrapping.
    ASSERT_EQ(editor->Doc().rowCount, 4);
    EXPECT_EQ(editor->View().SetWrapMode(0, 0), 1);
    EXPECT_EQ(editor->Doc().rowCount, 2);
    EXPECT_NE(editor->Doc().rows[0].flags & kRowBookmark, 0u);
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"abcd efgh ijkl", "xy"}));
    EXPECT_TRUE(TableInvariantsHold(editor->Doc()));
    // Unwrapping again, or asking for zero columns, returns 0 and leaves wrapping off.
    EXPECT_EQ(editor->View().SetWrapMode(0, 0), 0);
    EXPECT_EQ(editor->View().SetWrapMode(2, 0), 0);
    EXPECT_EQ(editor->Doc().wrapMode, 0);
}

TEST(Wrapping, CaretAndSelectionKeepTheirLogicalPlaces) {
    auto editor = EditorWith("abcd efgh ijkl\r\nxy");
    CPfxEditView& view = editor->View();
    view.SelectRange(0, 2, 0, 12);
    view.SetWrapMode(2, 7);
    EXPECT_EQ(view.CaretPos(), (TextPos{2, 2}));  // offset 12 is on the third row
    TextPos start, end;
    ASSERT_EQ(view.GetSelectionRange(start, end), 1);
    EXPECT_EQ(start, (TextPos{2, 0}));
    EXPECT_EQ(end, (TextPos{12, 0}));
    view.SetWrapMode(0, 0);
    EXPECT_EQ(view.CaretPos(), (TextPos{12, 0}));
    ASSERT_EQ(view.GetSelectionRange(start, end), 1);
    EXPECT_EQ(start, (TextPos{2, 0}));
}

TEST(Wrapping, EditsRewrapOnlyTheirLineAndKeepNumbering) {
    auto editor = EditorWith("abcd efgh\r\nxy\r\nzz");
    CPfxEditView& view = editor->View();
    view.SetWrapMode(2, 7);
    ASSERT_EQ(editor->Doc().rowCount, 4);
    view.MoveCaret(0, 2);  // start of "xy"
    view.TypeText("1234 678 ", 9);
    EXPECT_TRUE(TableInvariantsHold(editor->Doc()));
    EXPECT_EQ(editor->Doc().rowCount, 5);  // "1234 " and "678 xy"
    EXPECT_EQ(editor->Doc().LogicalToRow(TextPos{0, 2}), (TextPos{0, 4}));
    view.NewLine();
    EXPECT_TRUE(TableInvariantsHold(editor->Doc()));
    EXPECT_EQ(editor->Doc().lineCount, 4);
    EXPECT_EQ(Lines(editor->Doc()),
              (std::vector<std::string>{"abcd efgh", "1234 678 ", "xy", "zz"}));
    while (view.Undo() == 1) {
    }
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"abcd efgh", "xy", "zz"}));
    EXPECT_TRUE(TableInvariantsHold(editor->Doc()));
}

TEST(Wrapping, ProgressIsReportedUpTo100) {
    std::string text;
    // 3000 lines of about 37 bytes each give the wrap enough work to report progress more than
    // once.
    for (int i = 0; i < 3000; ++i) text += "mov eax, ebx ; a comment long enough\r\n";
    auto editor = EditorWith(text);
    editor->ClearRecords();
    editor->View().SetWrapMode(2, 20);
    std::vector<int> percents;
    for (const auto& notice : editor->Notices()) {
        if (notice.first == kNoticeProgress) percents.push_back(notice.second);
    }
    ASSERT_FALSE(percents.empty());
    // The percentages must never go down, must end at 100, and must come in no more than 100
    // notices.
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_LE(percents.size(), 100u);
}

// A line's rows are counted by galloping over the distances back to its head; every count
// must match a walk over the rows, for lines whose row counts sit around powers of two.
TEST(Wrapping, RowsOfLineAndNextHeadRowAgreeWithAWalk) {
    std::string text;
    // "line " and each 9-byte word fill a 10-column row on their own, so a line with k - 1 words
    // wraps into k rows; the counts give 205 rows, and "end" adds one more.
    for (int rows : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 33, 100}) {
        text += "line ";
        for (int i = 1; i < rows; ++i) text += "abcdefgh ";
        text += "\r\n";
    }
    text += "end";
    auto editor = EditorWith(text);
    ASSERT_EQ(editor->View().SetWrapMode(2, 10), 1);
    const CPfxEditDoc& doc = editor->Doc();
    ASSERT_GT(doc.rowCount, 200);  // one row a word
    int head = 0;
    for (int r = 0; r < doc.rowCount; ++r) {
        // A row without the continuation flag heads a line; the walk then runs over the
        // continuation rows to find the line's last row, to compare against RowsOfLine and
        // NextHeadRow from every row.
        if ((doc.rows[r].flags & kRowContinuation) == 0) head = r;
        int last = head;
        while (last + 1 < doc.rowCount && (doc.rows[last + 1].flags & kRowContinuation) != 0)
            ++last;
        EXPECT_EQ(doc.RowsOfLine(r), last - head + 1) << "row " << r;
        EXPECT_EQ(doc.NextHeadRow(r), last + 1 < doc.rowCount ? last + 1 : -1) << "row " << r;
    }
    // The last line, "end", has a single row, and NextHeadRow returns -1 there because no line
    // follows.
    EXPECT_EQ(doc.RowsOfLine(doc.rowCount - 1), 1);
}

}  // namespace
