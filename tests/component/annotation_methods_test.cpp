// The line-annotation methods by number: the list form they take, and what reaches the view.
#include "editor/component/annotation_list.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/headless/headless_window.h"
#include "tests/component/component_fixture.h"

namespace {

// Method numbers for the annotation calls, passed to Call next to the fixture's Method numbers.
enum AnnotationMethod {
    mSetLineMarks = 45,
    mSetLineBytesTexts = 46,
    mSetBytesMarginVisible = 47,
    mSetExecutionLine = 48
};

TEST(AnnotationList, PacksAndUnpacksEveryEntryAsOneLine) {
    // The round trip covers an error, a warning, an empty text of kind 0 and a text of non-ASCII
    // bytes, all of which must come back unchanged.
    const std::vector<AnnotationEntry> entries = {
        {0, 1, "error: invalid combination of opcode and operands"},
        {12, 2, "warning: byte data exceeds bounds"},
        {3, 0, ""},
        {7, 0, "\xD6\xD0\xCE\xC4 GBK"},
    };
    EXPECT_EQ(UnpackAnnotations(PackAnnotations(entries)), entries);
    // Tabs and line breaks inside a text would split it: they travel as spaces.
    const auto odd = UnpackAnnotations(PackAnnotations({{4, 1, "a\tb\nc\r\nd"}}));
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0].text, "a b c  d");
}

TEST(AnnotationList, SkipsEntriesWithoutALineAndAKind) {
    // Entries without a numeric line or kind are dropped, and so is the empty line. "7\t2" keeps
    // an empty text, and tabs after the third field stay in the text.
    const auto entries =
        UnpackAnnotations("5\t1\tok\nx\t1\tno line\n6\tno kind\n\n7\t2\n8\t0\ttail\t\there");
    const std::vector<AnnotationEntry> expected = {
        {5, 1, "ok"}, {7, 2, ""}, {8, 0, "tail\t\there"}};
    EXPECT_EQ(entries, expected);
}

struct AnnotationMethods : ComponentTest {
    // The unit's view, where the tests read what the methods delivered.
    CPfxEditView& View() { return host->View(unit); }
};

TEST_F(AnnotationMethods, MarksAndTextsReplaceWhatWasThere) {
    SetText("push ebp\nmov ebp, esp\nxor eax\nret 8");
    // Of the four entries, the negative line is dropped and the unknown kind 7 becomes an error,
    // so three marks remain, keyed by line; the empty text below then clears them all.
    Call(mSetLineMarks, {HostValue::Text(PackAnnotations({{2, 1, "invalid combination"},
                                                          {3, 2, "check ret"},
                                                          {-1, 1, "ignored"},
                                                          {1, 7, "unknown kind is an error"}}))});
    const auto& marks = View().Annotations().marks;
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks.at(2).kind, LineMarkNote::kError);
    EXPECT_EQ(marks.at(2).message, "invalid combination");
    EXPECT_EQ(marks.at(3).kind, LineMarkNote::kWarning);
    EXPECT_EQ(marks.at(1).kind, LineMarkNote::kError);
    Call(mSetLineMarks, {HostValue::Text("")});
    EXPECT_TRUE(View().Annotations().marks.empty());

    Call(mSetLineBytesTexts,
         {HostValue::Text(PackAnnotations({{0, 0, "0000  55"}, {1, 0, "0001  8B EC"}}))});
    Call(mSetLineBytesTexts, {HostValue::Text(PackAnnotations({{3, 0, "0005  C2 08 00"}}))});
    const std::map<int, std::string> texts = {{3, "0005  C2 08 00"}};
    EXPECT_EQ(View().Annotations().marginTexts, texts);
}

TEST_F(AnnotationMethods, MarginVisibilityMovesTheTextAndTheExecutionLineComesAndGoes) {
    SetText("push ebp\nmov ebp, esp\nret");
    // The text area's left edge moves right only while the bytes margin is shown; setting margin
    // texts alone leaves it in place.
    const int left = View().m_rcText.left;
    Call(mSetLineBytesTexts, {HostValue::Text(PackAnnotations({{0, 0, "0000  55"}}))});
    EXPECT_EQ(View().m_rcText.left, left);  // hidden by default
    Call(mSetBytesMarginVisible, {HostValue::Bool(true)});
    EXPECT_GT(View().m_rcText.left, left);
    Call(mSetBytesMarginVisible, {HostValue::Bool(false)});
    EXPECT_EQ(View().m_rcText.left, left);

    Call(mSetExecutionLine, {HostValue::Int(2)});
    EXPECT_EQ(View().Annotations().executionLine, 2);
    // -1 takes the execution line away.
    Call(mSetExecutionLine, {HostValue::Int(-1)});
    EXPECT_EQ(View().Annotations().executionLine, -1);
}

}  // namespace
