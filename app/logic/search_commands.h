// The shared search step of the find and replace dialogs and the repeat commands.
#pragma once

#include <string>

#include "app/logic/editor_proxy.h"
#include "app/logic/find_options.h"

namespace app {

// Finds `text` from the caret (down or up) or from the start of the text with wrap-around
// (all directions), selects the match and gives the editor the focus. False: nothing found,
// nothing changed.
bool RunFind(EditorProxy& editor, const std::string& text, int direction, bool matchCase,
             bool wholeWord);

// Whether two texts read the same to a search: byte for byte, or with single-byte letters in
// either case when case does not matter.
bool SameSearchText(const std::string& a, const std::string& b, bool matchCase);

// The dialogs' seed: the selected text when it lies within one line, else the last text found.
std::string DialogSeed(EditorProxy& editor, const FindOptions& options);

}  // namespace app
