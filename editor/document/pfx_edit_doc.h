// CPfxEditDoc: the edited text as a line table over a text arena, its file formats and options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "editor/document/editor_events.h"
#include "editor/document/row_table.h"
#include "editor/document/text_types.h"
#include "platform/document.h"

namespace platform {
class CArchive;
class CFile;
class FileMapping;
}  // namespace platform

class CPfxEditViewBase;
class EditInfo;
class EditorEventSink;

// One change in the undo history; positions are logical. Line breaks in `text` are CR LF.
struct UndoRecord {
    uint16_t flags;  // kUndoGroupStart | kUndoGroupMember | kUndoInsertion | kUndoDeletion
    uint16_t kind;   // undo kind of the group that made it, 0 outside groups
    int32_t startOffset;
    int32_t startLine;
    int32_t endOffset;
    int32_t endLine;
    int32_t textLength;
    char* text;
    TextBlock* textBlock;
};

enum : uint16_t {
    kUndoGroupStart = 0x1,
    kUndoGroupMember = 0x2,
    kUndoInsertion = 0x4,
    kUndoDeletion = 0x8,
    // The text's own CR bytes are written CR 00, so only CR LF separates its lines: set when a
    // line holds a CR LF pair of its own, which the plain form would turn into a line break.
    kUndoEscapedText = 0x10,
};

// Undo kinds: the command that made an undo group.
enum UndoKind : uint16_t {
    kUndoTyping = 1,
    kUndoDelete = 2,
    kUndoInsertAt = 3,
    kUndoPaste = 5,
    kUndoReplaceOne = 6,
    kUndoReplaceAll = 7,
    kUndoDragCopy = 8,
    kUndoDragMove = 9,
    kUndoUpperCase = 10,
    kUndoLowerCase = 11,
    kUndoSwapCase = 12,
    kUndoCapitalise = 13,
    kUndoSpacesToTabs = 14,
    kUndoSpacesToTabsLeading = 15,
    kUndoTabsToSpaces = 16,
    kUndoTrimTrailing = 17,
};

class CPfxEditDoc : public platform::CDocument {
    PFX_DECLARE_DYNCREATE(CPfxEditDoc)
public:
    CPfxEditDoc();
    ~CPfxEditDoc() override;

    // ---- Framework overrides -------------------------------------------------------------
    void Serialize(platform::CArchive& archive) override;
    // A cleared flag makes the current undo position the saved one.
    void SetModifiedFlag(bool modified = true) override;
    void OnChangedViewList() override;
    // Frees rows, text blocks and undo history; the table stays empty until the next load or
    // OnContentReady. Encoding, line-end style and wrap mode are kept.
    void DeleteContents() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;

    // Hook for refusals, failures and progress; the base does nothing and returns 0.
    virtual int OnNotice(int code, int value);
    // Guarantees one row, resets wrapping and turns the four display options on. Returns 1.
    virtual int OnContentReady(const char* path);

    // ---- Notices ---------------------------------------------------------------------------
    // Forwards to OnNotice, dropping progress while suspended or for texts under 64 KiB.
    int ReportNotice(int code, int value);

    // ---- Row and line queries (out-of-range arguments are answered, never trusted) -------
    bool IsValidLine(int line) const { return line >= 0 && line < lineCount; }
    bool IsValidPos(TextPos logical) const;
    int ClampLine(int line) const;
    int ClampOffset(int line, int offset) const;
    int ClampRow(int row) const;
    int ClampRowOffset(int row, int offset) const;
    int LineLength(int line) const;  // -1 for an invalid line
    int HeadRowOf(int row) const;
    int NextHeadRow(int row) const;      // -1 when none follows
    int PreviousHeadRow(int row) const;  // -1 when none precedes
    int RowsOfLine(int row) const;
    int LastRowOfLine(int head) const;
    EditInfo* FirstViewEditInfo() const;

    // ---- Conversions -----------------------------------------------------------------------
    // A line outside [0, lineCount) gives (0, 0).
    TextPos LogicalToRow(TextPos logical) const;
    TextPos RowToLogical(TextPos row) const;
    TextPos RowToHead(TextPos row) const;
    // An offset within the whole logical line of head row `head.line`, on the row showing it;
    // an offset at a wrap point stays at the end of the earlier row.
    TextPos HeadToRow(TextPos head) const;
    TextPos NormalizeLogical(TextPos logical) const;
    // Absolute character index counting each line break as one; -1 or beyond-end offsets
    // give 0.
    int PosToIndex(TextPos row) const;
    // An index beyond the end gives the end of the last row.
    TextPos IndexToPos(int index) const;

    // ---- Text transfer ---------------------------------------------------------------------
    int MeasureText(TextPos start, TextPos end, int style) const;
    // Copies at most `size` bytes; a line break that does not fit whole is left out.
    int CopyText(TextPos start, TextPos end, char* buffer, int size, int style) const;
    static const char* LineEndBytes(int style);
    static int LineEndLength(int style);

    // ---- Storage primitives ------------------------------------------------------------------
    void AppendRow(int index, const char* text, int length, uint32_t flags);
    void OpenRows(int index, int n);
    void RemoveRows(int index, int n);
    void InitBlankRows(int first, int n);
    void ResizeLine(int headRow, int newLength);
    // Replaces rows first .. first+oldCount-1 by newCount prepared rows; `pos` enters as an
    // offset from the text of new row pos.line and leaves as the new row showing that byte.
    void ReplaceRows(const LineRecord* newRows, int first, int oldCount, int newCount,
                     TextPos& pos);
    // Numbers head rows from fromRow on consecutively from firstNumber and sets lineCount; rows
    // after the gap (untouched by the edit that placed it) are shifted in constant time.
    void RenumberLines(int fromRow, int firstNumber);
    // The true logical line number of head row `row` while wrapping; -1 otherwise.
    int LineNumberOf(int row) const { return rows.LineNumber(row); }
    struct Allocation {
        char* bytes;
        TextBlock* block;
    };
    Allocation ArenaAllocate(int n);
    // Makes sure allocations totalling n bytes succeed without asking the system for memory, so
    // an edit can take what it needs before it changes anything.
    void ArenaReserve(int64_t n);
    void ArenaRelease(TextBlock* block, int n);
    void FreeAllRows();
    // Compacts the collected wasteful text blocks when their waste pays for a table walk.
    void CompactWhenWorthIt();
    // Reclaims the text and undo waste left while compaction was suspended, so the command
    // that ends (the undo of a replace-all) pays for it and not the next key. Never throws:
    // compaction only saves memory.
    void CompactDeferredWaste() noexcept;

    // ---- Editing primitives -------------------------------------------------------------------
    // Inserts at row position pos (only CR LF breaks a line); pos becomes the row position after
    // the text. With a view: change notice and caret; without: neither.
    void InsertText(TextPos& pos, const char* text, int length, CPfxEditViewBase* view);
    // Deletes between two row positions (start before end); start becomes the deletion point.
    void DeleteText(TextPos& start, TextPos end, CPfxEditViewBase* view);
    // Adds delta to textLength, raises TextChanged and sets the modified flag.
    void NoteChange(int64_t delta);
    // Lays out `count` consecutive logical lines starting at head row `first` as rows.
    void WrapLines(int first, int count, std::vector<LineRecord>& out);
    // Lays out every logical line again in place, line by line: `layout(head, out)` appends the
    // rows of one line (head is its head row with the line's number k); rows are rebuilt at
    // the gap, so the table never holds the old and the new layout in full at once. Sets
    // lineCount; notices progress through `progress(k)` before line k.
    void RelayoutAllLines(
        const std::function<void(const LineRecord& head, std::vector<LineRecord>& out)>& layout,
        const std::function<void(int k)>& progress);
    // While a layout batch is open, a wrapped line that a single-line edit changes becomes one
    // row, and is wrapped once when the outermost batch ends: a command that makes many edits
    // in one long line would otherwise lay it out again for every one of them. The edits of a
    // batch must not add or remove line breaks.
    void BeginLayoutBatch();
    void EndLayoutBatch();
    // After a font change: the first view rebuilds window-width rows or lays out again.
    void RefreshAfterFontChange();
    // Raises an event through the sink; true when the handler returned a result.
    bool RaiseEvent(const EditorEvent& event, int* result);

    // ---- Undo history -------------------------------------------------------------------------
    void BeginUndoGroup(uint16_t kind);
    void EndUndoGroup();
    // Makes room for the next record before the text changes, so that an edit never lands
    // without the record that undoes it.
    void ReserveRecord();
    // Takes back the newest record, for an edit that failed before it changed anything.
    void ForgetLastRecord();
    // start: head-row position before the insertion; end: row position after it.
    void RecordInsertion(TextPos start, TextPos end);
    // Row positions before the deletion; saves the text between them.
    void RecordDeletion(TextPos start, TextPos end);
    UndoRecord* LastRecord();
    UndoRecord* NextRecord();
    uint16_t LastKind() const;
    // Applies one record; returns the row position where the change ended.
    TextPos ApplyRecordRemove(UndoRecord& record);
    TextPos ApplyRecordInsert(UndoRecord& record);
    // Moves the undo position after applying; clears the modified flag at the saved position.
    void StepUndoPosition(int delta);
    void FreeUndoHistory();

    // ---- Loading and saving -----------------------------------------------------------------
    // Builds the line table from ANSI bytes into an empty table and chooses the line-end style.
    void LoadText(const char* text, int64_t length);
    void SaveAnsi(platform::CArchive& archive);
    void SaveUtf8(platform::CArchive& archive);
    void SaveUtf16LE(platform::CArchive& archive);
    void SaveUtf16BE(platform::CArchive& archive);

    // ---- Fields (names are part of the component's contract) ------------------------------
    int32_t hostWindowId = 0;
    int32_t hostUnitId = 0;
    int32_t ShowRuler = 0;
    int32_t ShowLineNumbers = 1;
    int32_t ShowWhitespace = 1;
    int32_t ShowLineBreaks = 1;
    int32_t ReadOnly = 0;
    int32_t suspendCompaction = 0;
    int32_t suspendProgress = 0;
    int32_t lexValidRow = -1;
    int32_t lexValidRowBefore = -1;
    int32_t wrapMode = 0;
    int32_t wrapColumn = 0;
    int32_t lineEndWidth = 2;
    int32_t lineEndStyle = kLineEndCrLf;
    int32_t encoding = kEncodingAnsi;
    // Whether a UTF-8 save starts with the signature EF BB BF: as the loaded UTF-8 file did;
    // documents not loaded from UTF-8 write it.
    int32_t utf8Signature = 1;
    // Characters the last load had to replace by the default character (reset by every load
    // and by a successful save, after which the file holds what the document holds).
    int64_t replacedCharacters = 0;
    int32_t bookmarkCount = 0;
    int32_t lineCount = 1;
    int64_t textLength = 0;  // 64-bit: a file may exceed 2 GiB of text
    // Counts edits whose text and rows are complete (and loads), and where the last edit ended
    // (rows), so that a caller whose edit failed afterwards (telling the views) can still
    // record it, and measurements kept for the text know when they are stale.
    uint64_t completedEdits = 0;
    TextPos lastEditEnd{0, 0};
    int32_t marginWidth = 0;
    int32_t rulerHeight = 0;
    CPfxEditViewBase* firstView = nullptr;
    CPfxEditViewBase* secondView = nullptr;
    // rowCount and spareRows mirror rows.Count() and rows.Spare(); only the line table sets them.
    int32_t rowCount = 0;
    int32_t spareRows = 0;
    RowTable rows;
    TextBlock* textBlocks = nullptr;
    // Text blocks whose waste passed their release limit, and the waste they hold, awaiting one
    // compaction walk for all of them.
    std::unordered_set<TextBlock*> wastefulBlocks;
    int64_t pendingWaste = 0;

    // Undo history.
    int32_t recordCount = 0;
    int32_t spareRecords = 0;
    int32_t growStep = 2048;
    int32_t recordLimit = 16384;
    int32_t undoPosition = 0;
    int32_t savedPosition = 0;
    uint16_t currentKind = 0;
    uint8_t groupDepth = 0;
    int32_t groupStartPending = 0;
    UndoRecord* records = nullptr;
    TextBlock* undoBlocks = nullptr;
    // Each record text in the undo arena follows a header naming its length and its record, so
    // compacting a block walks the block's bytes, not the history. A record's serial is its index
    // plus recordSerialBase, which grows by the records dropped from the front.
    uint32_t recordSerialBase = 0;

    // Where component events go; null: nowhere (tests, or before the component connects).
    EditorEventSink* eventSink = nullptr;

    // Arena block sizes are multiples of these; tiny values in tests force the rare paths.
    int arenaBlockUnit = 65520;
    int undoBlockUnit = 32768;

private:
    int32_t layoutBatchDepth = 0;
    // Undo blocks whose waste passed their release limit while compaction was held.
    std::unordered_set<TextBlock*> wastefulUndoBlocks;
    int32_t undoCompactionHold = 0;
    std::vector<int32_t> batchedLines;  // logical lines left as one row by the open batch
    // Notes the line of head row headRow for the batch; false when that needs memory it cannot get.
    bool LeaveLineForBatch(int headRow);

    class StagingDoc;
    // Loads `path` into a staging document and takes its contents only when the whole load
    // succeeded; otherwise this document is untouched.
    bool OpenStaged(const std::string& path);
    void TakeContents(CPfxEditDoc& other);
    void LoadFromFile(platform::CFile& file);
    void DecodeAndSplit(platform::FileMapping& source, int64_t size);
    // Asks the hook before replacements made while loading overwrite their file; false: refused.
    bool MayOverwriteLoadedFile(const std::string& path);
    void LoadUtf8(platform::FileMapping& source);
    void LoadUtf16BE(platform::FileMapping& source);
    void LoadUtf16LE(platform::FileMapping& source);
    void FailDecoding(int converterResult);
    void MapScratch(platform::FileMapping& mapping, int64_t size);
    // Converts every line to UTF-16 once to find the longest; 0 with notice 261 on failure.
    int LongestLineInUnits();
    template <typename WriteUnits>
    void SaveConverted(platform::CArchive& archive, const char* signature, int signatureLength,
                       WriteUnits writeUnits);
    // Stores the text between two row positions in a record, escaped when a line holds CR LF.
    void FillRecordText(UndoRecord& record, TextPos start, TextPos end);
    std::string EscapedText(TextPos start, TextPos end) const;
    void InsertEscapedText(TextPos& pos, const char* text, int length);
    // Inserts lines given one by one (their bytes may hold CR LF); see InsertText.
    void InsertLineParts(TextPos& pos, const std::vector<std::string_view>& parts,
                         CPfxEditViewBase* view);
    void CompactBlock(TextBlock* block);
    void MoveLineTo(TextBlock* fresh, int headRow);
    void FreeBlock(TextBlock* block);
    void LinkAtHead(TextBlock* block);
    UndoRecord& NewRecord(uint16_t typeBit);
    void EnsureSpareRecord();
    int ReplaceWithWrappedRows(int headRow, int oldRows, int lines, TextPos& pos);
    void DropOldestHalf();
    void ResizeRecordText(UndoRecord& record, int n);
    void ReleaseRecordText(UndoRecord& record);
    // Releases the texts of records [from, to) and compacts the blocks that became wasteful
    // once at the end, so texts about to go are never moved.
    void ReleaseRecordTexts(int from, int to);
    char* UndoAllocate(int n, uint32_t ownerSerial, TextBlock** block);
    void UndoRelease(TextBlock* block, int n);
    void CompactUndoBlocks(const std::vector<TextBlock*>& blocks);
    void CompactWastefulUndoBlocks();
    void MoveLiveTexts(TextBlock* block);
    void FreeUndoBlock(TextBlock* block);
    void LinkUndoBlock(TextBlock* block);
    uint32_t SerialOf(const UndoRecord& record) const;
    void InsertSingleLine(TextPos head, const char* text, int length, TextPos& end);
    void InsertLines(TextPos head, const std::vector<std::string_view>& parts, TextPos& end);
    int ReplaceLineRows(int headRow, int oldRows, int lines, TextPos& pos);
    // The rows of a wrapped line as they were before an edit of its text, read from the table
    // on demand: until the rows are laid out again, a continuation row still points where its
    // bytes were, so its start in the line is its distance from the line's old first byte.
    // Reading them costs nothing per row of the line, which may have millions.
    struct OldLineRows {
        const CPfxEditDoc* doc = nullptr;
        int head = 0;
        int count = 0;  // 0: the line is laid out again whole
        uintptr_t base = 0;
        int Start(int i) const;
        int Column(int i) const;
        // The first row starting after `offset` (count when none).
        int RowAfter(int offset) const;
        // The row starting exactly at `offset`, or -1.
        int RowAt(int offset) const;
    };
    // Taken before an edit of a line changes a byte; empty when the line is too short for a
    // partial layout to pay. Compaction must wait until the rows are laid out again.
    OldLineRows RowsBeforeEdit(int headRow, int oldRows) const;
    // After an edit of one wrapped line at `editAt` that changed its length by `delta`: lays
    // out the rows around the edit again and keeps the old rows from where the layouts meet.
    // pos enters as (offset in the line, 0) and leaves in rows. Returns the line's row count,
    // or -1 when the view cannot lay out part of a line (nothing was changed then).
    int RewrapAroundEdit(int headRow, const OldLineRows& old, int editAt, int delta, TextPos& pos);
    // Points rows `from`.. of a line at its (possibly moved) text and numbers them back to the
    // head; row `from` - 1 must point right already.
    void ReattachRowsOfLine(int headRow, int lineRows, int from = 1);
    // The head row of a line as the layout takes it: its true number, the whole line as one row.
    LineRecord HeadForLayout(int headRow) const;
    int LayOutEditedLine(int headRow, int oldRows, const OldLineRows& old, int editAt, int delta,
                         TextPos& pos);
    int SettleUnwrappedRows(int headRow, int oldRows, int lines, TextPos& pos);
    void SyncRowCounts();
};
