// EditorProxy over the component: properties by index, methods by number, events by number.
#pragma once

#include <cstdint>
#include <vector>

#include "app/logic/editor_proxy.h"
#include "app/logic/unit_host.h"
#include "editor/component/kiv_code_editor.h"

namespace app {

// Component indices and numbers the application uses.
enum EditorProperty { kPropertyFont = 8, kPropertyTitle = 15, kPropertyLostCharacters = 27 };
// These numbers must match the component's own method numbers, since Call passes them through
// unchanged. Numbers skipped here (19 to 24, 41, 42, 44) are ones this application does not call.
enum EditorMethod {
    kGetSelection = 0,
    kDeleteRange = 1,
    kChangeCase = 2,
    kLoadFromFile = 3,
    kSaveToFile = 4,
    kSetLanguage = 5,
    kGetCaretPosition = 6,
    kNextBookmark = 7,
    kGoToPosition = 8,
    kSetBookmark = 9,
    kPrint = 10,
    kGetSelectedText = 11,
    kGetLineLength = 12,
    kFindText = 13,
    kSelectRange = 14,
    kGetText = 15,
    kTabsToSpaces = 16,
    kSetText = 17,
    kCapitaliseWords = 18,
    kPrintPreview = 25,
    kCut = 26,
    kPaste = 27,
    kCopy = 28,
    kUndo = 29,
    kRedo = 30,
    kSwapCase = 31,
    kPreviousBookmark = 32,
    kGoToMatchingWord = 33,
    kGetLineCount = 34,
    kReplaceText = 35,
    kGetTextLength = 36,
    kSpacesToTabs = 37,
    kClearBookmarks = 38,
    kTrimTrailingBlanks = 39,
    kInsertTextAt = 40,
    kGetContextMenuPosition = 43,
    kSetLineMarks = 45,
    kSetLineBytesTexts = 46,
    kSetBytesMarginVisible = 47,
    kSetExecutionLine = 48,
};
// OnEvent compares against these three numbers only; every other event number the host delivers is
// ignored.
enum EditorEvent {
    kEventContextMenuRequested = 7,
    kEventCaretMoved = 8,
    kEventCharactersLost = 9,
};

// The design record the component creates a unit from.
std::vector<uint8_t> DesignData(const EditorDesign& design);

// Speaks to a unit the host has created; the host delivers the unit's events to OnEvent. Who
// created the unit destroys it.
class ComponentEditor : public EditorProxy {
public:
    // Holds a reference to the host, which must outlive the proxy, and the unit's number, which
    // every read, write and call passes along.
    ComponentEditor(UnitHost& host, int unit);
    // Copying is deleted, so exactly one proxy object stands for the unit it was built with.
    ComponentEditor(const ComponentEditor&) = delete;
    ComponentEditor& operator=(const ComponentEditor&) = delete;

    // The number given at construction, unchanged for the proxy's life.
    int UnitNumber() const { return m_unit; }
    void SetFocus() override;

    // Property reads and writes, method calls: the component's own entry points.
    HostValue Read(int index) const;
    // Writes the value to the given property index of this unit through the host.
    void Write(int index, const HostValue& value);
    // The arguments are taken by value and moved on to the host; IntRef arguments let the
    // component write results back into the caller's variables.
    HostValue Call(int number, std::vector<HostValue> args);

    // Delivers an event of this unit to the proxy's handlers.
    void OnEvent(int number, const std::vector<HostValue>& args = {});

    // The flag's value doubles as the property index read and written.
    bool Flag(EditorFlag flag) const override;
    void SetFlag(EditorFlag flag, bool value) override;
    // Font and SetFont convert between LogFont and the component's fixed-size font block.
    platform::LogFont Font() const override;
    void SetFont(const platform::LogFont& font) override;
    std::string Title() const override;
    void SetTitle(const std::string& title) override;

    bool GetSelection(EditorRange& range) override;
    int DeleteRange(int startLine, int startColumn, int endLine, int endColumn) override;
    bool ChangeCase(bool toLower) override;
    bool LoadFromFile(const std::string& path) override;
    // With allowLossy set, clears the document's replaced-character count before saving, which
    // reaches past the host's calls to the unit itself.
    bool SaveToFile(const std::string& path, bool allowLossy) override;
    void SetLanguage(const ComponentLanguage& language) override;
    EditorPos GetCaretPosition(bool visualColumn) override;
    int NextBookmark(int line, bool wrap) override;
    int GoToPosition(int line, int column) override;
    void ToggleBookmark(int line, bool redraw) override;
    int Print() override;
    std::string GetSelectedText() override;
    int GetLineLength(int line) override;
    bool FindText(EditorRange& range, const std::string& pattern, bool matchCase, bool wholeWord,
                  bool forward, bool markAll, bool wrapAround) override;
    int SelectRange(int startLine, int startColumn, int endLine, int endColumn) override;
    std::string GetText() override;
    int TabsToSpaces() override;
    void SetText(const std::string& text) override;
    int CapitaliseWords() override;
    int PrintPreview() override;
    void Cut(bool append) override;
    int Paste(int line, int column, int mode) override;
    void Copy(bool append) override;
    int Undo() override;
    int Redo() override;
    int SwapCase() override;
    int PreviousBookmark(int line, bool wrap) override;
    int GoToMatchingWord() override;
    int GetLineCount() override;
    int ReplaceText(const EditorRange& range, const std::string& pattern,
                    const std::string& replacement, bool matchCase, bool wholeWord, bool replaceOne,
                    bool inSelection) override;
    int GetTextLength() override;
    int SpacesToTabs(bool leadingOnly) override;
    void ClearBookmarks() override;
    int TrimTrailingBlanks() override;
    int InsertTextAt(int line, int column, const std::string& text) override;
    // A property read, unlike the method calls around it.
    int LostCharacterCount() override;
    bool ContextMenuScreenPoint(int& x, int& y) override;
    // Takes 1-based lines and sends them 0-based, dropping any below 1.
    void SetLineMarks(const std::vector<LineMark>& marks) override;
    void SetLineBytesTexts(const std::vector<std::pair<int, std::string>>& texts) override;
    void SetBytesMarginVisible(bool visible) override;
    // Takes a 1-based line; anything below 1 is sent as -1.
    void SetExecutionLine(int line) override;

private:
    UnitHost& m_host;
    // Used in every host call; it is set once in the constructor.
    int m_unit = 0;  // the host's number for the unit
};

}  // namespace app
