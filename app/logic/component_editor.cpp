// EditorProxy over the component: properties by index, methods by number, events by number.
#include "app/logic/component_editor.h"

#include <algorithm>
#include <cstring>

#include "app/logic/component_language.h"
#include "editor/component/annotation_list.h"
#include "editor/component/design_record.h"
#include "editor/component/kiv_code_editor_wnd.h"

namespace app {
namespace {

// Short wrappers so the argument lists below stay readable.
HostValue Int(int32_t value) {
    return HostValue::Int(value);
}

HostValue Bool(bool value) {
    return HostValue::Bool(value);
}

HostValue Text(const std::string& text) {
    return HostValue::Text(text);
}

}  // namespace

// Each boolean becomes a 1 or 0 field of the record, and the font is copied as it is; the
// serialized record is what the component builds a unit from.
std::vector<uint8_t> DesignData(const EditorDesign& design) {
    DesignRecord record;
    record.font = design.font;
    record.showLineNumbers = design.showLineNumbers ? 1 : 0;
    record.showRuler = design.showRuler ? 1 : 0;
    record.showLineBreaks = design.showLineBreaks ? 1 : 0;
    record.showWhitespace = design.showWhitespace ? 1 : 0;
    record.readOnly = design.readOnly ? 1 : 0;
    record.overwriteMode = design.overwriteMode ? 1 : 0;
    return record.Serialize();
}

// Stores the host's number for the unit; this proxy neither creates nor destroys the unit.
ComponentEditor::ComponentEditor(UnitHost& host, int unit) : m_host(host), m_unit(unit) {}

void ComponentEditor::SetFocus() {
    m_host.Focus(m_unit);
}

HostValue ComponentEditor::Read(int index) const {
    return m_host.ReadProperty(m_unit, index);
}

void ComponentEditor::Write(int index, const HostValue& value) {
    m_host.WriteProperty(m_unit, index, value);
}

HostValue ComponentEditor::Call(int number, std::vector<HostValue> args) {
    return m_host.CallMethod(m_unit, number, std::move(args));
}

// Only these three event numbers reach a handler, and each handler is optional. Any other number
// is dropped, and a characters-lost event with no arguments reports 0.
void ComponentEditor::OnEvent(int number, const std::vector<HostValue>& args) {
    if (number == kEventCaretMoved && onCaretMoved) onCaretMoved();
    if (number == kEventContextMenuRequested && onContextMenuRequested) onContextMenuRequested();
    if (number == kEventCharactersLost && onCharactersLost) {
        onCharactersLost(args.empty() ? 0 : args.front().AsInt());
    }
}

// ---- properties ----

bool ComponentEditor::Flag(EditorFlag flag) const {
    // The flag's enum value is used directly as the property index.
    return Read(static_cast<int>(flag)).AsBool();
}

// Writing WrapOff wraps at the window's edge (false) or unwraps (true); a view not laid out
// yet has no width, and the flag then stays set.
void ComponentEditor::SetFlag(EditorFlag flag, bool value) {
    Write(static_cast<int>(flag), Bool(value));
}

platform::LogFont ComponentEditor::Font() const {
    // The component hands the font over as a fixed-size byte block, which is converted back into a
    // LogFont.
    const HostValue::FontBytes bytes = Read(kPropertyFont).AsFont();
    return LogFontFromBytes(bytes.data());
}

void ComponentEditor::SetFont(const platform::LogFont& font) {
    // Copies at most the block's size; a shorter serialization leaves the rest of the
    // value-initialized block zero, and a longer one is cut off.
    const std::vector<uint8_t> bytes = LogFontBytes(font);
    HostValue::FontBytes record{};
    std::memcpy(record.data(), bytes.data(), std::min(bytes.size(), record.size()));
    Write(kPropertyFont, HostValue::Font(record));
}

std::string ComponentEditor::Title() const {
    return Read(kPropertyTitle).AsText();
}

void ComponentEditor::SetTitle(const std::string& title) {
    Write(kPropertyTitle, Text(title));
}

// ---- methods ----

bool ComponentEditor::GetSelection(EditorRange& range) {
    // The four references let the component write the selection's ends straight into `range`; the
    // call's boolean result is returned as it comes.
    return Call(kGetSelection,
                {HostValue::IntRef(&range.start.line), HostValue::IntRef(&range.start.column),
                 HostValue::IntRef(&range.end.line), HostValue::IntRef(&range.end.column)})
        .AsBool();
}

int ComponentEditor::DeleteRange(int startLine, int startColumn, int endLine, int endColumn) {
    return Call(kDeleteRange, {Int(startLine), Int(startColumn), Int(endLine), Int(endColumn)})
        .AsInt();
}

bool ComponentEditor::ChangeCase(bool toLower) {
    return Call(kChangeCase, {Bool(toLower)}).AsBool();
}

bool ComponentEditor::LoadFromFile(const std::string& path) {
    return Call(kLoadFromFile, {Text(path)}).AsBool();
}

bool ComponentEditor::SaveToFile(const std::string& path, bool allowLossy) {
    // The user agreed to write the replaced characters over their file: the document need
    // not refuse that save any more.
    CKivCodeEditorWnd* unit = m_host.Unit(m_unit);
    // The replaced-character count is cleared on the unit's document directly, before the save
    // call. When the host no longer has the unit, the save goes ahead without clearing it.
    if (allowLossy && unit != nullptr) unit->Doc()->replacedCharacters = 0;
    return Call(kSaveToFile, {Text(path)}).AsBool();
}

void ComponentEditor::SetLanguage(const ComponentLanguage& language) {
    Call(kSetLanguage, {language.AsArgument()});
}

// The line and column arrive through the references; the call's own return value is not used, so
// `pos` keeps its default values if the component writes nothing.
EditorPos ComponentEditor::GetCaretPosition(bool visualColumn) {
    EditorPos pos;
    Call(kGetCaretPosition,
         {Bool(visualColumn), HostValue::IntRef(&pos.line), HostValue::IntRef(&pos.column)});
    return pos;
}

int ComponentEditor::NextBookmark(int line, bool wrap) {
    return Call(kNextBookmark, {Int(line), Bool(wrap)}).AsInt();
}

int ComponentEditor::GoToPosition(int line, int column) {
    return Call(kGoToPosition, {Int(line), Int(column)}).AsInt();
}

void ComponentEditor::ToggleBookmark(int line, bool redraw) {
    // The first argument is passed as none; the line and redraw flag follow it.
    Call(kSetBookmark, {HostValue::None(), Int(line), Bool(redraw)});
}

int ComponentEditor::Print() {
    return Call(kPrint, {}).AsInt();
}

std::string ComponentEditor::GetSelectedText() {
    return Call(kGetSelectedText, {}).AsText();
}

int ComponentEditor::GetLineLength(int line) {
    return Call(kGetLineLength, {Int(line)}).AsInt();
}

bool ComponentEditor::FindText(EditorRange& range, const std::string& pattern, bool matchCase,
                               bool wholeWord, bool forward, bool markAll, bool wrapAround) {
    return Call(kFindText,
                {HostValue::IntRef(&range.start.line), HostValue::IntRef(&range.start.column),
                 HostValue::IntRef(&range.end.line), HostValue::IntRef(&range.end.column),
                 Text(pattern), Bool(matchCase), Bool(wholeWord), Bool(forward), Bool(markAll),
                 Bool(wrapAround)})
        .AsBool();
}

int ComponentEditor::SelectRange(int startLine, int startColumn, int endLine, int endColumn) {
    return Call(kSelectRange, {Int(startLine), Int(startColumn), Int(endLine), Int(endColumn)})
        .AsInt();
}

std::string ComponentEditor::GetText() {
    return Call(kGetText, {}).AsText();
}

int ComponentEditor::TabsToSpaces() {
    return Call(kTabsToSpaces, {}).AsInt();
}

void ComponentEditor::SetText(const std::string& text) {
    Call(kSetText, {Text(text)});
}

int ComponentEditor::CapitaliseWords() {
    return Call(kCapitaliseWords, {}).AsInt();
}

int ComponentEditor::PrintPreview() {
    return Call(kPrintPreview, {}).AsInt();
}

void ComponentEditor::Cut(bool append) {
    Call(kCut, {Bool(append)});
}

int ComponentEditor::Paste(int line, int column, int mode) {
    return Call(kPaste, {Int(line), Int(column), Int(mode)}).AsInt();
}

void ComponentEditor::Copy(bool append) {
    Call(kCopy, {Bool(append)});
}

int ComponentEditor::Undo() {
    return Call(kUndo, {}).AsInt();
}

int ComponentEditor::Redo() {
    return Call(kRedo, {}).AsInt();
}

int ComponentEditor::SwapCase() {
    return Call(kSwapCase, {}).AsInt();
}

int ComponentEditor::PreviousBookmark(int line, bool wrap) {
    return Call(kPreviousBookmark, {Int(line), Bool(wrap)}).AsInt();
}

int ComponentEditor::GoToMatchingWord() {
    return Call(kGoToMatchingWord, {}).AsInt();
}

int ComponentEditor::GetLineCount() {
    return Call(kGetLineCount, {}).AsInt();
}

int ComponentEditor::ReplaceText(const EditorRange& range, const std::string& pattern,
                                 const std::string& replacement, bool matchCase, bool wholeWord,
                                 bool replaceOne, bool inSelection) {
    return Call(kReplaceText,
                {Int(range.start.line), Int(range.start.column), Int(range.end.line),
                 Int(range.end.column), Text(pattern), Text(replacement), Bool(matchCase),
                 Bool(wholeWord), Bool(replaceOne), Bool(inSelection)})
        .AsInt();
}

int ComponentEditor::GetTextLength() {
    return Call(kGetTextLength, {}).AsInt();
}

int ComponentEditor::SpacesToTabs(bool leadingOnly) {
    return Call(kSpacesToTabs, {Bool(leadingOnly)}).AsInt();
}

void ComponentEditor::ClearBookmarks() {
    Call(kClearBookmarks, {});
}

int ComponentEditor::TrimTrailingBlanks() {
    return Call(kTrimTrailingBlanks, {}).AsInt();
}

int ComponentEditor::InsertTextAt(int line, int column, const std::string& text) {
    return Call(kInsertTextAt, {Int(line), Int(column), Text(text)}).AsInt();
}

int ComponentEditor::LostCharacterCount() {
    // Read from the lost-characters property rather than through a method call.
    return Read(kPropertyLostCharacters).AsInt();
}

bool ComponentEditor::ContextMenuScreenPoint(int& x, int& y) {
    // The screen point is written into x and y through the references; the boolean result is
    // passed back unchanged.
    return Call(kGetContextMenuPosition, {HostValue::IntRef(&x), HostValue::IntRef(&y)}).AsBool();
}

// Lines cross the component 0-based; kinds 1 (error) and 2 (warning).
void ComponentEditor::SetLineMarks(const std::vector<LineMark>& marks) {
    std::vector<AnnotationEntry> entries;
    for (const LineMark& mark : marks) {
        if (mark.line < 1) continue;
        entries.push_back(AnnotationEntry{
            mark.line - 1, mark.kind == LineMark::Kind::Warning ? 2 : 1, mark.message});
    }
    // All marks travel as one packed text argument, so each call replaces the whole set.
    Call(kSetLineMarks, {Text(PackAnnotations(entries))});
}

void ComponentEditor::SetLineBytesTexts(const std::vector<std::pair<int, std::string>>& texts) {
    std::vector<AnnotationEntry> entries;
    for (const auto& [line, text] : texts) {
        // Bytes texts carry kind 0 and follow the same rule: lines below 1 are dropped, the rest
        // shift to 0-based.
        if (line >= 1) entries.push_back(AnnotationEntry{line - 1, 0, text});
    }
    Call(kSetLineBytesTexts, {Text(PackAnnotations(entries))});
}

void ComponentEditor::SetBytesMarginVisible(bool visible) {
    Call(kSetBytesMarginVisible, {Bool(visible)});
}

void ComponentEditor::SetExecutionLine(int line) {
    Call(kSetExecutionLine, {Int(line >= 1 ? line - 1 : -1)});
}

}  // namespace app
