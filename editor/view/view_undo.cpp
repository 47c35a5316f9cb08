// Undo and Redo: applying whole groups of history records and restoring the caret.
#include <optional>

#include "editor/document/layout_batch.h"
#include "editor/view/char_boundary.h"
#include "editor/view/pfx_edit_view.h"

namespace {
// Keeps compaction and progress notices off while a replace-all group is applied, and turns
// them on again on every way out.
class SuspendDuring {
public:
    SuspendDuring(CPfxEditDoc& doc, bool active) : m_doc(doc), m_active(active) {
        if (m_active) m_doc.suspendCompaction = m_doc.suspendProgress = 1;
    }
    ~SuspendDuring() {
        if (m_active) m_doc.suspendCompaction = m_doc.suspendProgress = 0;
    }
    SuspendDuring(const SuspendDuring&) = delete;
    SuspendDuring& operator=(const SuspendDuring&) = delete;

private:
    CPfxEditDoc& m_doc;
    bool m_active;
};

// Transformations make many edits in the same lines and never add or remove a line break.
bool IsTransformation(uint16_t kind) {
    return kind >= kUndoUpperCase && kind <= kUndoTrimTrailing;
}
}  // namespace

bool CPfxEditView::CanUndo() const {
    return m_pDoc->ReadOnly == 0 && m_pDoc->undoPosition > 0;
}

bool CPfxEditView::CanRedo() const {
    return m_pDoc->ReadOnly == 0 && m_pDoc->undoPosition < m_pDoc->recordCount;
}

int CPfxEditView::Undo() {
    return ApplyHistory(true);
}

int CPfxEditView::Redo() {
    return ApplyHistory(false);
}

int CPfxEditView::ApplyHistory(bool undo) {
    if (!(undo ? CanUndo() : CanRedo())) return 0;
    ClearSelection();
    CPfxEditDoc& doc = *m_pDoc;
    const uint16_t kind = undo ? doc.LastKind() : doc.NextRecord()->kind;
    // A replace-all group is applied unwrapped and wrapped again once at the end.
    const bool replaceAll = kind == kUndoReplaceAll;
    const int keptMode = doc.wrapMode;
    const int keptColumn = doc.wrapColumn;
    if (replaceAll && keptMode != 0) SetWrapMode(0, 0);
    const int rowsBefore = doc.rowCount;
    TextPos result = CaretPos();
    {
        SuspendDuring suspend(doc, replaceAll);
        std::optional<LayoutBatch> batch;
        if (IsTransformation(kind)) batch.emplace(doc);
        if (undo) {
            for (;;) {
                UndoRecord& record = *doc.LastRecord();
                const bool insertion = (record.flags & kUndoInsertion) != 0;
                result = insertion ? doc.ApplyRecordRemove(record) : doc.ApplyRecordInsert(record);
                const bool groupEnds =
                    (record.flags & kUndoGroupStart) != 0 || (record.flags & kUndoGroupMember) == 0;
                doc.StepUndoPosition(-1);
                if (groupEnds || doc.LastRecord() == nullptr) break;
            }
        } else {
            for (;;) {
                UndoRecord& record = *doc.NextRecord();
                const bool insertion = (record.flags & kUndoInsertion) != 0;
                result = insertion ? doc.ApplyRecordInsert(record) : doc.ApplyRecordRemove(record);
                doc.StepUndoPosition(+1);
                const UndoRecord* next = doc.NextRecord();
                if (next == nullptr || (next->flags & kUndoGroupStart) != 0 ||
                    (next->flags & kUndoGroupMember) == 0) {
                    break;
                }
            }
        }
        if (batch) {
            const TextPos logical = doc.RowToLogical(result);
            batch->Close();
            result = doc.LogicalToRow(logical);
        }
    }
    if (replaceAll) doc.CompactDeferredWaste();
    // Restored text that ends in a lone lead byte pairs it with the byte after it; the caret
    // goes behind that character, never into it.
    const LineRecord& resultRow = doc.rows[result.line];
    result.offset = CharBoundaryAtOrAfter(resultRow.text, resultRow.rowLength, result.offset);
    m_nCaretRow = result.line;
    m_nCaretOffset = result.offset;
    if (replaceAll && keptMode != 0) {
        const TextPos logical = doc.RowToLogical(result);
        SetWrapMode(keptMode, keptColumn);
        const TextPos row = doc.LogicalToRow(logical);
        m_nCaretRow = row.line;
        m_nCaretOffset = row.offset;
    }
    if (doc.rowCount == rowsBefore) {
        UpdateViews(kHintRowsInPlace, 0, doc.rowCount - 1);
    } else {
        UpdateViews(kHintRowsFrom, 0, -1);
    }
    ScrollCaretIntoView();
    KeepRowsInsideTextArea();  // undone lines may have widened the line-number column
    return 1;
}
