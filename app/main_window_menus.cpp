// The main window's menu bar, tool bar and status bar, built from tables.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "app/main_window.h"
#include "app/tool_icons.h"

namespace app {
namespace {

using Command = void (MainWindow::*)();

// One tool-bar entry by button index; a null tip is a separator.
struct ToolButtonEntry {
    // Null marks a separator: BuildToolBar checks it before anything else, so Text is only ever
    // given a real tip.
    const char16_t* tip;
    // Image index handed to ToolIcon; separator rows leave it at 0 and it is never read for them.
    int image;
    // Member to call when the button is triggered; null only on separator rows.
    Command command;
};

// Position in this table is the button index: BuildToolBar stores each entry in m_toolBarEntries
// at the same index, and UpdateStatus enables entries 7, 8, 9, 12 and 13 by number (cut, paste,
// copy, undo, redo). Inserting or moving a row shifts those indices and the wrong buttons get
// grayed. Rows left out of the initializer would be zero-filled and so become separators.
const ToolButtonEntry kToolBar[MainWindow::kToolBarEntries] = {
    {u"新建", 0, &MainWindow::NewDocument},
    {u"打开", 1, &MainWindow::OpenDocument},
    {u"保存", 2, &MainWindow::Save},
    {nullptr, 0, nullptr},
    {u"打印预览", 5, &MainWindow::PrintPreview},
    {u"打印", 4, &MainWindow::Print},
    {nullptr, 0, nullptr},
    {u"剪切", 7, &MainWindow::Cut},
    {u"粘贴", 8, &MainWindow::Paste},  // paste comes before copy on this tool bar
    {u"复制", 9, &MainWindow::Copy},
    {u"删除", 10, &MainWindow::DeleteSelection},
    {nullptr, 0, nullptr},
    {u"撤消", 11, &MainWindow::Undo},
    {u"重做", 12, &MainWindow::Redo},
    {nullptr, 0, nullptr},
    {u"查找", 13, &MainWindow::OpenFind},
    {u"替换", 15, &MainWindow::OpenReplace},
    {u"到指定行", 64, &MainWindow::GoToLine},
    {nullptr, 0, nullptr},
    {u"编译成置入代码", 102, &MainWindow::CompileToInlineCode},
    {u"编译成二进制文件", 24, &MainWindow::CompileToFile},
    {nullptr, 0, nullptr},
    {u"帮助", 21, &MainWindow::ShowAbout},
};

// Turns a null-terminated UTF-16 literal from the tables into a QString.
QString Text(const char16_t* text) {
    return QString::fromUtf16(text);
}

}  // namespace

// Every menu command goes through here. An empty key string leaves the item without a shortcut.
// The lambda captures the member pointer by value, and `this` is the connection's context, so the
// connection ends with the window. The action is returned so callers can keep the items whose
// state they later refresh.
QAction* MainWindow::AddCommand(QMenu* menu, const QString& caption, const QString& keys,
                                void (MainWindow::*command)()) {
    QAction* action = menu->addAction(caption);
    if (!keys.isEmpty()) action->setShortcut(QKeySequence(keys));
    connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    return action;
}

void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&F.文件"));
    AddCommand(file, QStringLiteral("&N.新建"), QStringLiteral("Ctrl+N"), &MainWindow::NewDocument);
    AddCommand(file, QStringLiteral("&O.打开"), QStringLiteral("Ctrl+O"), &MainWindow::OpenDocument);
    file->addSeparator();
    AddCommand(file, QStringLiteral("&S.保存"), QStringLiteral("Ctrl+S"), &MainWindow::Save);
    AddCommand(file, QStringLiteral("&A.另存为"), QString(), &MainWindow::SaveAs);
    file->addSeparator();
    AddCommand(file, QStringLiteral("&V.打印预览"), QString(), &MainWindow::PrintPreview);
    AddCommand(file, QStringLiteral("&P.打印"), QStringLiteral("Ctrl+P"), &MainWindow::Print);
    file->addSeparator();
    // Kept in m_recentMenu and left empty here; RebuildRecentMenu fills it from the recent-file
    // list.
    m_recentMenu = file->addMenu(QStringLiteral("&R.最近打开的文件"));
    file->addSeparator();
    AddCommand(file, QStringLiteral("&E.退出"), QString(), &MainWindow::Exit);

    m_editMenu = menuBar()->addMenu(QStringLiteral("&E.编辑"));
    // The five m_editStateItems must be filled in the order of kStates in UpdateEditMenuStates
    // (undo, redo, cut, copy, paste), because item i is enabled from flag i.
    m_editStateItems[0] = AddCommand(m_editMenu, QStringLiteral("&U.撤消"),
                                     QStringLiteral("Ctrl+Z"), &MainWindow::Undo);
    m_editStateItems[1] = AddCommand(m_editMenu, QStringLiteral("&R.重做"),
                                     QStringLiteral("Ctrl+Y"), &MainWindow::Redo);
    m_editMenu->addSeparator();
    m_editStateItems[2] = AddCommand(m_editMenu, QStringLiteral("&T.剪切"),
                                     QStringLiteral("Ctrl+X"), &MainWindow::Cut);
    m_editStateItems[3] = AddCommand(m_editMenu, QStringLiteral("&C.复制"),
                                     QStringLiteral("Ctrl+C"), &MainWindow::Copy);
    m_editStateItems[4] = AddCommand(m_editMenu, QStringLiteral("&P.粘贴"),
                                     QStringLiteral("Ctrl+V"), &MainWindow::Paste);
    QMenu* remove = m_editMenu->addMenu(QStringLiteral("&D.删除"));
    AddCommand(remove, QStringLiteral("&D.删除所选内容"), QString(), &MainWindow::DeleteSelection);
    AddCommand(remove, QStringLiteral("&L.删除一行"), QString(), &MainWindow::DeleteCurrentLine);
    AddCommand(m_editMenu, QStringLiteral("&A.全选"), QStringLiteral("Ctrl+A"),
               &MainWindow::SelectAll);
    QMenu* format = m_editMenu->addMenu(QStringLiteral("&F.格式"));
    AddCommand(format, QStringLiteral("&T.删除行尾空格"), QString(),
               &MainWindow::TrimTrailingBlanks);
    AddCommand(format, QStringLiteral("&A.制表符转为空格"), QString(), &MainWindow::TabsToSpaces);
    AddCommand(format, QStringLiteral("&S.空格转为制表符"), QString(), &MainWindow::SpacesToTabs);
    QMenu* letterCase = m_editMenu->addMenu(QStringLiteral("&N.大小写转换"));
    AddCommand(letterCase, QStringLiteral("&U.大写字母"), QStringLiteral("Ctrl+U"),
               &MainWindow::UpperCase);
    AddCommand(letterCase, QStringLiteral("&L.小写字母"), QStringLiteral("Ctrl+L"),
               &MainWindow::LowerCase);
    AddCommand(letterCase, QStringLiteral("&I.大小写互换"), QStringLiteral("Ctrl+K"),
               &MainWindow::SwapCase);
    AddCommand(letterCase, QStringLiteral("&C.词首字母大写"), QString(),
               &MainWindow::CapitaliseWords);
    // The items are grayed from the editor's flags each time the menu opens. When it closes, all
    // of them are enabled again, so Ctrl+Z and the other hot keys never stay blocked by a state
    // read while the menu was open.
    connect(m_editMenu, &QMenu::aboutToShow, this, [this] { UpdateEditMenuStates(); });
    connect(m_editMenu, &QMenu::aboutToHide, this, [this] { EnableEditMenu(); });

    m_viewMenu = menuBar()->addMenu(QStringLiteral("&V.查看"));
    AddCommand(m_viewMenu, QStringLiteral("字体"), QString(), &MainWindow::ChooseFont);
    m_viewMenu->addSeparator();
    // Slots 0 to 4 pair with kChecks in UpdateViewMenuChecks (whitespace, line breaks, line
    // numbers, ruler, read-only); a changed order ticks the wrong item.
    m_viewCheckItems[0] = AddCommand(m_viewMenu, QStringLiteral("显示空格和制表符号"), QString(),
                                     &MainWindow::ToggleWhitespace);
    m_viewCheckItems[1] = AddCommand(m_viewMenu, QStringLiteral("显示换行符"), QString(),
                                     &MainWindow::ToggleLineBreaks);
    m_viewMenu->addSeparator();
    m_viewCheckItems[2] = AddCommand(m_viewMenu, QStringLiteral("显示行号条"), QString(),
                                     &MainWindow::ToggleLineNumbers);
    m_viewCheckItems[3] = AddCommand(m_viewMenu, QStringLiteral("显示标尺栏"), QString(),
                                     &MainWindow::ToggleRuler);
    m_viewMenu->addSeparator();
    m_viewCheckItems[4] = AddCommand(m_viewMenu, QStringLiteral("只读模式"), QString(),
                                     &MainWindow::ToggleReadOnly);
    // Runs only after all five slots are assigned; an earlier null slot would be dereferenced
    // here.
    for (QAction* item : m_viewCheckItems) item->setCheckable(true);
    // After the items whose positions the menu states are known by.
    m_viewMenu->addSeparator();
    // Word wrap is outside m_viewCheckItems: its check comes from WordWrap(), which reads the
    // editor's WrapOff flag, and SetWordWrap also sets it directly.
    m_wordWrapItem = AddCommand(m_viewMenu, QStringLiteral("自动换行"), QStringLiteral("Alt+Z"),
                                &MainWindow::ToggleWordWrap);
    m_wordWrapItem->setCheckable(true);
    // The checks are not updated when a toggle runs; they are read fresh from the editor each time
    // the menu opens.
    connect(m_viewMenu, &QMenu::aboutToShow, this, [this] { UpdateViewMenuChecks(); });

    QMenu* search = menuBar()->addMenu(QStringLiteral("&S.搜索"));
    AddCommand(search, QStringLiteral("查找"), QStringLiteral("Ctrl+F"), &MainWindow::OpenFind);
    AddCommand(search, QStringLiteral("查找下一个"), QStringLiteral("F3"), &MainWindow::FindNext);
    AddCommand(search, QStringLiteral("查找上一个"), QStringLiteral("Shift+F3"),
               &MainWindow::FindPrevious);
    search->addSeparator();
    AddCommand(search, QStringLiteral("替换"), QStringLiteral("Ctrl+H"), &MainWindow::OpenReplace);
    search->addSeparator();
    AddCommand(search, QStringLiteral("定位"), QStringLiteral("Ctrl+G"), &MainWindow::GoToLine);
    AddCommand(search, QStringLiteral("下一个配对标识符"), QString(),
               &MainWindow::GoToMatchingWord);
    search->addSeparator();
    AddCommand(search, QStringLiteral("切换书签"), QStringLiteral("Ctrl+F2"),
               &MainWindow::ToggleBookmark);
    AddCommand(search, QStringLiteral("下一个书签"), QStringLiteral("F2"),
               &MainWindow::NextBookmark);
    AddCommand(search, QStringLiteral("上一个书签"), QStringLiteral("Shift+F2"),
               &MainWindow::PreviousBookmark);
    AddCommand(search, QStringLiteral("清除全部书签"), QString(), &MainWindow::ClearBookmarks);

    QMenu* build = menuBar()->addMenu(QStringLiteral("&C.编译"));
    AddCommand(build, QStringLiteral("&T.编译为置入代码"), QStringLiteral("F7"),
               &MainWindow::CompileToInlineCode);
    AddCommand(build, QStringLiteral("&B.编译为字节集文件"), QStringLiteral("Ctrl+F7"),
               &MainWindow::CompileToFile);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&H.帮助"));
    AddCommand(help, QStringLiteral("&A.关于"), QString(), &MainWindow::ShowAbout);
}

// The tool bar is fixed in place and shows 16×16 icons with no captions.
void MainWindow::BuildToolBar() {
    m_toolBar = addToolBar(QStringLiteral("工具栏"));
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int index = 0; index < kToolBarEntries; ++index) {
        const ToolButtonEntry& entry = kToolBar[index];
        // A separator still takes its slot in m_toolBarEntries, so ToolBarEntry(index) and the
        // enables in UpdateStatus keep matching the table's positions.
        if (entry.tip == nullptr) {
            m_toolBarEntries[index] = m_toolBar->addSeparator();
            continue;
        }
        // The tip serves as the action's text and as its tooltip; with the icon-only style, only
        // the tooltip is ever seen.
        QAction* action = m_toolBar->addAction(ToolIcon(entry.image), Text(entry.tip));
        action->setToolTip(Text(entry.tip));
        const Command command = entry.command;
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
        m_toolBarEntries[index] = action;
    }
}

// A panel is never narrower than its widest expected text, so numbers of the largest
// document (seven-digit lines, ten-digit lengths) never run into the next panel.
int MainWindow::StatusPanelWidth(int index, const QLabel& panel) {
    // Minimum widths and widest expected texts for panels 0 to 3; the last panel stretches, so it
    // has no entry. Example: if "列:99999999" plus the margin measures 84 pixels, the panel gets 84
    // instead of 70.
    static const int kWidths[kStatusPanels - 1] = {200, 70, 70, 150};
    static const char16_t* const kWidestTexts[kStatusPanels - 1] = {
        u"", u"行:99999999", u"列:99999999", u"文件长度:9999999999"};
    // The margin is two digit widths, so the widest text never touches the panel's edge.
    const int margin = 2 * panel.fontMetrics().horizontalAdvance(QLatin1Char('0'));
    return std::max(kWidths[index],
                    panel.fontMetrics().horizontalAdvance(Text(kWidestTexts[index])) + margin);
}

void MainWindow::BuildStatusBar() {
    // These are only first contents: UpdateStatus replaces panels 1 to 4 as soon as the
    // constructor calls it.
    static const char16_t* const kDesignTexts[kStatusPanels] = {u"", u"行:", u"列:", u"文档长度:",
                                                                u""};
    for (int index = 0; index < kStatusPanels; ++index) {
        auto* panel = new QLabel(Text(kDesignTexts[index]), statusBar());
        // Panels 0 to 3 get a fixed width so that changing numbers never shift the panels after
        // them.
        if (index < kStatusPanels - 1) {
            panel->setFixedWidth(StatusPanelWidth(index, *panel));
            statusBar()->addWidget(panel);
        } else {
            statusBar()->addWidget(panel, 1);  // the rest of the bar
        }
        m_statusPanels[index] = panel;
    }
    // The grip lets the window be resized from the bar's corner.
    statusBar()->setSizeGripEnabled(true);
}

}  // namespace app
