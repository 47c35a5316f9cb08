// What the main window remembers between runs: its place, the editor's font and 查看 toggles,
// the last folder of the file dialogs and the 最近打开的文件 menu.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "app/file_dialog_names.h"
#include "app/main_window.h"
#include "app/settings_store.h"
#include "app/window_settings.h"

namespace app {
namespace {

// A menu caption shows "&" as an accelerator mark; a path shows it as itself.
QString MenuText(const QString& text) {
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString FolderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

}  // namespace

void MainWindow::RestoreSettings() {
    const StoredSettings stored = LoadSettings(m_globals.settingsFile);
    if (stored.placement) ApplyWindowPlacement(*this, *stored.placement);
    ApplyEditorSettings(*m_editor, stored);
    // The editor may wrap only once it has a width; the choice itself holds from now on.
    if (stored.view.wrap == true) ChooseWordWrap(true);
    if (QFileInfo(stored.lastFolder).isDir()) m_lastFolder = stored.lastFolder;
    m_recentFiles = RecentFiles(stored.recentFiles);
    RebuildRecentMenu();
}

void MainWindow::StoreSettings() {
    if (m_globals.settingsFile.isEmpty()) return;
    StoredSettings stored;
    CollectWindowSettings(*this, *m_editor, stored);
    stored.view.wrap = m_wordWrap;
    stored.lastFolder = m_lastFolder;
    stored.recentFiles = m_recentFiles.Paths();
    SaveSettings(m_globals.settingsFile, stored);  // a failure costs only the settings
}

void MainWindow::RememberFolderOf(const QString& path) {
    m_lastFolder = FolderOf(path);
}

void MainWindow::RememberFile(const QString& path) {
    RememberFolderOf(path);
    m_recentFiles.Add(path);
    RebuildRecentMenu();
}

void MainWindow::RebuildRecentMenu() {
    if (m_recentMenu == nullptr) return;
    m_recentMenu->clear();
    const QStringList& paths = m_recentFiles.Paths();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        QAction* entry = m_recentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(MenuText(QDir::toNativeSeparators(path))));
        entry->setData(path);
        connect(entry, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    m_recentMenu->setEnabled(!paths.isEmpty());
}

void MainWindow::OpenRecentFile(const QString& path) {
    if (!CheckModified()) return;
    if (OpenPath(path)) return;
    // A file that is gone cannot come back by choosing it again; one that failed otherwise
    // (no permission, a drive not mounted yet) may.
    if (!QFileInfo(path).isFile()) {
        m_recentFiles.Remove(path);
        RebuildRecentMenu();
    }
}

QString MainWindow::OpenDialogStart() const {
    return DialogStartFolder(m_lastFolder,
                             m_currentPath.isEmpty() ? QString() : FolderOf(m_currentPath));
}

QString MainWindow::SaveDialogStart(const QString& title) const {
    if (!m_currentPath.isEmpty()) return m_currentPath;
    const QString folder = DialogStartFolder(m_lastFolder, QString());
    return title.isEmpty() ? folder : QDir(folder).filePath(title);
}

}  // namespace app
