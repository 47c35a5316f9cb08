// The editor proxy's line annotations over the component: lines from 1 in the application,
// from 0 in the view.
#include "tests/app_logic/logic_fixture.h"

namespace logictest {
namespace {

TEST_F(Logic, LineMarksReachTheViewOnTheirLines) {
    // Four lines numbered 1 to 4 in the application; the third has an unclosed bracket, so it is
    // the line the error mark below belongs to.
    Editor().SetText("push ebp\nmov ebp, esp\nmov eax, [ebp+8\nret 4");
    using Kind = app::LineMark::Kind;
    Editor().SetLineMarks({{3, Kind::Error, "expression syntax error"},
                           {4, Kind::Warning, "ret 4 removes one argument\tof two"},
                           {0, Kind::Error, "no such line"}});
    // The view keys its marks by 0-based row, which is why the lookups below use at(2) and at(3).
    const auto& marks = host->View(unit).Annotations().marks;
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks.at(2).kind, LineMarkNote::kError);
    EXPECT_EQ(marks.at(2).message, "expression syntax error");
    EXPECT_EQ(marks.at(3).kind, LineMarkNote::kWarning);
    // The tab in the message arrives as a single space, so a tab cannot break the note's layout.
    EXPECT_EQ(marks.at(3).message, "ret 4 removes one argument of two");
    // An empty list clears every mark that was set before.
    Editor().SetLineMarks({});
    EXPECT_TRUE(host->View(unit).Annotations().marks.empty());
}

TEST_F(Logic, BytesTextsAndTheMarginFollowTheProxy) {
    Editor().SetText("push ebp\nmov ebp, esp\n\nret");
    CPfxEditView& view = host->View(unit);
    const int left = view.m_rcText.left;
    Editor().SetLineBytesTexts({{1, "0000  55"}, {2, "0001  8B EC"}, {4, "0003  C3"}});
    const std::map<int, std::string> texts = {{0, "0000  55"}, {1, "0001  8B EC"}, {3, "0003  C3"}};
    EXPECT_EQ(view.Annotations().marginTexts, texts);
    Editor().SetBytesMarginVisible(true);
    // Showing the margin shifts the text's left edge right by exactly the margin's width, and
    // hiding it gives that width back.
    EXPECT_EQ(view.m_rcText.left, left + view.BytesMarginWidth());
    Editor().SetBytesMarginVisible(false);
    EXPECT_EQ(view.m_rcText.left, left);
}

TEST_F(Logic, TheExecutionLineIsSetFromOneAndRemovedWithZero) {
    std::string text;
    for (int i = 0; i < 80; ++i) text += "nop\n";
    Editor().SetText(text);
    CPfxEditView& view = host->View(unit);
    Editor().SetExecutionLine(70);
    EXPECT_EQ(view.Annotations().executionLine, 69);
    EXPECT_LE(view.m_nTopRow, 69);
    EXPECT_GT(view.m_nTopRow + view.m_nVisibleRows, 69);
    // Scrolling to the line does not move the caret the logic reads.
    EXPECT_EQ(Caret().line, 0);
    // Zero removes the execution line, which the view holds as -1.
    Editor().SetExecutionLine(0);
    EXPECT_EQ(view.Annotations().executionLine, -1);
}

}  // namespace
}  // namespace logictest
