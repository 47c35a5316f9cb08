// The whole text as the component's GetText gives it: every row, the document's line ends.
#include "app/nasm/doc_view_nasm_editor.h"

#include "editor/document/pfx_edit_doc.h"
#include "editor/view/pfx_edit_view.h"

namespace nasm {

std::string DocViewNasmEditor::GetText() {
    if (m_doc.rowCount <= 0) return {};
    const TextPos start{0, 0};
    const int lastRow = m_doc.rowCount - 1;
    const TextPos end{m_doc.rows[lastRow].rowLength, lastRow};
    const int style = m_doc.lineEndStyle;
    std::string text(static_cast<size_t>(m_doc.MeasureText(start, end, style)), '\0');
    const int copied =
        m_doc.CopyText(start, end, text.data(), static_cast<int>(text.size()), style);
    text.resize(static_cast<size_t>(copied));
    return text;
}

void DocViewNasmEditor::GoToPosition(int line, int column) {
    if (m_view == nullptr) return;
    // Clamped and snapped like any host position; MoveCaret repaints the old and new rows so
    // the caret-row highlight follows.
    const TextPos row = m_doc.NormalizeLogical(TextPos{column, line});
    m_view->MoveCaret(row.offset, row.line);
}

std::string DocViewNasmEditor::DocumentPath() {
    return m_doc.GetPathName();
}

}  // namespace nasm
