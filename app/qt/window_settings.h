// The remembered settings against the live Qt window: fonts Qt can show, a place reachable on
// the screens, and a wrap that waits until the editor has a width.
#pragma once

#include <QRect>

#include "app/logic/settings_store.h"

class QWidget;

namespace app {

class EditorProxy;

// Whether the font can be shown as stored: its face is installed.
bool IsUsableFont(const platform::LogFont& font);

// Whether a window with this frame rectangle could be grabbed by its title bar: a strip along
// its top lies on some screen's available area.
bool IsReachableOnScreens(const QRect& frame);

// Moves and sizes the window (and marks it maximized) when the placement is reachable; else
// the window keeps its default place. Call before the window is shown.
void ApplyWindowPlacement(QWidget& window, const WindowPlacement& placement);

// The window's placement (its normal one while maximized).
WindowPlacement CollectWindowPlacement(const QWidget& window);

// Wraps the editor at the width of `widget` (its window) as soon as it has one.
void WrapOnceSized(EditorProxy& editor, QWidget* widget);

}  // namespace app
