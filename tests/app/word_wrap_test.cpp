// Word wrap from the 查看 menu: the check mark follows the editor, and the choice survives the
// re-application of the language that new, open and save make.
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using app::EditorFlag;

struct WordWrap : AppWindow {
    QAction* Item() { return MenuAction({"&V.查看", "自动换行"}); }

    // The check mark as the user sees it when the menu opens.
    bool CheckShown() {
        emit window->ViewMenu()->aboutToShow();
        return Item()->isChecked();
    }
};

TEST_F(WordWrap, MenuItemTurnsWrapOnAndOffWithItsCheckMark) {
    SetText(std::string(400, 'x') + "\r\nnop");
    ASSERT_NE(Item(), nullptr);
    EXPECT_TRUE(Item()->isCheckable());
    EXPECT_TRUE(Editor().Flag(EditorFlag::WrapOff));
    EXPECT_FALSE(CheckShown());

    Item()->trigger();
    EXPECT_FALSE(Editor().Flag(EditorFlag::WrapOff));
    EXPECT_TRUE(CheckShown());
    EXPECT_FALSE(Editor().Flag(EditorFlag::CanPasteColumn)) << "column paste needs wrap off";
    EXPECT_EQ(Editor().GetText(), std::string(400, 'x') + "\r\nnop") << "wrapping changes no text";

    Item()->trigger();
    EXPECT_TRUE(Editor().Flag(EditorFlag::WrapOff));
    EXPECT_FALSE(CheckShown());
}

TEST_F(WordWrap, WrapStaysOnAfterSaveOpenAndNew) {
    const QString path = WriteFile("wrap.asm", std::string(300, 'y') + "\r\nret");
    Item()->trigger();
    ASSERT_FALSE(Editor().Flag(EditorFlag::WrapOff));

    ASSERT_TRUE(window->OpenPath(path));
    EXPECT_FALSE(Editor().Flag(EditorFlag::WrapOff)) << "after open";
    Editor().InsertTextAt(1, 0, "; ");
    dialogs.QueueSaveFile(path);
    ASSERT_TRUE(window->SaveDocument(false));
    EXPECT_FALSE(Editor().Flag(EditorFlag::WrapOff)) << "after save";
    window->NewDocument();
    Editor().SetText(std::string(300, 'z'));
    EXPECT_FALSE(Editor().Flag(EditorFlag::WrapOff)) << "after new";
    EXPECT_TRUE(CheckShown());
}

}  // namespace
}  // namespace apptest
