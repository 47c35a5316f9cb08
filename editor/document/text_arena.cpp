// The text arena: line bytes in large blocks, handed out at the end, reclaimed by compaction.
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "editor/document/pfx_edit_doc.h"
#include "platform/exceptions.h"
#include "platform/file_mapping.h"

namespace {

TextBlock* NewBlock(int n, int unit) {
    const size_t size = TextBlock::SizeFor(n, unit);
    // Blocks are filled right after they are made, so their pages are made present at once.
    auto* block = static_cast<TextBlock*>(platform::PopulatedAllocate(size));
    block->Init(size);
    return block;
}

}  // namespace

CPfxEditDoc::Allocation CPfxEditDoc::ArenaAllocate(int n) {
    TextBlock* block = textBlocks;
    while (block != nullptr && block->free < static_cast<uint32_t>(n)) block = block->nextBlock;
    if (block == nullptr) {
        block = NewBlock(n, arenaBlockUnit);
        LinkAtHead(block);
    }
    char* bytes = block->nextFree;
    block->nextFree += n;
    block->free -= static_cast<uint32_t>(n);
    return Allocation{bytes, block};
}

void CPfxEditDoc::ArenaReserve(int64_t n) {
    for (TextBlock* block = textBlocks; block != nullptr; block = block->nextBlock) {
        if (block->free >= n) return;
    }
    LinkAtHead(NewBlock(static_cast<int>(n), arenaBlockUnit));
}

void CPfxEditDoc::ArenaRelease(TextBlock* block, int n) {
    block->released += static_cast<uint32_t>(n);
    const bool empty = static_cast<int64_t>(block->capacity) - block->free - block->released <= 0;
    if (empty) {
        FreeBlock(block);
        return;
    }
    if (wastefulBlocks.count(block) != 0) {
        pendingWaste += n;
    } else if (block->released >= block->releaseLimit) {
        wastefulBlocks.insert(block);
        pendingWaste += block->released;
    }
    CompactWhenWorthIt();
}

// Finding a block's lines takes a walk over the whole table, so wasteful blocks are collected
// and compacted together once their waste pays for the walk: a couple of bytes per row.
void CPfxEditDoc::CompactWhenWorthIt() {
    if (suspendCompaction != 0 || wastefulBlocks.empty()) return;
    if (pendingWaste < 2 * static_cast<int64_t>(rowCount)) return;
    int64_t live = 0;
    for (TextBlock* block : wastefulBlocks) live += block->LiveBytes();
    // Always a new block: a block being compacted may itself have room for its live bytes.
    TextBlock* fresh = nullptr;
    try {
        fresh = NewBlock(static_cast<int>(live), arenaBlockUnit);
    } catch (const platform::CMemoryException&) {
        return;  // compaction only saves memory; it runs again on the next release
    }
    LinkAtHead(fresh);
    for (int r = 0; r < rowCount; ++r) {
        LineRecord& head = rows[r];
        if (head.block == nullptr || wastefulBlocks.count(head.block) == 0) continue;
        MoveLineTo(fresh, r);
    }
    const std::unordered_set<TextBlock*> done = std::move(wastefulBlocks);
    wastefulBlocks.clear();
    pendingWaste = 0;
    for (TextBlock* block : done) FreeBlock(block);
}

void CPfxEditDoc::CompactDeferredWaste() noexcept {
    if (suspendCompaction != 0) return;
    try {
        CompactWhenWorthIt();
        CompactWastefulUndoBlocks();
    } catch (const platform::CMemoryException&) {
        // Whatever could not move stays where it was, in use; the next release tries again.
    }
}

// Moves the bytes of the line headed by row r into `fresh`, fixing its continuation rows.
void CPfxEditDoc::MoveLineTo(TextBlock* fresh, int r) {
    LineRecord& head = rows[r];
    const int length = head.lineLengthOrBack;
    std::memcpy(fresh->nextFree, head.text, static_cast<size_t>(length));
    head.text = fresh->nextFree;
    head.block = fresh;
    fresh->nextFree += length;
    fresh->free -= static_cast<uint32_t>(length);
    ReattachRowsOfLine(r, RowsOfLine(r));
}

void CPfxEditDoc::LinkAtHead(TextBlock* block) {
    block->nextBlock = textBlocks;
    if (textBlocks != nullptr) textBlocks->prevBlock = block;
    textBlocks = block;
}

void CPfxEditDoc::FreeBlock(TextBlock* block) {
    if (wastefulBlocks.erase(block) != 0) pendingWaste -= block->released;
    if (block->prevBlock != nullptr) block->prevBlock->nextBlock = block->nextBlock;
    if (block->nextBlock != nullptr) block->nextBlock->prevBlock = block->prevBlock;
    if (textBlocks == block) textBlocks = block->nextBlock;
    platform::PopulatedFree(block, block->capacity + sizeof(TextBlock));
}
