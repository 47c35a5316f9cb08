// The shared search step of the find and replace dialogs and the repeat commands.
#include "app/logic/search_commands.h"

#include "platform/code_page.h"

namespace app {
namespace {

// Upper-cases single-byte letters only; double-byte characters stay whole and unchanged.
std::string UpperSingleBytes(std::string text) {
    platform::AnsiCodePage().UpperBytes(text.data(), static_cast<int>(text.size()));
    return text;
}

// Searching up from a selected match must not find that match again: start before it. The
// comparison ignores case whatever the match-case option says, so a selection that differs
// from the pattern only in case is still stepped over.
EditorPos UpwardStart(EditorProxy& editor, const std::string& text) {
    EditorPos start = editor.GetCaretPosition(false);
    if (!SameSearchText(editor.GetSelectedText(), text, false)) return start;
    start.column -= static_cast<int>(text.size());
    if (start.column < 0 && start.line > 0) {
        start.line -= 1;
        start.column = editor.GetLineLength(start.line);
    }
    if (start.column < 0) start.column = 0;
    return start;
}

}  // namespace

bool SameSearchText(const std::string& a, const std::string& b, bool matchCase) {
    if (a.size() != b.size()) return false;
    return matchCase ? a == b : UpperSingleBytes(a) == UpperSingleBytes(b);
}

bool RunFind(EditorProxy& editor, const std::string& text, int direction, bool matchCase,
             bool wholeWord) {
    EditorRange range;
    bool forward = true;
    bool wrapAround = false;
    if (direction == kFindDown) {
        range.start = editor.GetCaretPosition(false);
    } else if (direction == kFindUp) {
        range.start = UpwardStart(editor, text);
        forward = false;
    } else {
        range.start = {0, 0};
        wrapAround = true;
    }
    range.end = range.start;
    if (!editor.FindText(range, text, matchCase, wholeWord, forward, false, wrapAround))
        return false;
    editor.SelectRange(range.start.line, range.start.column, range.end.line, range.end.column);
    editor.SetFocus();
    return true;
}

// No match spans lines, so a selection over several lines is no search text.
std::string DialogSeed(EditorProxy& editor, const FindOptions& options) {
    std::string selected = editor.GetSelectedText();
    if (selected.empty() || selected.find_first_of("\r\n") != std::string::npos)
        return options.text;
    return selected;
}

}  // namespace app
