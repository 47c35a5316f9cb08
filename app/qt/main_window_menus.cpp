// The main window's menu bar, tool bar and status bar, built from tables.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "app/qt/main_window.h"
#include "app/qt/tool_icons.h"

namespace app {
namespace {

QString Text(const char16_t* text) {
    return QString::fromUtf16(text);
}

}  // namespace

QAction* MainWindow::AddCommand(QMenu* menu, const QString& caption, const QString& keys,
                                Command command) {
    QAction* action = menu->addAction(caption);
    if (!keys.isEmpty()) action->setShortcut(QKeySequence(keys));
    connect(action, &QAction::triggered, this, [this, command] { Run(command); });
    m_menuItems[command] = action;
    return action;
}

void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&F.文件"));
    AddCommand(file, QStringLiteral("&N.新建"), QStringLiteral("Ctrl+N"), Command::New);
    AddCommand(file, QStringLiteral("&O.打开"), QStringLiteral("Ctrl+O"), Command::Open);
    file->addSeparator();
    AddCommand(file, QStringLiteral("&S.保存"), QStringLiteral("Ctrl+S"), Command::Save);
    AddCommand(file, QStringLiteral("&A.另存为"), QString(), Command::SaveAs);
    file->addSeparator();
    AddCommand(file, QStringLiteral("&V.打印预览"), QString(), Command::PrintPreview);
    AddCommand(file, QStringLiteral("&P.打印"), QStringLiteral("Ctrl+P"), Command::Print);
    file->addSeparator();
    m_recentMenu = file->addMenu(QStringLiteral("&R.最近打开的文件"));
    file->addSeparator();
    AddCommand(file, QStringLiteral("&E.退出"), QString(), Command::Exit);

    m_editMenu = menuBar()->addMenu(QStringLiteral("&E.编辑"));
    AddCommand(m_editMenu, QStringLiteral("&U.撤消"), QStringLiteral("Ctrl+Z"), Command::Undo);
    AddCommand(m_editMenu, QStringLiteral("&R.重做"), QStringLiteral("Ctrl+Y"), Command::Redo);
    m_editMenu->addSeparator();
    AddCommand(m_editMenu, QStringLiteral("&T.剪切"), QStringLiteral("Ctrl+X"), Command::Cut);
    AddCommand(m_editMenu, QStringLiteral("&C.复制"), QStringLiteral("Ctrl+C"), Command::Copy);
    AddCommand(m_editMenu, QStringLiteral("&P.粘贴"), QStringLiteral("Ctrl+V"), Command::Paste);
    QMenu* remove = m_editMenu->addMenu(QStringLiteral("&D.删除"));
    AddCommand(remove, QStringLiteral("&D.删除所选内容"), QString(), Command::DeleteSelection);
    AddCommand(remove, QStringLiteral("&L.删除一行"), QString(), Command::DeleteLine);
    AddCommand(m_editMenu, QStringLiteral("&A.全选"), QStringLiteral("Ctrl+A"), Command::SelectAll);
    QMenu* format = m_editMenu->addMenu(QStringLiteral("&F.格式"));
    AddCommand(format, QStringLiteral("&T.删除行尾空格"), QString(), Command::TrimTrailingBlanks);
    AddCommand(format, QStringLiteral("&A.制表符转为空格"), QString(), Command::TabsToSpaces);
    AddCommand(format, QStringLiteral("&S.空格转为制表符"), QString(), Command::SpacesToTabs);
    QMenu* letterCase = m_editMenu->addMenu(QStringLiteral("&N.大小写转换"));
    AddCommand(letterCase, QStringLiteral("&U.大写字母"), QStringLiteral("Ctrl+U"),
               Command::UpperCase);
    AddCommand(letterCase, QStringLiteral("&L.小写字母"), QStringLiteral("Ctrl+L"),
               Command::LowerCase);
    AddCommand(letterCase, QStringLiteral("&I.大小写互换"), QStringLiteral("Ctrl+K"),
               Command::SwapCase);
    AddCommand(letterCase, QStringLiteral("&C.词首字母大写"), QString(), Command::CapitaliseWords);
    connect(m_editMenu, &QMenu::aboutToShow, this, [this] { m_logic->MenuOpening(Menu::Edit); });
    connect(m_editMenu, &QMenu::aboutToHide, this, [this] { m_logic->MenuClosed(Menu::Edit); });

    m_viewMenu = menuBar()->addMenu(QStringLiteral("&V.查看"));
    AddCommand(m_viewMenu, QStringLiteral("字体"), QString(), Command::Font);
    m_viewMenu->addSeparator();
    AddCommand(m_viewMenu, QStringLiteral("显示空格和制表符号"), QString(),
               Command::ToggleWhitespace);
    AddCommand(m_viewMenu, QStringLiteral("显示换行符"), QString(), Command::ToggleLineBreaks);
    m_viewMenu->addSeparator();
    AddCommand(m_viewMenu, QStringLiteral("显示行号条"), QString(), Command::ToggleLineNumbers);
    AddCommand(m_viewMenu, QStringLiteral("显示标尺栏"), QString(), Command::ToggleRuler);
    m_viewMenu->addSeparator();
    AddCommand(m_viewMenu, QStringLiteral("只读模式"), QString(), Command::ToggleReadOnly);
    for (const Command command :
         {Command::ToggleWhitespace, Command::ToggleLineBreaks, Command::ToggleLineNumbers,
          Command::ToggleRuler, Command::ToggleReadOnly}) {
        MenuItem(command)->setCheckable(true);
    }
    // After the items whose positions the menu states are known by.
    m_viewMenu->addSeparator();
    AddCommand(m_viewMenu, QStringLiteral("自动换行"), QStringLiteral("Alt+Z"),
               Command::ToggleWordWrap)
        ->setCheckable(true);
    connect(m_viewMenu, &QMenu::aboutToShow, this, [this] { m_logic->MenuOpening(Menu::View); });

    QMenu* search = menuBar()->addMenu(QStringLiteral("&S.搜索"));
    AddCommand(search, QStringLiteral("查找"), QStringLiteral("Ctrl+F"), Command::Find);
    AddCommand(search, QStringLiteral("查找下一个"), QStringLiteral("F3"), Command::FindNext);
    AddCommand(search, QStringLiteral("查找上一个"), QStringLiteral("Shift+F3"),
               Command::FindPrevious);
    search->addSeparator();
    AddCommand(search, QStringLiteral("替换"), QStringLiteral("Ctrl+H"), Command::Replace);
    search->addSeparator();
    AddCommand(search, QStringLiteral("定位"), QStringLiteral("Ctrl+G"), Command::GoToLine);
    AddCommand(search, QStringLiteral("下一个配对标识符"), QString(), Command::GoToMatchingWord);
    search->addSeparator();
    AddCommand(search, QStringLiteral("切换书签"), QStringLiteral("Ctrl+F2"),
               Command::ToggleBookmark);
    AddCommand(search, QStringLiteral("下一个书签"), QStringLiteral("F2"), Command::NextBookmark);
    AddCommand(search, QStringLiteral("上一个书签"), QStringLiteral("Shift+F2"),
               Command::PreviousBookmark);
    AddCommand(search, QStringLiteral("清除全部书签"), QString(), Command::ClearBookmarks);

    QMenu* build = menuBar()->addMenu(QStringLiteral("&C.编译"));
    AddCommand(build, QStringLiteral("&T.编译为置入代码"), QStringLiteral("F7"),
               Command::CompileToInlineCode);
    AddCommand(build, QStringLiteral("&B.编译为字节集文件"), QStringLiteral("Ctrl+F7"),
               Command::CompileToFile);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&H.帮助"));
    AddCommand(help, QStringLiteral("&A.关于"), QString(), Command::About);
}

void MainWindow::BuildToolBar() {
    m_toolBar = addToolBar(QStringLiteral("工具栏"));
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int index = 0; index < kToolBarEntries; ++index) {
        const app::ToolBarEntry& entry = kToolBar[index];
        if (entry.tip == nullptr) {
            m_toolBarEntries[index] = m_toolBar->addSeparator();
            continue;
        }
        const QString tip = QString::fromUtf8(entry.tip);
        QAction* action = m_toolBar->addAction(ToolIcon(entry.image), tip);
        action->setToolTip(tip);
        const Command command = entry.command;
        connect(action, &QAction::triggered, this, [this, command] { Run(command); });
        m_toolBarEntries[index] = action;
    }
}

// A panel is never narrower than its widest expected text, so numbers of the largest
// document (seven-digit lines, ten-digit lengths) never run into the next panel.
int MainWindow::StatusPanelWidth(int index, const QLabel& panel) {
    static const int kWidths[kStatusPanels - 1] = {200, 70, 70, 150};
    static const char16_t* const kWidestTexts[kStatusPanels - 1] = {
        u"", u"行:99999999", u"列:99999999", u"文件长度:9999999999"};
    const int margin = 2 * panel.fontMetrics().horizontalAdvance(QLatin1Char('0'));
    return std::max(kWidths[index],
                    panel.fontMetrics().horizontalAdvance(Text(kWidestTexts[index])) + margin);
}

void MainWindow::BuildStatusBar() {
    static const char16_t* const kDesignTexts[kStatusPanels] = {u"", u"行:", u"列:", u"文档长度:",
                                                                u""};
    for (int index = 0; index < kStatusPanels; ++index) {
        auto* panel = new QLabel(Text(kDesignTexts[index]), statusBar());
        if (index < kStatusPanels - 1) {
            panel->setFixedWidth(StatusPanelWidth(index, *panel));
            statusBar()->addWidget(panel);
        } else {
            statusBar()->addWidget(panel, 1);  // the rest of the bar
        }
        m_statusPanels[index] = panel;
    }
    statusBar()->setSizeGripEnabled(true);
}

}  // namespace app
