// CPfxEditDoc: framework overrides, notices and row/line queries.
#include "editor/document/pfx_edit_doc.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <cstring>

#include "editor/document/line_rows_search.h"
#include "editor/document/pfx_edit_view_base.h"

PFX_IMPLEMENT_DYNAMIC(CPfxEditViewBase, platform::CView)
PFX_IMPLEMENT_DYNCREATE(CPfxEditDoc, platform::CDocument)

CPfxEditDoc::CPfxEditDoc() = default;

CPfxEditDoc::~CPfxEditDoc() {
    // Releases the rows, text blocks and undo history.
    DeleteContents();
}

void CPfxEditDoc::SetModifiedFlag(bool modified) {
    // The saved undo position is set before the framework flag changes.
    if (!modified) savedPosition = undoPosition;
    CDocument::SetModifiedFlag(modified);
}

// Keeps the first two edit views in list order. Other view kinds are skipped, and any later edit
// views are ignored.
void CPfxEditDoc::OnChangedViewList() {
    firstView = nullptr;
    secondView = nullptr;
    for (platform::CView* view : Views()) {
        auto* editView = dynamic_cast<CPfxEditViewBase*>(view);
        if (editView == nullptr) continue;
        if (firstView == nullptr) {
            firstView = editView;
        } else {
            secondView = editView;
            break;
        }
    }
    CDocument::OnChangedViewList();
}

void CPfxEditDoc::DeleteContents() {
    FreeAllRows();
    FreeUndoHistory();
    bookmarkCount = 0;
    textLength = 0;
    lineCount = 1;
    lexValidRow = -1;
    lexValidRowBefore = -1;
    // Clearing the suspend counters means a later load starts with compaction and progress
    // enabled.
    suspendCompaction = 0;
    suspendProgress = 0;
}

bool CPfxEditDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return false;
    // A new document gets its single empty row here.
    OnContentReady(nullptr);
    return true;
}

bool CPfxEditDoc::OnOpenDocument(const std::string& path) {
    // OpenStaged leaves this document untouched on failure, so the path is set only after a whole
    // load.
    if (!OpenStaged(path)) return false;
    SetPathName(path);
    OnContentReady(path.c_str());
    return true;
}

bool CPfxEditDoc::OnSaveDocument(const std::string& path) {
    // This is computed before saving, while GetPathName still names the old file. A save under
    // another name, or of a read-only document, makes the content ready again for the new path.
    const bool readyAgain = ReadOnly != 0 || path != GetPathName();
    if (!MayOverwriteLoadedFile(path)) return false;
    if (!CDocument::OnSaveDocument(path)) return false;
    // After a successful save the file holds the document's text, so the lossy-save question is
    // not asked again.
    replacedCharacters = 0;
    if (readyAgain) {
        SetPathName(path);
        // Rows stay laid out as they are, so the wrap setting that made them stays too.
        const int32_t keptMode = wrapMode;
        const int32_t keptColumn = wrapColumn;
        OnContentReady(path.c_str());
        wrapMode = keptMode;
        wrapColumn = keptColumn;
    }
    return true;
}

bool CPfxEditDoc::MayOverwriteLoadedFile(const std::string& path) {
    // The question is asked only when the last load replaced characters and the target is the
    // loaded file, by name or by filesystem identity. An error in the identity check counts as a
    // different file.
    if (replacedCharacters <= 0 || GetPathName().empty()) return true;
    std::error_code ignored;
    const bool sameFile =
        path == GetPathName() || std::filesystem::equivalent(path, GetPathName(), ignored);
    if (!sameFile) return true;
    const int count = static_cast<int>(std::min<int64_t>(replacedCharacters, INT_MAX));
    // A nonzero answer from the hook allows the save.
    if (ReportNotice(kNoticeLossySave, count) != 0) return true;
    SetLastError("Cannot save " + path + ": " + std::to_string(replacedCharacters) +
                 " characters of the file are not in the code page and would be lost");
    return false;
}

int CPfxEditDoc::OnNotice(int code, int value) {
    return 0;
}

int CPfxEditDoc::OnContentReady(const char* path) {
    // Makes sure the row queries always have at least one row. It also turns wrapping off and the
    // four display options on.
    if (rowCount == 0) AppendRow(0, nullptr, 0, 0);
    wrapMode = 0;
    wrapColumn = 0;
    ShowRuler = ShowLineNumbers = ShowWhitespace = ShowLineBreaks = 1;
    return 1;
}

int CPfxEditDoc::ReportNotice(int code, int value) {
    // Only progress notices are filtered. For example, a 60000-byte text reports no progress.
    if (code == kNoticeProgress && (suspendProgress != 0 || textLength < 65536)) return 0;
    return OnNotice(code, value);
}

bool CPfxEditDoc::IsValidPos(TextPos logical) const {
    if (!IsValidLine(logical.line)) return false;
    // An offset equal to the line length, the end of the line, is valid.
    return logical.offset >= 0 && logical.offset <= LineLength(logical.line);
}

int CPfxEditDoc::ClampLine(int line) const {
    // With lineCount at 0, the upper bound stays at 0.
    return std::clamp(line, 0, std::max(lineCount - 1, 0));
}

int CPfxEditDoc::ClampOffset(int line, int offset) const {
    return std::clamp(offset, 0, std::max(LineLength(ClampLine(line)), 0));
}

int CPfxEditDoc::ClampRow(int row) const {
    return std::clamp(row, 0, std::max(rowCount - 1, 0));
}

int CPfxEditDoc::ClampRowOffset(int row, int offset) const {
    if (rowCount == 0) return 0;
    // An empty table returns before any row is read.
    return std::clamp(offset, 0, rows[ClampRow(row)].rowLength);
}

int CPfxEditDoc::LineLength(int line) const {
    if (!IsValidLine(line)) return -1;
    const TextPos head = LogicalToRow(TextPos{0, line});
    // On a head row, `lineLengthOrBack` holds the whole line's length.
    return rows[head.line].lineLengthOrBack;
}

int CPfxEditDoc::HeadRowOf(int row) const {
    row = ClampRow(row);
    if (rowCount == 0) return 0;
    const LineRecord& record = rows[row];
    // A continuation row stores its distance back to the head. For example, row 12 with 3 gives
    // head 9.
    return (record.flags & kRowContinuation) != 0 ? row - record.lineLengthOrBack : row;
}

int CPfxEditDoc::NextHeadRow(int row) const {
    if (rowCount == 0 || row < 0 || row >= rowCount) {
        // For an out-of-range row, the search runs forward from row + 1. For example, -1 finds the
        // first head, and a row at or past rowCount gives -1.
        for (int r = row + 1; r < rowCount; ++r) {
            if ((rows[r].flags & kRowContinuation) == 0) return r;
        }
        return -1;
    }
    const int next = LastRowOfLine(HeadRowOf(row)) + 1;
    return next < rowCount ? next : -1;
}

int CPfxEditDoc::LastRowOfLine(int head) const {
    // A predicate that is always true makes this the line's last row.
    return LastRowOfLineWhere(rows, rowCount, head, [](const LineRecord&) { return true; });
}

int CPfxEditDoc::PreviousHeadRow(int row) const {
    const int head = HeadRowOf(row);
    // The first line, or an empty table, has no previous head.
    return head <= 0 ? -1 : HeadRowOf(head - 1);
}

int CPfxEditDoc::RowsOfLine(int row) const {
    const int head = HeadRowOf(row);
    // An empty table still counts one row.
    if (rowCount == 0) return 1;
    return LastRowOfLine(head) - head + 1;
}

EditInfo* CPfxEditDoc::FirstViewEditInfo() const {
    return firstView != nullptr ? firstView->GetEditInfo() : nullptr;
}

void CPfxEditDoc::RefreshAfterFontChange() {
    // Without a first view, a font change does nothing here.
    if (firstView != nullptr) firstView->RefreshAfterFontChange();
}
