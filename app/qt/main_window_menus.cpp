// The main window's menu bar, tool bar and status bar, built from tables.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "app/logic/main_menu.h"
#include "app/qt/main_window.h"
#include "app/qt/tool_icons.h"

namespace app {
namespace {

// Turns a zero-terminated UTF-16 literal into a QString, for the status bar's tables of Chinese
// texts below.
QString Text(const char16_t* text) {
    return QString::fromUtf16(text);
}

}  // namespace

// The action is filed in m_menuItems under its command, so SetMenuItemEnabled and
// SetMenuItemChecked reach it later; a second item with the same command would replace the first
// in that map. An empty keys string leaves the item without a shortcut.
QAction* MainWindow::AddCommand(QMenu* menu, const QString& caption, const QString& keys,
                                Command command) {
    QAction* action = menu->addAction(caption);
    if (!keys.isEmpty()) action->setShortcut(QKeySequence(keys));
    connect(action, &QAction::triggered, this, [this, command] { Run(command); });
    m_menuItems[command] = action;
    return action;
}

// The menu bar from the shared table; the 编辑 and 查看 menus show the editor's state while open.
void MainWindow::BuildMenus() {
    for (const app::MenuItem& top : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(top.caption));
        AddMenuItems(menu, top.items);
        // The Edit menu is kept because ShowContextMenu pops it up again as the editor's context
        // menu; the logic is told when it opens and when it closes, so it can set the items'
        // enables for that moment.
        if (top.states == Menu::Edit) {
            m_editMenu = menu;
            connect(menu, &QMenu::aboutToShow, this, [this] { m_logic->MenuOpening(Menu::Edit); });
            connect(menu, &QMenu::aboutToHide, this, [this] { m_logic->MenuClosed(Menu::Edit); });
        } else if (top.states == Menu::View) {
            // The View menu reports only its opening, so its checked states can be refreshed
            // before it appears.
            m_viewMenu = menu;
            connect(menu, &QMenu::aboutToShow, this, [this] { m_logic->MenuOpening(Menu::View); });
        }
    }
}

void MainWindow::AddMenuItems(QMenu* menu, const std::vector<app::MenuItem>& items) {
    for (const app::MenuItem& item : items) {
        switch (item.kind) {
            case app::MenuItem::Kind::Command:
                AddCommand(menu, QString::fromUtf8(item.caption), QString::fromUtf8(item.keys),
                           item.command)
                    ->setCheckable(item.checkable);
                break;
            case app::MenuItem::Kind::Separator:
                menu->addSeparator();
                break;
            // Submenus recurse, so the table may nest to any depth.
            case app::MenuItem::Kind::Submenu:
                AddMenuItems(menu->addMenu(QString::fromUtf8(item.caption)), item.items);
                break;
            // Only an empty submenu is made here; SetRecentFiles fills it later. Without such an
            // entry m_recentMenu stays null and SetRecentFiles does nothing.
            case app::MenuItem::Kind::RecentFiles:
                m_recentMenu = menu->addMenu(QString::fromUtf8(item.caption));
                break;
        }
    }
}

void MainWindow::BuildToolBar() {
    m_toolBar = addToolBar(QStringLiteral("工具栏"));
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Every table entry takes its own slot, separators included, so a slot's index is the same as
    // its index in kToolBar.
    for (int index = 0; index < kToolBarEntries; ++index) {
        const app::ToolBarEntry& entry = kToolBar[index];
        // A null tip marks a separator; SetToolButtonEnabled skips these entries by the same test.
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
    // Only the first kStatusPanels - 1 panels get a width; the last one stretches. With a '0' that
    // is 7 pixels wide the margin is 14, so a widest text 80 pixels wide gives max(70, 94) = 94.
    // For the first panel, whose widest text is empty, the result is normally its 200.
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
        // Every panel but the last is fixed to its computed width; the last takes stretch factor 1
        // and fills the rest of the bar.
        if (index < kStatusPanels - 1) {
            panel->setFixedWidth(StatusPanelWidth(index, *panel));
            statusBar()->addWidget(panel);
        } else {
            statusBar()->addWidget(panel, 1);  // the rest of the bar
        }
        // SetStatusText looks up panels by this index with at(), so every slot must be filled here
        // before the logic writes to the bar.
        m_statusPanels[index] = panel;
    }
    statusBar()->setSizeGripEnabled(true);
}

}  // namespace app
