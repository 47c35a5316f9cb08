// The methods that move whole texts: GetText, SetText, LoadFromFile and SaveToFile.
#include <climits>
#include <memory>

#include "editor/component/method_support.h"

namespace {

// Lays the views out for the text now in the document (the frame's initial update), keeping
// the wrap setting: fresh rows are unwrapped, so the setting is applied to them again.
void ShowNewText(CKivCodeEditorWnd& unit, int32_t wrapMode, int32_t wrapColumn) {
    CPfxEditDoc& doc = *unit.m_pDoc;
    doc.wrapMode = 0;
    doc.wrapColumn = 0;
    unit.InitialUpdateFrame(&doc, false);
    if (wrapMode != 0 && unit.m_pView != nullptr) unit.m_pView->SetWrapMode(wrapMode, wrapColumn);
}

}  // namespace

// The logical lines joined by the document's own line-end bytes.
HostValue GetTextMethod(CKivCodeEditorWnd& unit, const MethodArgs&) {
    const CPfxEditDoc& doc = *unit.m_pDoc;
    if (doc.rowCount == 0) return HostValue::Text("");
    const int last = doc.rowCount - 1;
    const TextPos start{0, 0};
    const TextPos end{doc.rows[last].rowLength, last};
    const int length = doc.MeasureText(start, end, doc.lineEndStyle);
    std::string text(static_cast<size_t>(length), '\0');
    text.resize(static_cast<size_t>(doc.CopyText(start, end, text.data(), length, doc.lineEndStyle)));
    return HostValue::Text(std::move(text));
}

HostValue SetTextMethod(CKivCodeEditorWnd& unit, const MethodArgs& args) {
    CPfxEditDoc& doc = *unit.m_pDoc;
    const std::string text = args.Text(0);
    const int32_t wrapMode = doc.wrapMode;
    const int32_t wrapColumn = doc.wrapColumn;
    doc.DeleteContents();
    doc.LoadText(text.data(), static_cast<int64_t>(text.size()));
    if (doc.rowCount == 0) doc.AppendRow(0, nullptr, 0, 0);
    ShowNewText(unit, wrapMode, wrapColumn);
    // The host's text is not the saved one, so no point of the new history is: undoing back
    // to the start must leave the document modified.
    doc.savedPosition = -1;
    doc.SetModifiedFlag(true);
    return HostValue::None();
}

// The file is loaded into a document of its own, which replaces the unit's document only when
// the whole load succeeded: a missing, unreadable or undecodable file leaves the text, its
// undo history, path, title and modified flag exactly as they were.
HostValue LoadFromFileMethod(CKivCodeEditorWnd& unit, const MethodArgs& args) {
    const std::string path = args.Text(0);
    CKivCodeEditorDoc& current = *unit.m_pDoc;
    auto loaded = std::make_unique<CKivCodeEditorDoc>();
    loaded->noticeObserver = current.noticeObserver;  // failures are reported as the unit's
    loaded->ReadOnly = current.ReadOnly;
    loaded->arenaBlockUnit = current.arenaBlockUnit;
    loaded->undoBlockUnit = current.undoBlockUnit;
    if (path.empty() || !loaded->OnOpenDocument(path)) return HostValue::Bool(false);
    unit.ReplaceDocument(loaded.release());
    ShowNewText(unit, 0, 0);
    return HostValue::Bool(true);
}

HostValue SaveToFileMethod(CKivCodeEditorWnd& unit, const MethodArgs& args) {
    const std::string path = args.Text(0);
    CPfxEditDoc& doc = *unit.m_pDoc;
    if (path.empty() || !doc.OnSaveDocument(path)) return HostValue::Bool(false);
    doc.SetPathName(path);
    // Saving under a new name makes the document ready again, display options included.
    if (unit.m_pView != nullptr) unit.m_pView->UpdateViews(kHintEverything, 0, -1);
    return HostValue::Bool(true);
}
