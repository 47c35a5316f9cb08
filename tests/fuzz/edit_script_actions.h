// The edit-script actions beyond keys and host edits, one family per function. Each reads its
// operands from the script, drives the editor and returns the action's name for messages.
#pragma once

#include <string>

#include "tests/fuzz/edit_script_driver.h"
#include "tests/fuzz/edit_script_reader.h"

namespace fuzz {

// Clicks, Shift-clicks, double-clicks, drags with and without Alt, the line-number bar and
// the right button (edit_script_pointer.cpp).
const char* MouseStep(EditorDriver& editor, Script& script);
// Copy, cut, paste in every mode, text put there by another program (edit_script_pointer.cpp).
const char* ClipboardStep(EditorDriver& editor, Script& script);
// A drag started inside the selection and dropped in the view (moving or copying), taken by
// another program or cancelled; text dropped by another program (edit_script_pointer.cpp).
const char* DragDropStep(EditorDriver& editor, Script& script);

// Find forward and backward with its options, replace one, replace all, mark all
// (edit_script_search.cpp).
const char* SearchStep(EditorDriver& editor, Script& script);
// Case and blank commands (edit_script_search.cpp).
const char* TransformStep(EditorDriver& editor, Script& script);
// Bookmarks, going to positions and to the partner of a pair word (edit_script_search.cpp).
const char* BookmarkStep(EditorDriver& editor, Script& script);

// What host method calls leave for later steps and the final checks.
struct MethodState {
    // The host replaced the whole text, which starts a new history.
    bool textReplaced = false;
    // GetTextLength minus the length of GetText, once seen for the current text.
    bool lengthSkewKnown = false;
    int lengthSkew = 0;
};
// A host method of a component unit (edit_script_methods.cpp).
const char* MethodStep(EditorDriver& editor, Script& script, MethodState& state);

// Operands shared by the families.
// A client point, some of them outside the client area.
struct ClientPoint {
    int x;
    int y;
};
ClientPoint ReadPoint(Script& script);
// A pattern: raw bytes, or a stretch of the current text (CR LF between lines).
std::string ReadPattern(EditorDriver& editor, Script& script);
// A replacement or inserted text: raw bytes or a pick of texts with line breaks.
std::string ReadReplacement(Script& script);

}  // namespace fuzz
