// File names around the file dialogs: the extension a filter stands for, and the folder a
// dialog starts in.
#pragma once

#include <QString>

namespace app {

// The first filter of a dialog's filter list ("A(*.a);;B(*)" gives "A(*.a)"): what the dialog
// shows until the user picks another.
QString FirstFilter(const QString& filters);

// The extension a filter's first pattern names, without the dot: "汇编文件(*.asm *.inc)" gives
// "asm"; a pattern with no fixed extension ("*", "*.*", "a*") gives an empty string.
QString FilterSuffix(const QString& filter);

// The path with the filter's extension added when its file name has no extension (no dot):
// what a user who typed "prog" under "*.asm" means.
QString WithFilterSuffix(const QString& path, const QString& filter);

// The folder a dialog starts in: the first of these that is an existing folder, else the
// user's documents folder (or home). Never the program's own folder.
QString DialogStartFolder(const QString& preferred, const QString& fallback);

}  // namespace app
