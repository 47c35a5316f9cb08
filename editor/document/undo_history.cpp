// The undo history: records grouped per command, folding of typed characters, the undo arena.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editor/document/pfx_edit_doc.h"
#include "platform/exceptions.h"

// ---- Undo arena: blocks of 32 KiB multiples holding record texts ------------------------------
//
// Every text is preceded by a header: its length (negative once released) and the serial of the
// record that owns it. Compaction walks a block's headers and finds each live text's record in
// constant time, so its cost is the block's size, whatever the length of the history.

namespace {

struct UndoTextHeader {
    int32_t length;  // < 0: released
    uint32_t owner;  // serial of the owning record
};
constexpr int kHeaderSize = static_cast<int>(sizeof(UndoTextHeader));

UndoTextHeader ReadHeader(const char* at) {
    UndoTextHeader header;
    std::memcpy(&header, at, sizeof header);
    return header;
}

void WriteHeader(char* at, int32_t length, uint32_t owner) {
    const UndoTextHeader header{length, owner};
    std::memcpy(at, &header, sizeof header);
}

char* HeaderOf(char* text) {
    return text - kHeaderSize;
}

void Unlink(TextBlock*& list, TextBlock* block) {
    if (block->prevBlock != nullptr) block->prevBlock->nextBlock = block->nextBlock;
    if (block->nextBlock != nullptr) block->nextBlock->prevBlock = block->prevBlock;
    if (list == block) list = block->nextBlock;
    block->prevBlock = block->nextBlock = nullptr;
}

}  // namespace

uint32_t CPfxEditDoc::SerialOf(const UndoRecord& record) const {
    return static_cast<uint32_t>(&record - records) + recordSerialBase;
}

char* CPfxEditDoc::UndoAllocate(int n, uint32_t ownerSerial, TextBlock** owner) {
    const int size = n + kHeaderSize;
    TextBlock* block = undoBlocks;
    while (block != nullptr && block->free < static_cast<uint32_t>(size)) block = block->nextBlock;
    if (block == nullptr) {
        const size_t bytes = TextBlock::SizeFor(size, undoBlockUnit);
        block = static_cast<TextBlock*>(std::malloc(bytes));
        if (block == nullptr) platform::ThrowMemoryException();
        block->Init(bytes);
        LinkUndoBlock(block);
    }
    WriteHeader(block->nextFree, n, ownerSerial);
    char* text = block->nextFree + kHeaderSize;
    block->nextFree += size;
    block->free -= static_cast<uint32_t>(size);
    *owner = block;
    return text;
}

void CPfxEditDoc::FreeUndoBlock(TextBlock* block) {
    Unlink(undoBlocks, block);
    wastefulUndoBlocks.erase(block);
    std::free(block);
}

// `n` counts the text and its header.
void CPfxEditDoc::UndoRelease(TextBlock* block, int n) {
    const bool wasteful = block->released >= block->releaseLimit;
    block->released += static_cast<uint32_t>(n);
    if (static_cast<int64_t>(block->capacity) - block->free - block->released <= 0) {
        FreeUndoBlock(block);
        return;
    }
    if (wasteful || block->released < block->releaseLimit) return;
    wastefulUndoBlocks.insert(block);
    CompactWastefulUndoBlocks();
}

void CPfxEditDoc::CompactWastefulUndoBlocks() {
    if (wastefulUndoBlocks.empty() || suspendCompaction != 0 || undoCompactionHold != 0) return;
    const std::vector<TextBlock*> blocks(wastefulUndoBlocks.begin(), wastefulUndoBlocks.end());
    wastefulUndoBlocks.clear();
    CompactUndoBlocks(blocks);
}

// Moves the texts still living in `blocks` to other storage and frees the blocks.
void CPfxEditDoc::CompactUndoBlocks(const std::vector<TextBlock*>& blocks) {
    // Unlink first so the texts cannot be placed back into a block being emptied.
    for (TextBlock* block : blocks) Unlink(undoBlocks, block);
    size_t done = 0;
    try {
        for (; done < blocks.size(); ++done) {
            MoveLiveTexts(blocks[done]);
            std::free(blocks[done]);
        }
    } catch (...) {
        // Out of memory: the blocks not yet emptied stay in use, every text still reachable.
        for (size_t i = done; i < blocks.size(); ++i) LinkUndoBlock(blocks[i]);
        throw;
    }
}

void CPfxEditDoc::LinkUndoBlock(TextBlock* block) {
    block->prevBlock = nullptr;
    block->nextBlock = undoBlocks;
    if (undoBlocks != nullptr) undoBlocks->prevBlock = block;
    undoBlocks = block;
}

void CPfxEditDoc::MoveLiveTexts(TextBlock* block) {
    for (char* at = block->Bytes(); at < block->nextFree;) {
        const UndoTextHeader header = ReadHeader(at);
        const int32_t length = header.length < 0 ? -header.length : header.length;
        if (header.length > 0) {
            UndoRecord& record = records[header.owner - recordSerialBase];
            TextBlock* owner;
            char* moved = UndoAllocate(length, header.owner, &owner);
            std::memcpy(moved, record.text, static_cast<size_t>(length));
            record.text = moved;
            record.textBlock = owner;
            // Released here too, so that a block left half emptied by a failure stays exact.
            WriteHeader(at, -length, 0);
            block->released += static_cast<uint32_t>(kHeaderSize + length);
        }
        at += kHeaderSize + length;
    }
}

void CPfxEditDoc::ReleaseRecordText(UndoRecord& record) {
    if (record.textLength > 0 && record.textBlock != nullptr) {
        WriteHeader(HeaderOf(record.text), -record.textLength, 0);
        UndoRelease(record.textBlock, record.textLength + kHeaderSize);
    }
    record.text = nullptr;
    record.textBlock = nullptr;
    record.textLength = 0;
}

void CPfxEditDoc::ReleaseRecordTexts(int from, int to) {
    ++undoCompactionHold;
    for (int i = from; i < to; ++i) ReleaseRecordText(records[i]);
    --undoCompactionHold;
    CompactWastefulUndoBlocks();
}

void CPfxEditDoc::ResizeRecordText(UndoRecord& record, int n) {
    const int old = record.textLength;
    if (record.text == nullptr || old == 0) {
        record.text = nullptr;
        record.textBlock = nullptr;
        record.textLength = 0;
        if (n > 0) record.text = UndoAllocate(n, SerialOf(record), &record.textBlock);
        record.textLength = n;
        return;
    }
    if (n == 0) return ReleaseRecordText(record);
    TextBlock* block = record.textBlock;
    const bool endsBlock = record.text + old == block->nextFree;
    if (endsBlock && static_cast<int64_t>(block->free) + old >= n) {
        block->free += static_cast<uint32_t>(old - n);
        block->nextFree -= old - n;
        record.textLength = n;
        WriteHeader(HeaderOf(record.text), n, SerialOf(record));
        return;
    }
    TextBlock* owner;
    char* bytes = UndoAllocate(n, SerialOf(record), &owner);
    std::memcpy(bytes, record.text, static_cast<size_t>(std::min(old, n)));
    WriteHeader(HeaderOf(record.text), -old, 0);
    record.text = bytes;
    record.textBlock = owner;
    record.textLength = n;
    UndoRelease(block, old + kHeaderSize);
}

// ---- Records --------------------------------------------------------------------------------

void CPfxEditDoc::FreeUndoHistory() {
    while (undoBlocks != nullptr) FreeUndoBlock(undoBlocks);
    std::free(records);
    records = nullptr;
    recordCount = spareRecords = 0;
    undoPosition = savedPosition = 0;
    recordSerialBase = 0;
    currentKind = 0;
    groupDepth = 0;
    groupStartPending = 0;
}

void CPfxEditDoc::BeginUndoGroup(uint16_t kind) {
    if (groupDepth == 0) {
        groupStartPending = 1;
        currentKind = kind;
    }
    ++groupDepth;
}

void CPfxEditDoc::EndUndoGroup() {
    if (groupDepth == 1) {
        groupStartPending = 0;
        currentKind = 0;
    }
    if (groupDepth > 0) --groupDepth;
}

// The first record that may stay when about half the history goes: the oldest group start at
// or after the middle, or else the start of the last group. Groups are dropped whole, because
// undoing part of one command (a replace-all of many lines) would leave text that no state
// of the document ever had. 0 when one group holds everything: nothing can go.
static int OldestKeptRecord(const UndoRecord* records, int count) {
    int lastStart = 0;
    for (int i = count / 2; i < count; ++i) {
        if ((records[i].flags & kUndoGroupStart) != 0 || (records[i].flags & kUndoGroupMember) == 0)
            return i;
    }
    for (int i = count / 2 - 1; i > 0; --i) {
        if ((records[i].flags & kUndoGroupStart) != 0 ||
            (records[i].flags & kUndoGroupMember) == 0) {
            lastStart = i;
            break;
        }
    }
    return lastStart;
}

void CPfxEditDoc::DropOldestHalf() {
    const int h = OldestKeptRecord(records, recordCount);
    ReleaseRecordTexts(0, h);
    records[h].flags |= kUndoGroupStart;
    std::memmove(records, records + h, static_cast<size_t>(recordCount - h) * sizeof(UndoRecord));
    recordSerialBase += static_cast<uint32_t>(h);
    recordCount -= h;
    undoPosition -= h;
    spareRecords += h;
    // A negative saved position can no longer be reached: the file's text is gone from history.
    savedPosition -= h;
}

UndoRecord& CPfxEditDoc::NewRecord(uint16_t typeBit) {
    // Drop the redo tail. When it held the saved position, that text cannot come back
    // through the history any more, so the saved position becomes unreachable.
    ReleaseRecordTexts(undoPosition, recordCount);
    spareRecords += recordCount - undoPosition;
    recordCount = undoPosition;
    if (savedPosition > undoPosition) savedPosition = -1;

    EnsureSpareRecord();
    UndoRecord& record = records[undoPosition];
    ++recordCount;
    ++undoPosition;
    --spareRecords;
    record = UndoRecord{0, 0, -1, -1, -1, -1, 0, nullptr, nullptr};
    record.flags = typeBit;
    if (groupDepth > 0) record.flags |= kUndoGroupMember;
    if (groupStartPending != 0) {
        record.flags |= kUndoGroupStart;
        groupStartPending = 0;
    }
    record.kind = currentKind;
    return record;
}

void CPfxEditDoc::EnsureSpareRecord() {
    if (spareRecords > 0) return;
    const bool dropping = recordCount >= recordLimit && OldestKeptRecord(records, recordCount) > 0;
    if (dropping) {
        DropOldestHalf();
        return;
    }
    // Past the limit only while one group holds the whole history; then it grows by half so
    // that a huge group costs few reallocations.
    const int grow = recordCount < recordLimit ? std::min(growStep, recordLimit - recordCount)
                                               : std::max(growStep, recordCount / 2);
    auto* grown = static_cast<UndoRecord*>(
        std::realloc(records, static_cast<size_t>(recordCount + grow) * sizeof(UndoRecord)));
    if (grown == nullptr) platform::ThrowMemoryException();
    records = grown;
    spareRecords = grow;
}

void CPfxEditDoc::ReserveRecord() {
    // The redo tail's slots are reused by the next record.
    if (undoPosition < recordCount) return;
    EnsureSpareRecord();
}

void CPfxEditDoc::ForgetLastRecord() {
    UndoRecord& record = records[undoPosition - 1];
    if ((record.flags & kUndoGroupStart) != 0 && groupDepth > 0) groupStartPending = 1;
    ReleaseRecordText(record);
    --recordCount;
    --undoPosition;
    ++spareRecords;
}

void CPfxEditDoc::RecordInsertion(TextPos start, TextPos end) {
    const TextPos from = RowToLogical(start);
    const TextPos to = RowToLogical(end);
    UndoRecord* last = LastRecord();
    // Typed characters on one line fold into the previous typing record, unless that record
    // ends at the saved position: folding there would let Redo reach "unmodified" with a
    // longer text than the file's.
    const bool fold = currentKind == kUndoTyping && from.line == to.line && last != nullptr &&
                      last->kind == kUndoTyping && (last->flags & kUndoInsertion) != 0 &&
                      last->startLine == from.line && last->endLine == from.line &&
                      last->endOffset == from.offset && undoPosition != savedPosition;
    if (fold) {
        last->endOffset = to.offset;
        return;
    }
    UndoRecord& record = NewRecord(kUndoInsertion);
    record.startOffset = from.offset;
    record.startLine = from.line;
    record.endOffset = to.offset;
    record.endLine = to.line;
}

void CPfxEditDoc::RecordDeletion(TextPos start, TextPos end) {
    UndoRecord& record = NewRecord(kUndoDeletion);
    // ResizeRecordText may move record storage but never the record array.
    try {
        FillRecordText(record, start, end);
    } catch (...) {
        ForgetLastRecord();  // the deletion does not happen either
        throw;
    }
    const TextPos from = RowToLogical(start);
    const TextPos to = RowToLogical(end);
    record.startOffset = from.offset;
    record.startLine = from.line;
    record.endOffset = to.offset;
    record.endLine = to.line;
}

UndoRecord* CPfxEditDoc::LastRecord() {
    return undoPosition > 0 ? &records[undoPosition - 1] : nullptr;
}

UndoRecord* CPfxEditDoc::NextRecord() {
    return undoPosition < recordCount ? &records[undoPosition] : nullptr;
}

uint16_t CPfxEditDoc::LastKind() const {
    return undoPosition > 0 ? records[undoPosition - 1].kind : 0;
}

TextPos CPfxEditDoc::ApplyRecordRemove(UndoRecord& record) {
    TextPos start = LogicalToRow(TextPos{record.startOffset, record.startLine});
    const TextPos end = LogicalToRow(TextPos{record.endOffset, record.endLine});
    FillRecordText(record, start, end);
    DeleteText(start, end, nullptr);
    return start;
}

TextPos CPfxEditDoc::ApplyRecordInsert(UndoRecord& record) {
    TextPos pos = LogicalToRow(TextPos{record.startOffset, record.startLine});
    if ((record.flags & kUndoEscapedText) != 0) {
        InsertEscapedText(pos, record.text, record.textLength);
    } else {
        InsertText(pos, record.text, record.textLength, nullptr);
    }
    const TextPos end = RowToLogical(pos);
    record.endOffset = end.offset;
    record.endLine = end.line;
    ReleaseRecordText(record);
    return pos;
}

void CPfxEditDoc::StepUndoPosition(int delta) {
    undoPosition += delta;
    if (undoPosition == savedPosition) SetModifiedFlag(false);
}
