// Keys of the developer program for trying search, bookmarks, pairs and transformations.
#pragma once

#include <QString>

class QWidget;
class CPfxEditView;

// Installs the shortcuts on `host` (see the table in search_keys.cpp). `pattern` is the
// first find pattern (from --find on the command line); when given, it is found once now.
void InstallSearchKeys(QWidget& host, CPfxEditView& view, const QString& pattern);
