// The remembered settings against the live window and editor: applied at start-up when they
// still fit this machine (fonts, screens), collected when the window closes.
#pragma once

#include <QRect>

#include "app/settings_store.h"

class QWidget;

namespace app {

class EditorProxy;

// Whether the font can be shown as stored: its face is installed.
bool IsUsableFont(const platform::LogFont& font);

// Whether a window with this frame rectangle could be grabbed by its title bar: a strip along
// its top lies on some screen's available area.
bool IsReachableOnScreens(const QRect& frame);

// Applies the font (when usable) and the toggles that were stored; others stay as they are.
void ApplyEditorSettings(EditorProxy& editor, const StoredSettings& stored);

// Moves and sizes the window (and marks it maximized) when the placement is reachable; else
// the window keeps its default place. Call before the window is shown.
void ApplyWindowPlacement(QWidget& window, const WindowPlacement& placement);

// The window's placement (its normal one while maximized) and the editor's font and toggles.
void CollectWindowSettings(const QWidget& window, EditorProxy& editor, StoredSettings& stored);

}  // namespace app
