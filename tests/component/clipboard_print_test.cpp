// Clipboard, selected text, mouse, focus and context-menu events, printing and the preview.
#include "platform/headless/headless_clipboard.h"
#include "platform/headless/headless_printer.h"
#include "tests/component/component_fixture.h"

namespace {

using H = HostValue;

TEST_F(ComponentTest, CopyCutPasteAndSelectedText) {
    SetText("mov eax\nret");
    EXPECT_EQ(Call(mGetSelectedText).AsText(), "");
    EXPECT_TRUE(Call(mCut, {H::Bool(false)}).IsNone()) << "nothing without a selection";
    Call(mSelectRange, {H::Int(0), H::Int(4), H::Int(1), H::Int(3)});
    EXPECT_EQ(Call(mGetSelectedText).AsText(), "eax\r\nret") << "CR LF whatever the document uses";
    EXPECT_EQ(Call(mCopy, {H::Bool(false)}).AsInt(), 1);
    EXPECT_EQ(host->Clipboard().Bytes(), "eax\r\nret");
    Call(mSelectRange, {H::Int(0), H::Int(0), H::Int(0), H::Int(3)});
    EXPECT_EQ(Call(mCopy, {H::Bool(true)}).AsInt(), 1);
    EXPECT_EQ(host->Clipboard().Bytes(), "eax\r\nretmov") << "appended";
    EXPECT_EQ(Call(mCut, {H::Bool(false)}).AsInt(), 1);
    EXPECT_EQ(Text(), " eax\nret");
    EXPECT_EQ(host->Clipboard().Bytes(), "mov");
    // Paste at a position; both -1: at the caret; modes outside 1-2 are the normal paste.
    EXPECT_EQ(Call(mPaste, {H::Int(1), H::Int(3), H::Int(0)}).AsInt(), 1);
    EXPECT_EQ(Text(), " eax\nretmov");
    Call(mGoToPosition, {H::Int(0), H::Int(0)});
    EXPECT_EQ(Call(mPaste, {H::Int(-1), H::Int(-1), H::Int(7)}).AsInt(), 1);
    EXPECT_EQ(Text(), "mov eax\nretmov");
    host->Clipboard().Empty();
    EXPECT_EQ(Call(mPaste, {H::Int(-1), H::Int(-1), H::Int(0)}).AsInt(), 0);
    EXPECT_EQ(Text(), "mov eax\nretmov");
}

// Characters the code page lacks arrive as its default character; the host hears how many.
TEST_F(ComponentTest, PasteAndDropThatLostCharactersRaiseCharactersLost) {
    auto lostCounts = [&] {
        std::vector<int> counts;
        for (const auto& e : host->Events()) {
            if (e.number != 9) continue;
            EXPECT_EQ(e.unit, unit);
            EXPECT_EQ(e.args.size(), 1u);
            if (!e.args.empty()) counts.push_back(e.args[0].AsInt());
        }
        return counts;
    };
    SetText("abc");
    host->Clipboard().SetTextAsOtherProgram("x");
    host->ClearEvents();
    EXPECT_EQ(Call(mPaste, {H::Int(-1), H::Int(-1), H::Int(0)}).AsInt(), 1);
    EXPECT_TRUE(lostCounts().empty()) << "nothing lost, nothing raised";
    host->Clipboard().SetTextAsOtherProgram("a?b?", 2);
    EXPECT_EQ(Call(mPaste, {H::Int(0), H::Int(0), H::Int(0)}).AsInt(), 1);
    EXPECT_EQ(lostCounts(), std::vector<int>{2});
    EXPECT_EQ(Text(), "a?b?xabc");

    host->ClearEvents();
    CPfxEditView& view = host->View(unit);
    const platform::Rect text = view.m_rcText;
    const platform::Point point{text.left + 2, text.top + 2};
    platform::HeadlessDropData data("?z", false);
    data.SetReplacedCharacters(1);
    view.OnDragEnter(data, 0, point);
    EXPECT_TRUE(view.OnDrop(data, platform::kDropCopy, point));
    EXPECT_EQ(Text(), "?za?b?xabc");
    EXPECT_EQ(lostCounts(), std::vector<int>{1});
    EXPECT_EQ(host->Notices(unit).back(), (std::pair<int, int>{kNoticeCharactersReplaced, 1}));
}

TEST_F(ComponentTest, PastePropertiesFollowTheClipboardAndWrapping) {
    SetText("abc");
    EXPECT_FALSE(Prop(kCanPaste));
    host->Clipboard().SetTextAsOtherProgram("x");
    EXPECT_TRUE(Prop(kCanPaste));
    EXPECT_TRUE(Prop(kCanPasteColumn));
    host->View(unit).SetWrapMode(2, 2);
    EXPECT_TRUE(Prop(kCanPaste));
    EXPECT_FALSE(Prop(kCanPasteColumn)) << "never while wrapping";
    EXPECT_EQ(Call(mPaste, {H::Int(0), H::Int(0), H::Int(1)}).AsInt(), 0) << "block paste refused";
    host->WriteProperty(unit, kReadOnly, H::Bool(true));
    EXPECT_FALSE(Prop(kCanPaste));
}

TEST_F(ComponentTest, ColumnSelectionPropertyArmsTheNextDrag) {
    SetText("abcd\r\nefgh\r\nijkl");
    EXPECT_FALSE(Prop(kColumnSelection));
    host->WriteProperty(unit, kColumnSelection, H::Bool(true));
    // Headless metrics: 8 px per byte, 16 px rows; drag from column 1 of row 0 to column 3 of
    // row 2, inside the text area.
    const platform::Rect text = host->View(unit).m_rcText;
    host->LeftDown(unit, text.left + 8 + 2, text.top + 2);
    host->MouseMove(unit, text.left + 24 + 2, text.top + 32 + 2);
    host->LeftUp(unit, text.left + 24 + 2, text.top + 32 + 2);
    EXPECT_TRUE(Prop(kColumnSelection));
    EXPECT_EQ(Call(mGetSelectedText).AsText(), "bc\r\nfg\r\njk\r\n") << "a block: every row ends";
    // False does nothing: the column selection stays.
    host->WriteProperty(unit, kColumnSelection, H::Bool(false));
    EXPECT_TRUE(Prop(kColumnSelection));
}

TEST_F(ComponentTest, FocusAndContextMenuEvents) {
    host->ClearEvents();
    host->FocusIn(unit);
    host->FocusOut(unit);
    host->RightDown(unit, 50, 20);
    std::vector<int> numbers;
    for (const auto& e : host->Events()) {
        if (e.number != 8) numbers.push_back(e.number);
    }
    EXPECT_EQ(numbers, (std::vector<int>{5, 6})) << "no context menu before the release";
    host->RightUp(unit, 50, 20);
    ASSERT_FALSE(host->Events().empty());
    EXPECT_EQ(host->Events().back().number, 7);
    EXPECT_EQ(host->Events().back().unit, unit);
}

// The Menu key raises ContextMenuRequested like the right button; GetContextMenuPosition tells
// the host where to open the menu: just below the caret, or at the mouse.
TEST_F(ComponentTest, MenuKeyRaisesTheContextMenuEventAndThePositionIsBelowTheCaret) {
    SetText("mov eax, 1\r\nret");
    int32_t x = -1;
    int32_t y = -1;
    auto position = [&] {
        return Call(mGetContextMenuPosition, {H::IntRef(&x), H::IntRef(&y)}).AsBool();
    };
    EXPECT_FALSE(position()) << "no request yet";
    EXPECT_EQ(x, -1);
    Call(mGoToPosition, {H::Int(0), H::Int(4)});
    host->ClearEvents();
    host->PressKey(unit, 0x5D);  // the Menu key
    ASSERT_FALSE(host->Events().empty());
    EXPECT_EQ(host->Events().back().number, 7);
    ASSERT_TRUE(position());
    // Headless metrics: 8 px a byte, 16 px a row; the unit's window is at the screen's origin.
    const platform::Rect text = host->View(unit).m_rcText;
    EXPECT_EQ(x, text.left + 4 * 8);
    EXPECT_EQ(y, text.top + 16);
    host->RightDown(unit, 50, 20);
    host->RightUp(unit, 50, 20);
    ASSERT_TRUE(position());
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 20);
}

TEST_F(ComponentTest, PrintAndPreviewWithThePrintButton) {
    platform::HeadlessPrintService printing;
    SetText("mov eax, 1\r\nret");
    EXPECT_EQ(Call(mPrint).AsInt(), 1);
    ASSERT_EQ(printing.jobs.size(), 1u);
    EXPECT_FALSE(printing.jobs[0].info.preview);
    EXPECT_EQ(printing.dialogsShown, 1);

    EXPECT_EQ(Call(mPrintPreview).AsInt(), 1);
    ASSERT_EQ(printing.jobs.size(), 2u);
    EXPECT_TRUE(printing.jobs[1].info.preview);
    EXPECT_FALSE(host->Unit(unit)->m_bInPreview);

    // The preview's print button closes the preview; the print follows once, afterwards.
    printing.pressPrintInPreview = true;
    EXPECT_EQ(Call(mPrintPreview).AsInt(), 1);
    ASSERT_EQ(printing.jobs.size(), 4u);
    EXPECT_TRUE(printing.jobs[2].info.preview);
    EXPECT_FALSE(printing.jobs[3].info.preview);
    EXPECT_EQ(printing.dialogsShown, 2);
    EXPECT_FALSE(host->Unit(unit)->m_bPrintRequested);

    // Without a visible top-level window neither prints.
    printing.topLevelVisible = false;
    EXPECT_EQ(Call(mPrint).AsInt(), 0);
    EXPECT_EQ(Call(mPrintPreview).AsInt(), 0);
    EXPECT_EQ(printing.jobs.size(), 4u);
}

}  // namespace
