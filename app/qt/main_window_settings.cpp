// What the main window of the Qt shell does for the remembered settings: its place on the
// screens, the fonts Qt has, the documents folder, the wrap that waits for a width, and the
// 最近打开的文件 menu.
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QStandardPaths>

#include "app/qt/main_window.h"
#include "app/qt/qt_unit_host.h"
#include "app/qt/window_settings.h"

namespace app {
namespace {

// A menu caption shows "&" as an accelerator mark; a path shows it as itself.
QString MenuText(const QString& text) {
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

bool MainWindow::IsFontAvailable(const platform::LogFont& font) {
    return IsUsableFont(font);
}

std::string MainWindow::DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return (QDir(documents).exists() && !documents.isEmpty() ? documents : QDir::homePath())
        .toStdString();
}

void MainWindow::WrapWhenSized() {
    WrapOnceSized(*m_editor, m_editor->Widget());
}

WindowPlacement MainWindow::Placement() {
    return CollectWindowPlacement(*this);
}

void MainWindow::RestorePlacement(const WindowPlacement& placement) {
    ApplyWindowPlacement(*this, placement);
}

void MainWindow::SetRecentFiles(const std::vector<std::string>& paths) {
    if (m_recentMenu == nullptr) return;
    m_recentMenu->clear();
    for (size_t i = 0; i < paths.size(); ++i) {
        const QString path = QString::fromStdString(paths[i]);
        QAction* entry = m_recentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(MenuText(QDir::toNativeSeparators(path))));
        entry->setData(path);
        connect(entry, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    m_recentMenu->setEnabled(!paths.empty());
}

QStringList MainWindow::RecentFilePaths() const {
    QStringList paths;
    for (const std::string& path : m_logic->RecentFilePaths())
        paths << QString::fromStdString(path);
    return paths;
}

}  // namespace app
