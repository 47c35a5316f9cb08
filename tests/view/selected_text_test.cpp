// Selected text: measuring and copying stream and column selections with any line-end style.
#include <vector>

#include "tests/view/view_test_support.h"

namespace {

// The selection read through CopySelectedText into a buffer of exactly the measured size.
std::string Selected(CPfxEditView& view, int style) {
    const int length = view.SelectedTextLength(style, true);
    std::vector<char> buffer(static_cast<size_t>(length) + 1, 'x');
    const int copied = view.CopySelectedText(style, buffer.data(), length + 1);
    EXPECT_EQ(copied, length);
    EXPECT_EQ(buffer[static_cast<size_t>(copied)], '\0');
    return std::string(buffer.data(), static_cast<size_t>(copied));
}

// Text x of the column boundary `column` with the 8-pixel headless font.
int ColumnX(int column) {
    return column * 8;
}

struct StreamCase {
    const char* name;
    std::string text;
    TextPos from;  // logical (offset, line)
    TextPos to;
    int style;
    std::string expected;
};

class StreamSelection : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamSelection, ComesBackWithTheRequestedLineEnds) {
    const StreamCase& c = GetParam();
    auto editor = EditorWith(c.text);
    editor->View().SelectRange(c.from.line, c.from.offset, c.to.line, c.to.offset);
    EXPECT_EQ(Selected(editor->View(), c.style), c.expected);
    // Measured without recomputing it must agree when the style is the document's own.
    if (c.style == editor->Doc().lineEndStyle) {
        EXPECT_EQ(editor->View().SelectedTextLength(c.style, false),
                  static_cast<int>(c.expected.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamSelection,
    ::testing::Values(
        StreamCase{"crlf_middle_to_middle", "abc\r\ndef", {1, 0}, {2, 1}, kLineEndCrLf, "bc\r\nde"},
        StreamCase{"lf_asked_of_crlf_document", "abc\r\ndef\r\ng", {1, 0}, {1, 2}, kLineEndLf,
                   "bc\ndef\ng"},
        StreamCase{"crlf_asked_of_lf_document", "ab\ncd\n", {0, 0}, {0, 2}, kLineEndCrLf,
                   "ab\r\ncd\r\n"},
        StreamCase{"cr_document_in_its_own_style", "ab\rcd", {1, 0}, {1, 1}, kLineEndCr,
                   "b\rc"},
        StreamCase{"zero_byte_becomes_space", std::string("a\0b", 3), {0, 0}, {3, 0},
                   kLineEndCrLf, "a b"},
        StreamCase{"empty_lines_keep_their_breaks", "a\r\n\r\n\r\nb", {0, 0}, {1, 3},
                   kLineEndCrLf, "a\r\n\r\n\r\nb"},
        StreamCase{"double_byte_characters_whole", "x\xD6\xD0\xCE\xC4y", {1, 0}, {5, 0},
                   kLineEndCrLf, "\xD6\xD0\xCE\xC4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectedText, NothingWithoutASelectionABufferOrRoom) {
    auto editor = EditorWith("abc");
    CPfxEditView& view = editor->View();
    char buffer[8] = "zzzzzzz";
    EXPECT_EQ(view.SelectedTextLength(kLineEndCrLf, true), 0);
    EXPECT_EQ(view.CopySelectedText(kLineEndCrLf, buffer, 8), 0);
    view.SelectRange(0, 0, 0, 3);
    EXPECT_EQ(view.CopySelectedText(kLineEndCrLf, nullptr, 8), 0);
    EXPECT_EQ(view.CopySelectedText(kLineEndCrLf, buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'z');
    EXPECT_EQ(view.CopySelectedText(kLineEndCrLf, buffer, 1), 0);  // room for the terminator only
    EXPECT_EQ(buffer[0], '\0');
}

TEST(SelectedText, ColumnBlockGivesEveryRowItsLineEndTheLastIncluded) {
    auto editor = EditorWith("abcdef\r\nab\r\nabcdef\r\nzz");
    CPfxEditView& view = editor->View();
    // Columns 2 to 4 over rows 0..2; the middle row is shorter than the block.
    view.ColumnSelect(platform::Rect{ColumnX(2), 0, ColumnX(4), view.RowTop(2)});
    ASSERT_EQ(view.m_nSelMode, 2);
    EXPECT_EQ(Selected(view, kLineEndCrLf), "cd\r\n\r\ncd\r\n");
    EXPECT_EQ(Selected(view, kLineEndLf), "cd\n\ncd\n");
    EXPECT_EQ(view.SelectedTextLength(kLineEndCrLf, false), 10);
}

TEST(SelectedText, ABufferTooSmallNeverSplitsADoubleByteCharacter) {
    // "ab" then two Chinese characters: 6 bytes.
    auto editor = EditorWith("ab\xD6\xD0\xCE\xC4");
    CPfxEditView& view = editor->View();
    view.SelectRange(0, 0, 0, 6);
    struct Case {
        int size;
        std::string expected;
    };
    for (const Case& c : {Case{7, "ab\xD6\xD0\xCE\xC4"}, Case{6, "ab\xD6\xD0"},
                          Case{5, "ab\xD6\xD0"}, Case{4, "ab"}, Case{3, "ab"}}) {
        std::vector<char> buffer(static_cast<size_t>(c.size), 'x');
        const int copied = view.CopySelectedText(kLineEndCrLf, buffer.data(), c.size);
        EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(copied)), c.expected)
            << "size " << c.size;
        EXPECT_EQ(buffer[static_cast<size_t>(copied)], '\0') << "size " << c.size;
    }
}

TEST(SelectedText, ALineEndThatDoesNotFitEndsTheCopy) {
    auto editor = EditorWith("ab\r\ncd");
    CPfxEditView& view = editor->View();
    view.SelectRange(0, 0, 1, 2);
    char buffer[4];
    // Room for "ab" and one byte: half a CR LF is not text.
    EXPECT_EQ(view.CopySelectedText(kLineEndCrLf, buffer, 4), 2);
    EXPECT_STREQ(buffer, "ab");
}

}  // namespace
