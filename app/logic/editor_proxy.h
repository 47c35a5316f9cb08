// The application's typed view of its one editor unit: every property, method and event of
// the component that the application uses, with the component's own names and numbering.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/font.h"

namespace app {

class ComponentLanguage;

// Boolean properties by their component index.
enum class EditorFlag {
    ShowLineNumbers = 9,
    ShowRuler = 10,
    ShowLineBreaks = 11,
    ShowWhitespace = 12,
    ReadOnly = 13,
    OverwriteMode = 14,
    Modified = 16,
    HasSelection = 17,
    CanUndo = 18,
    CanRedo = 19,
    HasEditableText = 20,
    CanCut = 21,
    CanCopy = 22,
    CanPaste = 23,
    CanPasteColumn = 24,
    WrapOff = 25,
    ColumnSelection = 26,
};

// A logical position: line and byte column, both from 0.
struct EditorPos {
    int line = 0;
    int column = 0;
    friend bool operator==(const EditorPos&, const EditorPos&) = default;
};

struct EditorRange {
    EditorPos start;
    EditorPos end;
    friend bool operator==(const EditorRange&, const EditorRange&) = default;
};

// A message on one line, shown as a mark beside it.
struct LineMark {
    enum class Kind { Error, Warning };
    int line = 0;  // 1-based document line
    Kind kind = Kind::Error;
    std::string message;  // code-page bytes, shown when hovering the mark
    friend bool operator==(const LineMark&, const LineMark&) = default;
};

// The design-time settings a unit is created with.
struct EditorDesign {
    platform::LogFont font;
    bool showLineNumbers = true;
    bool showRuler = true;
    bool showLineBreaks = true;
    bool showWhitespace = true;
    bool readOnly = false;
    bool overwriteMode = false;
};

// Texts are bytes of the ANSI code page, as the component speaks them; file paths are the
// file system's own bytes.
class EditorProxy {
public:
    virtual ~EditorProxy() = default;

    // Gives the unit's view the keyboard focus.
    virtual void SetFocus() = 0;

    // ---- properties ----
    virtual bool Flag(EditorFlag flag) const = 0;
    virtual void SetFlag(EditorFlag flag, bool value) = 0;
    virtual platform::LogFont Font() const = 0;
    virtual void SetFont(const platform::LogFont& font) = 0;
    virtual std::string Title() const = 0;
    virtual void SetTitle(const std::string& title) = 0;

    // ---- methods ----
    // The selection, start before end; nothing selected gives false and all four -1.
    virtual bool GetSelection(EditorRange& range) = 0;
    virtual int DeleteRange(int startLine, int startColumn, int endLine, int endColumn) = 0;
    virtual bool ChangeCase(bool toLower) = 0;
    virtual bool LoadFromFile(const std::string& path) = 0;
    // Saves to the path. A document that lost characters when it was loaded is written back
    // over the file it came from only with `allowLossy`; otherwise that save fails.
    virtual bool SaveToFile(const std::string& path, bool allowLossy) = 0;
    virtual void SetLanguage(const ComponentLanguage& language) = 0;
    virtual EditorPos GetCaretPosition(bool visualColumn) = 0;
    virtual int NextBookmark(int line, bool wrap) = 0;
    virtual int GoToPosition(int line, int column) = 0;
    // mode omitted (toggle) when nothing is given.
    virtual void ToggleBookmark(int line, bool redraw) = 0;
    virtual int Print() = 0;
    virtual std::string GetSelectedText() = 0;
    virtual int GetLineLength(int line) = 0;
    virtual bool FindText(EditorRange& range, const std::string& pattern, bool matchCase,
                          bool wholeWord, bool forward, bool markAll, bool wrapAround) = 0;
    virtual int SelectRange(int startLine, int startColumn, int endLine, int endColumn) = 0;
    virtual std::string GetText() = 0;
    virtual int TabsToSpaces() = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual int CapitaliseWords() = 0;
    virtual int PrintPreview() = 0;
    virtual void Cut(bool append) = 0;
    virtual int Paste(int line, int column, int mode) = 0;
    virtual void Copy(bool append) = 0;
    virtual int Undo() = 0;
    virtual int Redo() = 0;
    virtual int SwapCase() = 0;
    virtual int PreviousBookmark(int line, bool wrap) = 0;
    virtual int GoToMatchingWord() = 0;
    virtual int GetLineCount() = 0;
    virtual int ReplaceText(const EditorRange& range, const std::string& pattern,
                            const std::string& replacement, bool matchCase, bool wholeWord,
                            bool replaceOne, bool inSelection) = 0;
    virtual int GetTextLength() = 0;
    virtual int SpacesToTabs(bool leadingOnly) = 0;
    virtual void ClearBookmarks() = 0;
    virtual int TrimTrailingBlanks() = 0;
    virtual int InsertTextAt(int line, int column, const std::string& text) = 0;

    // Characters of the last loaded file that the code page could not hold (they were
    // replaced by its default character); 0 for a new document.
    virtual int LostCharacterCount() = 0;
    // Where the last context-menu request was made, in screen pixels: at the mouse, or just
    // below the caret for the Menu key and Shift+F10. False before any request.
    virtual bool ContextMenuScreenPoint(int& x, int& y) = 0;

    // ---- line annotations ----
    // Replaces every line mark; {} clears them.
    virtual void SetLineMarks(const std::vector<LineMark>& marks) = 0;
    // Text shown in the bytes margin beside each line (code-page bytes; lines absent show
    // nothing); replaces all.
    virtual void SetLineBytesTexts(const std::vector<std::pair<int, std::string>>& texts) = 0;
    virtual void SetBytesMarginVisible(bool visible) = 0;
    // Marks a line as the one about to run, scrolled into sight; 1-based, 0 removes the mark.
    virtual void SetExecutionLine(int line) = 0;

    // ---- events ----
    std::function<void()> onCaretMoved;
    std::function<void()> onContextMenuRequested;
    // A paste or drop replaced this many characters the code page lacks by its default one.
    std::function<void(int)> onCharactersLost;
};

}  // namespace app
