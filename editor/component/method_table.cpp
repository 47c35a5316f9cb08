// The 49-entry method table: number, name, parameters, result and the adapter of each method.
#include <algorithm>
#include <climits>

#include "editor/component/method_support.h"

namespace {

using V = ValueType;
using Owner = MethodEntry::Owner;

HostValue Nothing() {
    return HostValue::None();
}

// Writes a logical position into two reference arguments.
void StorePosition(const MethodArgs& args, size_t first, TextPos pos) {
    // The line goes into args[first] and the offset into args[first + 1], so with first 2
    // GetSelection's end lands in endLine and endColumn; Store is called through the const
    // references MethodArgs hands out and writes to the host's reference argument.
    args[first].Store(pos.line);
    args[first + 1].Store(pos.offset);
}

HostValue GetSelection(CKivCodeEditorWnd& u, const MethodArgs& a) {
    TextPos start;
    TextPos end;
    // A non-zero result from GetSelectionRange means a selection exists.
    const bool selected = u.m_pView->GetSelectionRange(start, end) != 0;
    // Without a selection all four references read -1 and the result is false, whatever the view
    // left in start and end.
    if (!selected) start = end = TextPos{-1, -1};
    StorePosition(a, 0, start);
    StorePosition(a, 2, end);
    return HostValue::Bool(selected);
}

// The four integers go through in table order (start line, start column, end line, end column),
// and the view's result is returned unchanged.
HostValue DeleteRange(CKivCodeEditorWnd& u, const MethodArgs& a) {
    return HostValue::Int(u.m_pView->DeleteRange(a.Int(0), a.Int(1), a.Int(2), a.Int(3)));
}

HostValue GetCaretPosition(CKivCodeEditorWnd& u, const MethodArgs& a) {
    // Argument 0 is the visualColumn flag, so the caret's line and column go into references 1 and
    // 2.
    const TextPos caret = u.m_pView->GetCaretPosition(a.Bool(0));
    StorePosition(a, 1, caret);
    return Nothing();
}

// The screen point of the last context-menu request (the mouse, or below the caret for the
// Menu key and Shift+F10), for the host to open its menu there; false before any request.
HostValue GetContextMenuPosition(CKivCodeEditorWnd& u, const MethodArgs& a) {
    platform::Point screen{};
    // On false, x and y keep whatever the host passed in.
    if (!u.m_pView->ContextMenuScreenPoint(screen)) return HostValue::Bool(false);
    a[0].Store(screen.x);
    a[1].Store(screen.y);
    return HostValue::Bool(true);
}

HostValue GoToPosition(CKivCodeEditorWnd& u, const MethodArgs& a) {
    u.m_pView->GoToPosition(a.Int(0), a.Int(1));
    // The result is 1 whatever the arguments were.
    return HostValue::Int(1);
}

HostValue GetLineLength(CKivCodeEditorWnd& u, const MethodArgs& a) {
    // Reads the document directly, without the view; the line number goes to LineLength as given.
    return HostValue::Int(u.m_pDoc->LineLength(a.Int(0)));
}

// An end line past the last line is past the end of the text, so it clamps to that end
// (selecting to the end of the text), whatever its column.
HostValue SelectRange(CKivCodeEditorWnd& u, const MethodArgs& a) {
    int32_t endLine = a.Int(2);
    int32_t endColumn = a.Int(3);
    const CPfxEditDoc& doc = *u.m_pDoc;
    if (endLine >= doc.lineCount) {
        endLine = doc.lineCount - 1;
        endColumn = doc.LineLength(endLine);
    }
    return HostValue::Int(u.m_pView->SelectRange(a.Int(0), a.Int(1), endLine, endColumn));
}

HostValue Undo(CKivCodeEditorWnd& u, const MethodArgs&) {
    // Undo and Redo pass the view's integer result straight through.
    return HostValue::Int(u.m_pView->Undo());
}

HostValue Redo(CKivCodeEditorWnd& u, const MethodArgs&) {
    return HostValue::Int(u.m_pView->Redo());
}

HostValue GetLineCount(CKivCodeEditorWnd& u, const MethodArgs&) {
    // The document's counter, read without going through the view.
    return HostValue::Int(u.m_pDoc->lineCount);
}

HostValue GetTextLength(CKivCodeEditorWnd& u, const MethodArgs&) {
    // The length is compared as a 64-bit value and capped at INT32_MAX, so 3,000,000,000 bytes
    // read as 2,147,483,647.
    return HostValue::Int(static_cast<int32_t>(std::min<int64_t>(u.m_pDoc->textLength, INT32_MAX)));
}

HostValue InsertTextAt(CKivCodeEditorWnd& u, const MethodArgs& a) {
    // The text is held in a local so its buffer lives through the call; passing its size rather
    // than relying on a terminator keeps any bytes after an embedded zero.
    const std::string text = a.Text(2);
    return HostValue::Int(u.m_pView->InsertTextAt(a.Int(0), a.Int(1), text.data(),
                                                  static_cast<int>(text.size())));
}

HostValue ChangeCase(CKivCodeEditorWnd& u, const MethodArgs& a) {
    // Argument 0 is toLower; the view's flag comes back as the host's Bool.
    return HostValue::Bool(u.m_pView->ChangeCase(a.Bool(0)));
}

HostValue NextBookmark(CKivCodeEditorWnd& u, const MethodArgs& a) {
    // The line and the wrap flag pass through and the view's integer is the result;
    // PreviousBookmark below takes the same pair.
    return HostValue::Int(u.m_pView->NextBookmark(a.Int(0), a.Bool(1)));
}

HostValue PreviousBookmark(CKivCodeEditorWnd& u, const MethodArgs& a) {
    return HostValue::Int(u.m_pView->PreviousBookmark(a.Int(0), a.Bool(1)));
}

// An omitted mode toggles.
HostValue SetBookmark(CKivCodeEditorWnd& u, const MethodArgs& a) {
    // An omitted mode, which the table marks with a third field, becomes 3; any given value,
    // including 0, passes through as is.
    const int mode = a[0].IsNone() ? 3 : a.Int(0);
    u.m_pView->SetBookmark(mode, a.Int(1), a.Bool(2));
    return Nothing();
}

HostValue ClearBookmarks(CKivCodeEditorWnd& u, const MethodArgs&) {
    u.m_pView->ClearBookmarks();
    return Nothing();
}

HostValue GoToMatchingWord(CKivCodeEditorWnd& u, const MethodArgs&) {
    // The view's boolean becomes 1 or 0, the integer form the host receives.
    return HostValue::Int(u.m_pView->GoToMatchingWord() ? 1 : 0);
}

HostValue GetSelectedText(CKivCodeEditorWnd& u, const MethodArgs&) {
    return HostValue::Text(u.m_pView->SelectionTransferText().bytes);
}

// The match goes back through the four references; the selection stays as it is.
HostValue FindText(CKivCodeEditorWnd& u, const MethodArgs& a) {
    TextPos start{a.Int(1), a.Int(0)};
    TextPos end{a.Int(3), a.Int(2)};
    // The pattern is held in a local so its c_str stays valid during the search.
    const std::string pattern = a.Text(4);
    // The flags follow the table: matchCase, wholeWord, forward, markAll, wrapAround; start and
    // end go to the view by name and, after a match, are what gets written back.
    if (!u.m_pView->FindText(start, end, pattern.c_str(), a.Bool(5), a.Bool(6), a.Bool(7),
                             a.Bool(8), a.Bool(9))) {
        return HostValue::Bool(false);
    }
    // With markAll set the references keep the values passed in; otherwise they receive the
    // match's start and end as line and offset pairs.
    if (!a.Bool(8)) {
        StorePosition(a, 0, start);
        StorePosition(a, 2, end);
    }
    return HostValue::Bool(true);
}

// Positions are passed by value: nothing is written back.
HostValue ReplaceText(CKivCodeEditorWnd& u, const MethodArgs& a) {
    // The range is read as in FindText; the flags are matchCase, wholeWord, replaceOne and
    // inSelection.
    TextPos start{a.Int(1), a.Int(0)};
    TextPos end{a.Int(3), a.Int(2)};
    const std::string pattern = a.Text(4);
    const std::string replacement = a.Text(5);
    // Replace-all gives the number of replacements: still non-zero exactly when it replaced.
    return HostValue::Int(u.m_pView->ReplaceText(start, end, pattern.c_str(), replacement.c_str(),
                                                 a.Bool(6), a.Bool(7), a.Bool(8), a.Bool(9)));
}

// Each of these whole-text commands turns the view's boolean into 1 or 0.
HostValue TabsToSpaces(CKivCodeEditorWnd& u, const MethodArgs&) {
    return HostValue::Int(u.m_pView->TabsToSpaces() ? 1 : 0);
}

HostValue SpacesToTabs(CKivCodeEditorWnd& u, const MethodArgs& a) {
    return HostValue::Int(u.m_pView->SpacesToTabs(a.Bool(0)) ? 1 : 0);
}

HostValue CapitaliseWords(CKivCodeEditorWnd& u, const MethodArgs&) {
    return HostValue::Int(u.m_pView->CapitaliseWords() ? 1 : 0);
}

HostValue SwapCase(CKivCodeEditorWnd& u, const MethodArgs&) {
    return HostValue::Int(u.m_pView->SwapCase() ? 1 : 0);
}

HostValue TrimTrailingBlanks(CKivCodeEditorWnd& u, const MethodArgs&) {
    return HostValue::Int(u.m_pView->TrimTrailingBlanks() ? 1 : 0);
}

// Nothing without a selection; otherwise the copy step's result (the deletion follows it).
HostValue Cut(CKivCodeEditorWnd& u, const MethodArgs& a) {
    if (!u.m_pView->HasSelection()) return Nothing();
    // A selection is known to exist here; append is passed to the view's cut.
    return HostValue::Int(u.m_pView->Cut(a.Bool(0)));
}

HostValue Copy(CKivCodeEditorWnd& u, const MethodArgs& a) {
    // Unlike Cut there is no selection check, so the view's own result comes back even with
    // nothing selected.
    return HostValue::Int(u.m_pView->Copy(a.Bool(0)));
}

// Modes outside 1 to 2 are the normal paste.
HostValue Paste(CKivCodeEditorWnd& u, const MethodArgs& a) {
    // Mode 5 or -1 becomes 0 while 2 stays 2; the line and column pass through unchecked.
    const int mode = a.Int(2) == 1 || a.Int(2) == 2 ? a.Int(2) : 0;
    return HostValue::Int(u.m_pView->Paste(a.Int(0), a.Int(1), mode));
}

HostValue Print(CKivCodeEditorWnd& u, const MethodArgs&) {
    // Prints directly through the view, without the preview handshake PrintPreview uses.
    return HostValue::Int(u.m_pView->PrintDocument());
}

// Shared parameter descriptions for the entries that take a plain line and column.
const MethodParam kLine{"line", V::Int};
const MethodParam kColumn{"column", V::Int};

}  // namespace

// Built once, on the first call, as a function-local static. Each entry's number equals its
// position, which ComponentTestHost::Call relies on when it indexes the table by number. Unit
// entries go through OnUnit, which skips the handler without a unit or its view; record entries go
// through OnRecord. SetBookmark's mode alone carries a third field, true, matching its handler's
// check for an omitted mode.
const std::vector<MethodEntry>& KivMethodTable() {
    static const std::vector<MethodEntry> table = {
        {0, "GetSelection", Owner::Unit,
         {{"startLine", V::IntRef}, {"startColumn", V::IntRef}, {"endLine", V::IntRef},
          {"endColumn", V::IntRef}},
         V::Bool, &OnUnit<GetSelection>},
        {1, "DeleteRange", Owner::Unit,
         {{"startLine", V::Int}, {"startColumn", V::Int}, {"endLine", V::Int}, {"endColumn", V::Int}},
         V::Int, &OnUnit<DeleteRange>},
        {2, "ChangeCase", Owner::Unit, {{"toLower", V::Bool}}, V::Bool, &OnUnit<ChangeCase>},
        {3, "LoadFromFile", Owner::Unit, {{"path", V::Text}}, V::Bool, &OnUnit<LoadFromFileMethod>},
        {4, "SaveToFile", Owner::Unit, {{"path", V::Text}}, V::Bool, &OnUnit<SaveToFileMethod>},
        {5, "SetLanguage", Owner::Unit, {{"language", V::Record}}, V::None,
         &OnUnit<SetLanguageMethod>},
        {6, "GetCaretPosition", Owner::Unit,
         {{"visualColumn", V::Bool}, {"line", V::IntRef}, {"column", V::IntRef}}, V::None,
         &OnUnit<GetCaretPosition>},
        {7, "NextBookmark", Owner::Unit, {kLine, {"wrap", V::Bool}}, V::Int,
         &OnUnit<NextBookmark>},
        {8, "GoToPosition", Owner::Unit, {kLine, kColumn}, V::Int, &OnUnit<GoToPosition>},
        {9, "SetBookmark", Owner::Unit, {{"mode", V::Int, true}, kLine, {"redraw", V::Bool}},
         V::None, &OnUnit<SetBookmark>},
        {10, "Print", Owner::Unit, {}, V::Int, &OnUnit<Print>},
        {11, "GetSelectedText", Owner::Unit, {}, V::Text, &OnUnit<GetSelectedText>},
        {12, "GetLineLength", Owner::Unit, {kLine}, V::Int, &OnUnit<GetLineLength>},
        {13, "FindText", Owner::Unit,
         {{"startLine", V::IntRef}, {"startColumn", V::IntRef}, {"endLine", V::IntRef},
          {"endColumn", V::IntRef}, {"pattern", V::Text}, {"matchCase", V::Bool},
          {"wholeWord", V::Bool}, {"forward", V::Bool}, {"markAll", V::Bool},
          {"wrapAround", V::Bool}},
         V::Bool, &OnUnit<FindText>},
        {14, "SelectRange", Owner::Unit,
         {{"startLine", V::Int}, {"startColumn", V::Int}, {"endLine", V::Int}, {"endColumn", V::Int}},
         V::Int, &OnUnit<SelectRange>},
        {15, "GetText", Owner::Unit, {}, V::Text, &OnUnit<GetTextMethod>},
        {16, "TabsToSpaces", Owner::Unit, {}, V::Int, &OnUnit<TabsToSpaces>},
        {17, "SetText", Owner::Unit, {{"text", V::Text}}, V::None, &OnUnit<SetTextMethod>},
        {18, "CapitaliseWords", Owner::Unit, {}, V::Int, &OnUnit<CapitaliseWords>},
        {19, "SetKeywordCaseSensitive", Owner::Record, {{"flag", V::Bool}}, V::None,
         &OnRecord<SetKeywordCaseSensitiveMethod>},
        {20, "SetDelimiters", Owner::Record, {{"characters", V::Text}}, V::None,
         &OnRecord<SetDelimitersMethod>},
        {21, "SetRule", Owner::Record,
         {{"slot", V::Int}, {"openText", V::Text}, {"closeText", V::Text}}, V::None,
         &OnRecord<SetRuleMethod>},
        {22, "SetClassColour", Owner::Record, {{"classIndex", V::Int}, {"colour", V::Int}},
         V::None, &OnRecord<SetClassColourMethod>},
        {23, "AddKeywordClass", Owner::Record, {{"name", V::Text}, {"colour", V::Int}}, V::Int,
         &OnRecord<AddKeywordClassMethod>},
        {24, "AddKeyword", Owner::Record, {{"classIndex", V::Int}, {"word", V::Text}}, V::None,
         &OnRecord<AddKeywordMethod>},
        {25, "PrintPreview", Owner::Unit, {}, V::Int, &OnUnit<PrintPreviewMethod>},
        {26, "Cut", Owner::Unit, {{"append", V::Bool}}, V::Int, &OnUnit<Cut>},
        {27, "Paste", Owner::Unit, {kLine, kColumn, {"mode", V::Int}}, V::Int, &OnUnit<Paste>},
        {28, "Copy", Owner::Unit, {{"append", V::Bool}}, V::Int, &OnUnit<Copy>},
        {29, "Undo", Owner::Unit, {}, V::Int, &OnUnit<Undo>},
        {30, "Redo", Owner::Unit, {}, V::Int, &OnUnit<Redo>},
        {31, "SwapCase", Owner::Unit, {}, V::Int, &OnUnit<SwapCase>},
        {32, "PreviousBookmark", Owner::Unit, {kLine, {"wrap", V::Bool}}, V::Int,
         &OnUnit<PreviousBookmark>},
        {33, "GoToMatchingWord", Owner::Unit, {}, V::Int, &OnUnit<GoToMatchingWord>},
        {34, "GetLineCount", Owner::Unit, {}, V::Int, &OnUnit<GetLineCount>},
        {35, "ReplaceText", Owner::Unit,
         {{"startLine", V::Int}, {"startColumn", V::Int}, {"endLine", V::Int},
          {"endColumn", V::Int}, {"pattern", V::Text}, {"replacement", V::Text},
          {"matchCase", V::Bool}, {"wholeWord", V::Bool}, {"replaceOne", V::Bool},
          {"inSelection", V::Bool}},
         V::Int, &OnUnit<ReplaceText>},
        {36, "GetTextLength", Owner::Unit, {}, V::Int, &OnUnit<GetTextLength>},
        {37, "SpacesToTabs", Owner::Unit, {{"leadingOnly", V::Bool}}, V::Int,
         &OnUnit<SpacesToTabs>},
        {38, "ClearBookmarks", Owner::Unit, {}, V::None, &OnUnit<ClearBookmarks>},
        {39, "TrimTrailingBlanks", Owner::Unit, {}, V::Int, &OnUnit<TrimTrailingBlanks>},
        {40, "InsertTextAt", Owner::Unit, {kLine, kColumn, {"text", V::Text}}, V::Int,
         &OnUnit<InsertTextAt>},
        {41, "KivCodeEditTypeInfo", Owner::Record, {}, V::None, &OnRecord<ConstructLanguageRecord>},
        {42, "~KivCodeEditTypeInfo", Owner::Record, {}, V::None, &OnRecord<DestroyLanguageRecord>},
        {43, "GetContextMenuPosition", Owner::Unit, {{"x", V::IntRef}, {"y", V::IntRef}}, V::Bool,
         &OnUnit<GetContextMenuPosition>},
        {44, "SetWrapMode", Owner::Record, {{"mode", V::Int}, {"column", V::Int}}, V::None,
         &OnRecord<SetWrapModeMethod>},
        // Lists are "line<TAB>kind<TAB>text" lines, lines from 0; marks: kind 1 error, 2 warning.
        {45, "SetLineMarks", Owner::Unit, {{"marks", V::Text}}, V::None,
         &OnUnit<SetLineMarksMethod>},
        {46, "SetLineBytesTexts", Owner::Unit, {{"texts", V::Text}}, V::None,
         &OnUnit<SetLineBytesTextsMethod>},
        {47, "SetBytesMarginVisible", Owner::Unit, {{"visible", V::Bool}}, V::None,
         &OnUnit<SetBytesMarginVisibleMethod>},
        {48, "SetExecutionLine", Owner::Unit, {kLine}, V::None, &OnUnit<SetExecutionLineMethod>},
    };
    // A reference to the static, valid for the rest of the program.
    return table;
}
