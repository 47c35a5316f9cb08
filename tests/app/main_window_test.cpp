// The main window as the user meets it: menus, tool bar, status bar, caption, and the file,
// edit and view commands, with scripted answers to every question.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using app::EditorFlag;
using app::MessageAnswer;

// path is the chain of captions from the menu bar down, with the & mnemonics as they appear; keys
// is the shortcut in QKeySequence text form, and it is empty when the item has no shortcut.
struct MenuItem {
    QStringList path;
    const char* keys;
};

TEST_F(AppWindow, EveryMenuItemHasItsCaptionAndHotKey) {
    const MenuItem items[] = {
        {{"&F.文件", "&N.新建"}, "Ctrl+N"},
        {{"&F.文件", "&O.打开"}, "Ctrl+O"},
        {{"&F.文件", "&S.保存"}, "Ctrl+S"},
        {{"&F.文件", "&A.另存为"}, ""},
        {{"&F.文件", "&V.打印预览"}, ""},
        {{"&F.文件", "&P.打印"}, "Ctrl+P"},
        {{"&F.文件", "&R.最近打开的文件"}, ""},
        {{"&F.文件", "&E.退出"}, ""},
        {{"&E.编辑", "&U.撤消"}, "Ctrl+Z"},
        {{"&E.编辑", "&R.重做"}, "Ctrl+Y"},
        {{"&E.编辑", "&T.剪切"}, "Ctrl+X"},
        {{"&E.编辑", "&C.复制"}, "Ctrl+C"},
        {{"&E.编辑", "&P.粘贴"}, "Ctrl+V"},
        {{"&E.编辑", "&D.删除", "&D.删除所选内容"}, ""},
        {{"&E.编辑", "&D.删除", "&L.删除一行"}, ""},
        {{"&E.编辑", "&A.全选"}, "Ctrl+A"},
        {{"&E.编辑", "&F.格式", "&T.删除行尾空格"}, ""},
        {{"&E.编辑", "&F.格式", "&A.制表符转为空格"}, ""},
        {{"&E.编辑", "&F.格式", "&S.空格转为制表符"}, ""},
        {{"&E.编辑", "&N.大小写转换", "&U.大写字母"}, "Ctrl+U"},
        {{"&E.编辑", "&N.大小写转换", "&L.小写字母"}, "Ctrl+L"},
        {{"&E.编辑", "&N.大小写转换", "&I.大小写互换"}, "Ctrl+K"},
        {{"&E.编辑", "&N.大小写转换", "&C.词首字母大写"}, ""},
        {{"&V.查看", "字体"}, ""},
        {{"&V.查看", "显示空格和制表符号"}, ""},
        {{"&V.查看", "显示换行符"}, ""},
        {{"&V.查看", "显示行号条"}, ""},
        {{"&V.查看", "显示标尺栏"}, ""},
        {{"&V.查看", "只读模式"}, ""},
        {{"&V.查看", "自动换行"}, "Alt+Z"},
        {{"&V.查看", "显示机器码"}, "Alt+M"},
        {{"&S.搜索", "查找"}, "Ctrl+F"},
        {{"&S.搜索", "查找下一个"}, "F3"},
        {{"&S.搜索", "查找上一个"}, "Shift+F3"},
        {{"&S.搜索", "替换"}, "Ctrl+H"},
        {{"&S.搜索", "定位"}, "Ctrl+G"},
        {{"&S.搜索", "下一个配对标识符"}, ""},
        {{"&S.搜索", "切换书签"}, "Ctrl+F2"},
        {{"&S.搜索", "下一个书签"}, "F2"},
        {{"&S.搜索", "上一个书签"}, "Shift+F2"},
        {{"&S.搜索", "清除全部书签"}, ""},
        {{"&C.编译", "&T.编译为置入代码"}, "F7"},
        {{"&C.编译", "&B.编译为字节集文件"}, "Ctrl+F7"},
        {{"&H.帮助", "&A.关于"}, ""},
    };
    for (const MenuItem& item : items) {
        SCOPED_TRACE(item.path.join(" > ").toStdString());
        QAction* action = MenuAction(item.path);
        ASSERT_NE(action, nullptr);
        // An empty keys string gives an empty QKeySequence, so this also proves that items listed
        // without a hot key have none.
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(item.keys)));
    }
    // The loop above looks items up by their path, which says nothing of the order of the menu bar
    // itself, so that order is checked here.
    QStringList top;
    for (QAction* action : window->menuBar()->actions()) top << action->text();
    EXPECT_EQ(top, QStringList({"&F.文件", "&E.编辑", "&V.查看", "&S.搜索", "&C.编译", "&H.帮助"}));
}

TEST_F(AppWindow, ToolBarHasTwentyFourEntriesWithTipsAndPictures) {
    // nullptr marks a separator slot; the array is sized by kToolBarEntries, so a list longer than
    // the constant will not compile. Counting from zero, cut is 7, paste 8, copy 9 and delete 10.
    const char* const tips[app::MainWindow::kToolBarEntries] = {
        "新建", "打开", "保存", nullptr, "打印预览", "打印", nullptr, "剪切",
        "粘贴", "复制", "删除", nullptr, "撤消", "重做", nullptr, "查找",
        "替换", "到指定行", nullptr, "编译成置入代码", "编译成二进制文件", "试运行", nullptr,
        "帮助"};
    ASSERT_EQ(window->ToolBar()->actions().size(), app::MainWindow::kToolBarEntries);
    for (int index = 0; index < app::MainWindow::kToolBarEntries; ++index) {
        SCOPED_TRACE(index);
        QAction* entry = window->ToolBarEntry(index);
        // ToolBarEntry must return the very action at that index, which ties the indices used in
        // other tests to the bar's real order.
        ASSERT_EQ(entry, window->ToolBar()->actions().at(index));
        if (tips[index] == nullptr) {
            EXPECT_TRUE(entry->isSeparator());
            continue;
        }
        EXPECT_EQ(entry->toolTip(), QString::fromUtf8(tips[index]));
        // Asking a null icon for a pixmap gives a null pixmap, so this proves that every entry
        // other than a separator has a picture.
        EXPECT_FALSE(entry->icon().pixmap(16, 16).isNull());
    }
}

TEST_F(AppWindow, StatusBarFollowsTheCaretAndToolBarFollowsTheEditState) {
    // The text is 10 + 2 + 3 = 15 characters, which is what the file-length panel must show.
    SetText("mov eax, 1\r\nret");
    Editor().GoToPosition(1, 2);
    // Lets pending events run so that the status bar and tool bar catch up with the caret move
    // before they are read.
    QApplication::processEvents();
    EXPECT_EQ(window->StatusPanel(0)->text(), QString());
    // The line and column panels show the values passed to GoToPosition, 1 and 2, unchanged.
    EXPECT_EQ(window->StatusPanel(1)->text(), QStringLiteral("行:1"));
    EXPECT_EQ(window->StatusPanel(2)->text(), QStringLiteral("列:2"));
    EXPECT_EQ(window->StatusPanel(3)->text(), QStringLiteral("文件长度:15"));
    EXPECT_EQ(window->StatusPanel(4)->text(), QStringLiteral("插入"));
    // With nothing selected, cut and copy are disabled while delete stays enabled.
    EXPECT_FALSE(window->ToolBarEntry(7)->isEnabled());  // cut: nothing selected
    EXPECT_FALSE(window->ToolBarEntry(9)->isEnabled());  // copy
    EXPECT_TRUE(window->ToolBarEntry(10)->isEnabled());  // delete is never disabled

    Editor().SelectRange(0, 0, 0, 3);
    QApplication::processEvents();
    EXPECT_TRUE(window->ToolBarEntry(7)->isEnabled());
    EXPECT_TRUE(window->ToolBarEntry(9)->isEnabled());

    Editor().SetFlag(EditorFlag::OverwriteMode, true);
    // The caret is moved and events are run after the switch, and then the last panel must read
    // overwrite instead of insert.
    Editor().GoToPosition(0, 1);
    QApplication::processEvents();
    EXPECT_EQ(window->StatusPanel(4)->text(), QStringLiteral("覆盖"));
}

TEST_F(AppWindow, CaptionNamesTheCurrentFile) {
    EXPECT_EQ(Caption(), QStringLiteral("Pellicor V1.0"));
    const QString path = WriteFile("a.asm", "nop\r\n");
    ASSERT_TRUE(window->OpenPath(path));
    // The caption carries the path in native separator form.
    EXPECT_EQ(Caption(),
              QStringLiteral("Pellicor V1.0 - [%1]").arg(QDir::toNativeSeparators(path)));
    // A new document drops both the bracketed path and the current path.
    window->NewDocument();
    EXPECT_EQ(Caption(), QStringLiteral("Pellicor V1.0"));
    EXPECT_TRUE(window->CurrentPath().isEmpty());
}

// answers are queued replies to questions, in order; saveDialogCancelled queues a cancelled save
// dialog to follow the Yes; closes is what close() must return.
struct CloseCase {
    const char* name;
    std::vector<MessageAnswer> answers;
    bool saveDialogCancelled;
    bool closes;
};

TEST_F(AppWindow, ClosingAModifiedDocumentAsksAndCancelKeepsTheWindow) {
    const CloseCase cases[] = {
        {"cancel", {MessageAnswer::Cancel}, false, false},
        {"yes, then the save dialog is cancelled", {MessageAnswer::Yes}, true, false},
        {"no", {MessageAnswer::No}, false, true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that closes destroys the window at its end, so the next case first builds a fresh
        // one through the fixture's SetUp.
        if (!window) SetUp();
        dialogs.ClearRecords();
        SetText("nop");
        for (MessageAnswer answer : c.answers) dialogs.QueueAnswer(answer);
        if (c.saveDialogCancelled) dialogs.QueueSaveFile(std::nullopt);
        // close() returns whether the close went through, so Cancel, and Yes followed by a
        // cancelled save dialog, both keep the window.
        EXPECT_EQ(window->close(), c.closes);
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("当前文档已经修改，是否保存？"));
        EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("询问"));
        EXPECT_EQ(dialogs.Messages()[0].buttons, app::MessageButtons::YesNoCancel);
        // Only the Yes path reaches a save dialog, because the document has never been named.
        EXPECT_EQ(dialogs.SaveRequests().size(), c.saveDialogCancelled ? 1u : 0u);
        EXPECT_EQ(window->isVisible(), !c.closes);
        if (c.closes) {
            // Drops the closed window so that the next iteration recreates it.
            window.reset();
        } else {
            EXPECT_TRUE(Editor().Flag(EditorFlag::Modified));
            EXPECT_EQ(Editor().GetText(), "nop");
        }
    }
}

TEST_F(AppWindow, AnUnmodifiedDocumentClosesWithoutAQuestion) {
    // The fixture's document starts unmodified, so closing needs no answer.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(AppWindow, SaveAsksForANameOnlyForANewDocument) {
    SetText("nop\r\n");
    const QString path = folder.filePath("new.asm");
    dialogs.QueueSaveFile(path);
    // The document has no name yet, so this plain save has to open the save dialog; once it
    // succeeds the path is set and Modified clears.
    ASSERT_TRUE(window->SaveDocument(false));
    ASSERT_EQ(dialogs.SaveRequests().size(), 1u);
    EXPECT_EQ(dialogs.SaveRequests()[0].title, QStringLiteral("请输入要保存的文件名:"));
    EXPECT_EQ(ReadFile(path), "nop\r\n");
    EXPECT_EQ(window->CurrentPath(), path);
    EXPECT_FALSE(Editor().Flag(EditorFlag::Modified));

    // Now the document has a name: plain save writes without asking.
    Editor().InsertTextAt(0, 0, "int3\r\n");
    ASSERT_TRUE(window->SaveDocument(false));
    // The count is still one: this save asked for nothing.
    EXPECT_EQ(dialogs.SaveRequests().size(), 1u);
    // InsertTextAt(0, 0, ...) places the new text before the existing text.
    EXPECT_EQ(ReadFile(path), "int3\r\nnop\r\n");

    // An opened file too.
    const QString other = WriteFile("other.asm", "ret\n");
    ASSERT_TRUE(window->OpenPath(other));
    Editor().InsertTextAt(0, 0, "nop\n");
    ASSERT_TRUE(window->SaveDocument(false));
    EXPECT_EQ(dialogs.SaveRequests().size(), 1u);
    // The file's bare \n line breaks are written back as they were loaded.
    EXPECT_EQ(ReadFile(other), "nop\nret\n");
}

TEST_F(AppWindow, CancelledSaveAsChangesNothing) {
    const QString path = WriteFile("keep.asm", "ret\r\n");
    ASSERT_TRUE(window->OpenPath(path));
    Editor().InsertTextAt(0, 0, "nop\r\n");
    // nullopt is a cancelled dialog; SaveDocument returns false, and the file, the path and
    // Modified all stay as they were.
    dialogs.QueueSaveFile(std::nullopt);
    EXPECT_FALSE(window->SaveDocument(true));
    EXPECT_EQ(ReadFile(path), "ret\r\n");
    EXPECT_EQ(window->CurrentPath(), path);
    EXPECT_TRUE(Editor().Flag(EditorFlag::Modified));
}

TEST_F(AppWindow, FailedSaveIsReportedAndStopsTheCaller) {
    SetText("nop");
    // A folder that does not exist cannot take the file.
    dialogs.QueueAnswer(MessageAnswer::Yes);  // save the changes?
    // The queued Yes answers the save-changes question that NewDocument asks first; the save
    // dialog then gets a path whose folders do not exist.
    dialogs.QueueSaveFile(folder.filePath("missing/dir/x.asm"));
    window->NewDocument();
    EXPECT_EQ(Editor().GetText(), "nop") << "new must not go on after a failed save";
    // Two messages: the save-changes question first, then the error report.
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[1].title, QStringLiteral("出错"));
    EXPECT_EQ(dialogs.Messages()[1].icon, app::MessageIcon::Error);
    EXPECT_TRUE(window->CurrentPath().isEmpty());
    EXPECT_EQ(Caption(), QStringLiteral("Pellicor V1.0"));
}

TEST_F(AppWindow, OpenUsesTheSourceFilterAndLoadsTheChosenFile) {
    const QString path = WriteFile("prog.asm", "push ebp\r\nmov ebp, esp\r\n");
    dialogs.QueueOpenFile(path);
    window->OpenDocument();
    ASSERT_EQ(dialogs.OpenRequests().size(), 1u);
    EXPECT_EQ(dialogs.OpenRequests()[0].title, QStringLiteral("请选择要打开的ASM源码文件:"));
    EXPECT_TRUE(dialogs.OpenRequests()[0].filter.contains(QStringLiteral("*.asm")));
    EXPECT_TRUE(dialogs.OpenRequests()[0].filter.contains(QStringLiteral("*.inc")));
    EXPECT_EQ(Editor().GetText(), "push ebp\r\nmov ebp, esp\r\n");
    EXPECT_EQ(window->CurrentPath(), path);
}

struct OpenFailure {
    const char* name;
    // Built from the fixture at run time, because the test folder is only known inside each test.
    std::function<QString(AppWindow&)> path;
    const char* reason;
};

TEST_F(AppWindow, FailedOpenKeepsTheDocumentCaptionAndPathAndSaysWhy) {
    const QString good = WriteFile("good.asm", "nop\r\n");
    ASSERT_TRUE(window->OpenPath(good));
    Editor().InsertTextAt(0, 0, "int3\r\n");
    const QString caption = Caption();
    const OpenFailure failures[] = {
        {"missing", [](AppWindow& t) { return t.folder.filePath("missing.asm"); }, "不存在"},
        {"folder", [](AppWindow& t) { return t.folder.path(); }, "文件夹"},
    };
    for (const OpenFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        dialogs.ClearRecords();
        // Each failed open leaves the caption, the path, the edited text and Modified exactly as
        // they were before the attempt.
        EXPECT_FALSE(window->OpenPath(failure.path(*this)));
        EXPECT_EQ(Caption(), caption);
        EXPECT_EQ(window->CurrentPath(), good);
        EXPECT_EQ(Editor().GetText(), "int3\r\nnop\r\n");
        EXPECT_TRUE(Editor().Flag(EditorFlag::Modified));
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].icon, app::MessageIcon::Error);
        EXPECT_TRUE(dialogs.Messages()[0].text.contains(QString::fromUtf8(failure.reason)))
            << dialogs.Messages()[0].text.toStdString();
    }
    // A later plain save still goes to the file the text came from.
    ASSERT_TRUE(window->SaveDocument(false));
    // The plain save above opened no dialog and wrote to the file that was still current, good.
    EXPECT_EQ(ReadFile(good), "int3\r\nnop\r\n");
}

TEST_F(AppWindow, GoToLineIsZeroBasedAndClamped) {
    SetText("a\r\nb\r\nc\r\nd");
    struct Case {
        std::optional<int> input;
        int line;
    };
    // Lines are zero-based; 1000 is clamped to 3, the last line of a four-line text; nullopt, a
    // cancelled prompt, leaves the caret where the previous case put it, which is 3.
    const Case cases[] = {{0, 0}, {2, 2}, {1000, 3}, {std::nullopt, 3}};
    for (const Case& c : cases) {
        dialogs.QueueInteger(c.input);
        window->GoToLine();
        // -1 in the failure message marks the cancelled case.
        EXPECT_EQ(Caret().line, c.line) << (c.input ? *c.input : -1);
    }
    ASSERT_EQ(dialogs.IntegerRequests().size(), 4u);
    EXPECT_EQ(dialogs.IntegerRequests()[0].prompt, QStringLiteral("请输入欲跳转到的行号:"));
    EXPECT_EQ(dialogs.IntegerRequests()[0].title, QStringLiteral("到指定行"));
}

// caretLine is where the caret is placed before the delete; after is the full expected text.
struct DeleteLineCase {
    const char* name;
    std::string text;
    int caretLine;
    std::string after;
};

TEST_F(AppWindow, DeleteLineRemovesTheCaretLine) {
    const DeleteLineCase cases[] = {
        {"empty document", "", 0, ""},
        {"first of three", "a\r\nb\r\nc", 0, "b\r\nc"},
        {"middle", "a\r\nb\r\nc", 1, "a\r\nc"},
        {"last line takes the break before it", "a\r\nb\r\nc", 2, "a\r\nb"},
        {"empty last line", "a\r\nb\r\n", 2, "a\r\nb"},
        {"only line", "mov eax, 1", 0, ""},
    };
    for (const DeleteLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.text);
        // Modified is cleared first so that the check below sees only this delete; the empty
        // document stays unmodified because nothing changes.
        Editor().SetFlag(EditorFlag::Modified, false);
        Editor().GoToPosition(c.caretLine, 0);
        window->DeleteCurrentLine();
        EXPECT_EQ(Editor().GetText(), c.after);
        EXPECT_EQ(Editor().Flag(EditorFlag::Modified), c.text != c.after);
    }
}

TEST_F(AppWindow, SelectAllAndDeleteSelection) {
    SetText("mov eax, 1\r\nret");
    window->SelectAll();
    EXPECT_EQ(Editor().GetSelectedText(), "mov eax, 1\r\nret");
    Editor().SelectRange(0, 4, 0, 8);
    window->DeleteSelection();
    EXPECT_EQ(Editor().GetText(), "mov  1\r\nret");
}

TEST_F(AppWindow, ViewMenuChecksFollowPropertiesChangedByCode) {
    QMenu* view = window->ViewMenu();
    const QStringList captions = {"显示空格和制表符号", "显示换行符", "显示行号条", "显示标尺栏",
                                  "只读模式"};
    // Paired with captions by position.
    const EditorFlag flags[] = {EditorFlag::ShowWhitespace, EditorFlag::ShowLineBreaks,
                                EditorFlag::ShowLineNumbers, EditorFlag::ShowRuler,
                                EditorFlag::ReadOnly};
    auto checks = [&] {
        // The check marks are refreshed when the menu is about to show, so each read emits that
        // signal first and then collects the marks in caption order.
        emit view->aboutToShow();
        std::vector<bool> result;
        for (const QString& caption : captions) {
            for (QAction* action : view->actions())
                if (action->text() == caption) result.push_back(action->isChecked());
        }
        return result;
    };
    // Defaults: all four display options on and read-only off.
    EXPECT_EQ(checks(), std::vector<bool>({true, true, true, true, false}));
    // Every flag is flipped from code, not through the menu, so the menu can only learn of the
    // change from the properties.
    for (size_t i = 0; i < std::size(flags); ++i)
        Editor().SetFlag(flags[i], !Editor().Flag(flags[i]));
    EXPECT_EQ(checks(), std::vector<bool>({false, false, false, false, true}));
    // The menu's own toggle reads the property, not the check mark.
    window->ToggleRuler();
    EXPECT_TRUE(Editor().Flag(EditorFlag::ShowRuler));
    // Only the ruler's mark changes: it was off and is now on.
    EXPECT_EQ(checks(), std::vector<bool>({false, false, false, true, true}));
}

TEST_F(AppWindow, SavingShowsTheMarksAgain) {
    // Hides the line numbers through the window's own toggle before the save.
    window->ToggleLineNumbers();
    ASSERT_FALSE(Editor().Flag(EditorFlag::ShowLineNumbers));
    SetText("nop");
    dialogs.QueueSaveFile(folder.filePath("marks.asm"));
    ASSERT_TRUE(window->SaveDocument(false));
    // The save has turned the line numbers back on.
    EXPECT_TRUE(Editor().Flag(EditorFlag::ShowLineNumbers));
}

TEST_F(AppWindow, EditMenuIsGrayedFromTheEditorStateWhileOpenOnly) {
    QMenu* edit = window->EditMenu();
    auto enabled = [&] {
        std::vector<bool> result;
        for (QAction* action : edit->actions()) {
            // Separators, submenus and select-all are skipped, which leaves five entries in menu
            // order.
            if (action->isSeparator() || action->menu() != nullptr) continue;
            if (action->text() == QStringLiteral("&A.全选")) continue;
            result.push_back(action->isEnabled());
        }
        return result;  // undo, redo, cut, copy, paste
    };
    SetText("abc");
    Editor().SetFlag(EditorFlag::Modified, false);
    emit edit->aboutToShow();
    // Paste depends on what the clipboard holds, so its expected state is read from the editor
    // instead of being fixed.
    const bool canPaste = Editor().Flag(EditorFlag::CanPaste);
    // An unmodified text with no selection: undo, redo, cut and copy are all off.
    EXPECT_EQ(enabled(), std::vector<bool>({false, false, false, false, canPaste}));
    Editor().InsertTextAt(0, 0, "x");
    Editor().SelectRange(0, 0, 0, 2);
    emit edit->aboutToShow();
    // The insert makes undo available and the selection enables cut and copy, while redo stays
    // off.
    EXPECT_EQ(enabled(), std::vector<bool>({true, false, true, true, canPaste}));
    // Hiding the menu enables all five entries again.
    emit edit->aboutToHide();
    // Closed again: the hot keys reach the editor, which decides for itself.
    EXPECT_EQ(enabled(), std::vector<bool>({true, true, true, true, true}));
}

TEST_F(AppWindow, FontDialogIsSeededFromTheEditorAndWritesBack) {
    const platform::LogFont before = Editor().Font();
    dialogs.QueueFont(std::nullopt);
    window->ChooseFont();
    ASSERT_EQ(dialogs.FontSeeds().size(), 1u);
    // The font dialog is seeded with the editor's pixel size, which is -lfHeight.
    EXPECT_EQ(dialogs.FontSeeds()[0].pixelSize(), -before.lfHeight);
    EXPECT_EQ(Editor().Font(), before) << "cancel changes nothing";

    // Starts from the seed so that only the size differs.
    QFont bigger = dialogs.FontSeeds()[0];
    bigger.setPixelSize(20);
    dialogs.QueueFont(bigger);
    window->ChooseFont();
    // A pixel size of 20 comes back as lfHeight -20.
    EXPECT_EQ(Editor().Font().lfHeight, -20);
}

TEST_F(AppWindow, BookmarksToggleAndJump) {
    SetText("a\r\nb\r\nc\r\nd");
    Editor().GoToPosition(1, 0);
    window->ToggleBookmark();
    Editor().GoToPosition(3, 0);
    window->ToggleBookmark();
    Editor().GoToPosition(0, 0);
    window->NextBookmark();
    EXPECT_EQ(Caret().line, 1);
    window->NextBookmark();
    EXPECT_EQ(Caret().line, 3);
    window->NextBookmark();  // no wrap: stays
    EXPECT_EQ(Caret().line, 3);
    window->PreviousBookmark();
    EXPECT_EQ(Caret().line, 1);
    window->ClearBookmarks();
    window->NextBookmark();
    EXPECT_EQ(Caret().line, 1);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The Menu key and Shift+F10 pop the Edit menu up below the caret, not at the mouse.
TEST_F(AppWindow, KeyboardContextMenuOpensTheEditMenuAtTheCaret) {
    SetText("mov eax, 1\r\nmov ebx, 2\r\nmov ecx, 3");
    // Places the caret on the third line, at column 4.
    Editor().GoToPosition(2, 4);
    // Key events go to the focus widget, where the editor receives its keys.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Menu", Qt::Key_Menu, Qt::NoModifier},
                {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        QPoint shownAt(-1, -1);
        QMenu* shown = nullptr;
        // The test relies on the menu running its own event loop inside sendEvent; this timer
        // fires within that loop, records the active popup and its position, and closes it so that
        // sendEvent can return.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (popup == nullptr) return;
            shown = popup;
            shownAt = popup->pos();
            popup->close();
        });
        poll.start();
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
        QApplication::sendEvent(focus, &press);
        poll.stop();
        // The popup must be the window's own Edit menu.
        ASSERT_EQ(shown, window->EditMenu());
        int x = 0;
        int y = 0;
        // ContextMenuScreenPoint gives the global point at which the editor places the menu for
        // the caret.
        ASSERT_TRUE(Editor().ContextMenuScreenPoint(x, y));
        EXPECT_EQ(shownAt, QPoint(x, y));
        // Below the caret's line: the third row of the text, inside the editor.
        const QPoint inEditor = window->EditorWidget()->mapFromGlobal(QPoint(x, y));
        EXPECT_TRUE(window->EditorWidget()->rect().contains(inEditor));
        EXPECT_GT(inEditor.y(), 0);
    }
}

}  // namespace
}  // namespace apptest
