// Finding the assembler and the prelude; the per-process work directory.
#include "app/nasm/nasm_tools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace nasm {
namespace {

bool IsExecutableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string FindAssembler(const std::string& programDir, const std::string& searchPath) {
    if (!programDir.empty()) {
        const std::string beside = JoinPath(programDir, kAssemblerName);
        if (IsExecutableFile(FromLocal(beside))) return beside;
    }
    // An empty PATH searches nothing (not the current directory, as an empty entry would).
    if (searchPath.empty()) return {};
    QStringList dirs;
    for (const QString& dir : FromLocal(searchPath).split(QDir::listSeparator())) {
        if (!dir.isEmpty()) dirs.push_back(dir);
    }
    if (dirs.isEmpty()) return {};
    const QString found = QStandardPaths::findExecutable(kAssemblerName, dirs);
    return found.toLocal8Bit().toStdString();
}

std::string FindPrelude(const std::string& programDir) {
    if (programDir.empty()) return {};
    const std::string path = JoinPath(programDir, kPreludeName);
    return QFileInfo(FromLocal(path)).isFile() ? path : std::string();
}

std::string ProgramDirectory() {
    return QCoreApplication::applicationDirPath().toLocal8Bit().toStdString();
}

std::string SearchPathFromEnvironment() {
    const char* path = std::getenv("PATH");
    return path ? std::string(path) : std::string();
}

const std::string& WorkDirectory() {
    // QTemporaryDir makes the directory with mode 0700 and removes it, with its files, when
    // destroyed at exit.
    static const std::unique_ptr<QTemporaryDir> dir =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + "/pellicor-build-XXXXXX");
    static const std::string path =
        dir->isValid() ? dir->path().toLocal8Bit().toStdString() : std::string();
    return path;
}

}  // namespace nasm
