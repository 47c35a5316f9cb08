// The main window of the Qt shell: the editor unit between tool bar and status bar, and what
// the shared logic asks of the window.
#include "app/qt/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

#include "app/qt/about_dialog.h"
#include "app/qt/editor_font.h"
#include "app/qt/find_dialog.h"
#include "app/qt/language_record.h"
#include "app/qt/qt_build_windows.h"
#include "app/qt/qt_live_check_shell.h"
#include "app/qt/qt_unit_host.h"
#include "app/qt/replace_dialog.h"
#include "app/qt/tool_icons.h"
#include "app/qt/trial_run_dialog.h"
#include "platform/qt/qt_printing.h"

namespace app {
namespace {

// The main window's design record for its editor: font, every mark shown, insert mode.
EditorDesign MainEditorDesign() {
    EditorDesign design;
    design.font = StartupEditorFont();
    return design;
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

MainWindow::MainWindow(AppGlobals& globals, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_globals(globals) {
    setWindowTitle(QStringLiteral("Pellicor"));
    setWindowIcon(ProgramIcon());
    move(50, 50);
    resize(550, 422);

    // The service stands for the process's printer while the window lives; the editor's
    // print and preview commands reach it through the framework.
    m_printing = std::make_unique<platform::QtPrintService>();
    m_editor = std::make_unique<QtEditorUnit>(this, MainEditorDesign());
    m_buildWindows = std::make_unique<QtBuildWindows>(this);
    m_logic = std::make_unique<AppLogic>(AppParts{
        *m_editor, *m_globals.language, m_globals.findOptions, dialogs, *this, *m_buildWindows});
    m_liveCheckShell = std::make_unique<QtLiveCheckShell>();
    m_logic->EnableLiveCheck(*m_liveCheckShell);
    m_logic->Trial().SetWindowOpener([this] { ShowTrialRunWindow(); });
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    setCentralWidget(m_editor->Widget());
    m_logic->Start(m_globals.settingsFile.toStdString());
}

MainWindow::~MainWindow() {
    if (m_replaceDialog) delete m_replaceDialog.data();
    if (m_trialDialog) delete m_trialDialog.data();
    m_logic.reset();  // ends the background check before its timer and queue go
    m_liveCheckShell.reset();
    m_buildWindows.reset();
    // The unit's widget is a child of this window: let the proxy go before Qt deletes it.
    if (centralWidget() != nullptr) takeCentralWidget();
    m_editor.reset();
    m_printing.reset();
}

EditorProxy& MainWindow::Editor() {
    return *m_editor;
}

QWidget* MainWindow::EditorWidget() const {
    return m_editor->Widget();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_logic->QueryClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- what the logic shows ----

void MainWindow::SetTitle(const std::string& title) {
    setWindowTitle(FromUtf8(title));
}

void MainWindow::SetStatusText(app::StatusPanel panel, const std::string& text) {
    QLabel* label = m_statusPanels.at(panel);
    label->setText(FromUtf8(text));
    // A remark may be longer than its panel.
    if (panel == kRemarkPanel) label->setToolTip(FromUtf8(text));
}

QAction* MainWindow::MenuItem(Command command) const {
    const auto found = m_menuItems.find(command);
    return found == m_menuItems.end() ? nullptr : found->second;
}

void MainWindow::SetMenuItemEnabled(Command command, bool enabled) {
    if (QAction* item = MenuItem(command)) item->setEnabled(enabled);
}

void MainWindow::SetMenuItemChecked(Command command, bool checked) {
    if (QAction* item = MenuItem(command)) item->setChecked(checked);
}

void MainWindow::SetToolButtonEnabled(Command command, bool enabled) {
    for (int index = 0; index < kToolBarEntries; ++index) {
        if (kToolBar[index].tip != nullptr && kToolBar[index].command == command)
            m_toolBarEntries[index]->setEnabled(enabled);
    }
}

ReplaceDialog* MainWindow::ReplaceWindow() const {
    return m_replaceDialog.data();
}

void MainWindow::ShowFindWindow(const std::string& seed) {
    FindDialog dialog(m_logic->Search(), m_globals.findOptions, FromUtf8(seed), this);
    dialog.exec();
}

void MainWindow::ShowReplaceWindow(const std::string& seed, bool inSelection) {
    if (!m_replaceDialog) {
        m_replaceDialog = new ReplaceDialog(m_logic->Search(), m_globals.findOptions, this);
        m_replaceDialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_replaceDialog->Reseed(FromUtf8(seed), inSelection);
    m_replaceDialog->show();
    m_replaceDialog->raise();
    m_replaceDialog->activateWindow();
}

TrialRunDialog* MainWindow::TrialRunWindow() const {
    return m_trialDialog.data();
}

void MainWindow::ShowTrialRunWindow() {
    if (!m_trialDialog) {
        m_trialDialog = new TrialRunDialog(m_logic->Trial(), this);
        m_trialDialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_trialDialog->show();
    m_trialDialog->raise();
    m_trialDialog->activateWindow();
}

void MainWindow::CloseReplaceWindow() {
    if (m_replaceDialog) m_replaceDialog->close();
}

void MainWindow::ShowAboutWindow() {
    AboutDialog dialog(this);
    dialog.exec();
}

// At the mouse for a right click, below the caret for the Menu key and Shift+F10.
void MainWindow::ShowContextMenu(std::optional<std::pair<int, int>> screenPoint) {
    const QPoint at =
        screenPoint ? QPoint(screenPoint->first, screenPoint->second) : QCursor::pos();
    m_editMenu->exec(at);
}

}  // namespace app
