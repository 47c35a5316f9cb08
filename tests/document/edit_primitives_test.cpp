// InsertText and DeleteText on the line table, without a view.
#include "tests/document/doc_test_support.h"

namespace {

// One insertion: the starting text, the position to insert at, the bytes to insert, the lines
// expected afterwards and the position expected back. A TextPos gives the offset first and the
// line second.
struct InsertCase {
    const char* name;
    std::string before;
    TextPos at;
    std::string text;
    std::vector<std::string> after;
    // This is where InsertText must leave the position: just past the inserted bytes, on the line
    // where they end.
    TextPos end;
};

class InsertText : public ::testing::TestWithParam<InsertCase> {};

// Only a CR LF pair in the inserted bytes starts a new line. A lone CR or LF stays inside the line
// as an ordinary byte.
TEST_P(InsertText, SplitsOnlyAtCrLfAndReturnsTheEnd) {
    const InsertCase& c = GetParam();
    auto doc = MakeDoc(c.before);
    const int64_t lengthBefore = doc->textLength;
    TextPos pos = c.at;
    // The case position is copied into pos because InsertText moves it to the end of the inserted
    // text, and the test compares the result with c.end.
    doc->InsertText(pos, c.text.data(), static_cast<int>(c.text.size()), nullptr);
    EXPECT_EQ(Lines(*doc), c.after);
    EXPECT_EQ(pos, c.end);
    EXPECT_TRUE(TableInvariantsHold(*doc));
    EXPECT_TRUE(doc->IsModified());
    // textLength counts each new break at the document's line-end width, not as the two bytes of
    // CR LF. In lf_document_counts_a_break_as_one, "x\r\ny" is 4 bytes with 1 break and
    // lineEndWidth is 1, so the length grows by 4 - 1 = 3.
    int breaks = 0;
    for (size_t i = 0; i + 1 < c.text.size(); ++i) breaks += c.text.compare(i, 2, "\r\n") == 0;
    EXPECT_EQ(doc->textLength, lengthBefore + static_cast<int64_t>(c.text.size()) -
                                   breaks * (2 - doc->lineEndWidth));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertText,
    ::testing::Values(InsertCase{"x_crlf_y_into_ab", "ab", {1, 0}, "x\r\ny", {"ax", "yb"}, {1, 1}},
                      InsertCase{"lone_lf_stays_in_line", "ab", {2, 0}, "c\nd", {"abc\nd"}, {5, 0}},
                      InsertCase{"lone_cr_stays_in_line", "ab", {0, 0}, "\r", {"\rab"}, {1, 0}},
                      InsertCase{"into_empty_document", "", {0, 0}, "mov", {"mov"}, {3, 0}},
                      InsertCase{"three_lines_mid_document",
                                 "a\r\nbc\r\nd",
                                 {1, 1},
                                 "1\r\n2\r\n3",
                                 {"a", "b1", "2", "3c", "d"},
                                 {1, 3}},
                      InsertCase{
                          "break_at_end_of_last_line", "ab", {2, 0}, "\r\n", {"ab", ""}, {0, 1}},
                      InsertCase{"lf_document_counts_a_break_as_one",
                                 "ab\ncd",
                                 {1, 0},
                                 "x\r\ny",
                                 {"ax", "yb", "cd"},
                                 {1, 1}},
                      InsertCase{"gbk_bytes",
                                 "ab",
                                 {1, 0},
                                 "\xD6\xD0",
                                 {"a\xD6\xD0"
                                  "b"},
                                 {3, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// removed is the expected drop in textLength, with each crossed break counted at the document's
// line-end width.
struct DeleteCase {
    const char* name;
    std::string before;
    TextPos start;
    TextPos end;
    std::vector<std::string> after;
    int64_t removed;
};

class DeleteText : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteText, JoinsLinesAndCountsRemovedBytes) {
    const DeleteCase& c = GetParam();
    auto doc = MakeDoc(c.before);
    const int64_t lengthBefore = doc->textLength;
    TextPos start = c.start;
    // DeleteText takes the start by reference. The test requires it to come back unchanged,
    // because the joined text begins at that position.
    doc->DeleteText(start, c.end, nullptr);
    EXPECT_EQ(Lines(*doc), c.after);
    EXPECT_EQ(start, (TextPos{c.start.offset, c.start.line}));
    EXPECT_EQ(doc->textLength, lengthBefore - c.removed);
    EXPECT_TRUE(TableInvariantsHold(*doc));
}

// In across_lines_lf, deleting from the end of "abc" to the start of "def" removes only the LF, 1
// byte, and joins the two lines. In last_line_break, a 2-byte CR LF goes and the empty last line
// with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteText,
    ::testing::Values(
        DeleteCase{"within_line", "abcdef", {1, 0}, {4, 0}, {"aef"}, 3},
        // Middle of line 1 to middle of line 3: bytes plus 2 for each of two CR LF breaks.
        DeleteCase{"across_three_lines_crlf",
                   "abc\r\ndef\r\nghi",
                   {1, 0},
                   {2, 2},
                   {"ai"},
                   2 + 2 + 3 + 2 + 2},
        DeleteCase{"across_lines_lf", "abc\ndef", {3, 0}, {0, 1}, {"abcdef"}, 1},
        DeleteCase{"whole_text", "a\r\nb\r\nc", {0, 0}, {1, 2}, {""}, 7},
        DeleteCase{"last_line_break", "ab\r\n", {2, 0}, {0, 1}, {"ab"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// An insertion and then a deletion must each reach the sink as exactly one kEventTextChanged, in
// that order.
TEST(EditPrimitives, TextChangedIsRaisedForEveryChange) {
    struct Sink : EditorEventSink {
        std::vector<int> events;
        // The sink keeps only the event number from each call.
        bool RaiseEvent(int, int, const EditorEvent& event, int*) override {
            events.push_back(event.number);
            return false;
        }
    } sink;
    // sink is declared before doc, so it is destroyed after the document that holds a pointer to
    // it.
    auto doc = MakeDoc("ab");
    doc->eventSink = &sink;
    TextPos pos{1, 0};
    doc->InsertText(pos, "x", 1, nullptr);
    TextPos start{0, 0};
    doc->DeleteText(start, TextPos{1, 0}, nullptr);
    EXPECT_EQ(sink.events, (std::vector<int>{kEventTextChanged, kEventTextChanged}));
}

TEST(EditPrimitives, FirstLineKeepsBookmarkWhenSplit) {
    auto doc = MakeDoc("abc");
    doc->rows[0].flags |= kRowBookmark;
    TextPos pos{1, 0};
    doc->InsertText(pos, "\r\n", 2, nullptr);
    EXPECT_NE(doc->rows[0].flags & kRowBookmark, 0u);
    EXPECT_EQ(doc->rows[1].flags & kRowBookmark, 0u);
    EXPECT_TRUE(TableInvariantsHold(*doc));
}

}  // namespace
