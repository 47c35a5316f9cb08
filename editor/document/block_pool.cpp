// Small-block pools: size classes, block lists with free lists, and the heap fallback.
#include "editor/document/block_pool.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

// Precedes every payload. Written once when a block is made (or a heap allocation taken)
// and only read afterwards.
struct SlotHeader {
    uint32_t classSize;  // 0 marks an allocation from the general heap
    uint32_t slotIndex;  // position in the block, to find the block again on free
};
static_assert(sizeof(SlotHeader) == 8, "payloads rely on an 8-byte header for alignment");

constexpr uint32_t kHeapMark = 0;

char* PayloadOf(SlotHeader* header) {
    return reinterpret_cast<char*>(header) + sizeof(SlotHeader);
}

SlotHeader* HeaderOf(void* payload) {
    return reinterpret_cast<SlotHeader*>(static_cast<char*>(payload) - sizeof(SlotHeader));
}

// A free slot keeps the next free slot's header address in its payload; memcpy because
// the payload is raw storage, not a pointer object.
SlotHeader* NextFree(SlotHeader* slot) {
    SlotHeader* next;
    std::memcpy(&next, PayloadOf(slot), sizeof next);
    return next;
}

void SetNextFree(SlotHeader* slot, SlotHeader* next) {
    std::memcpy(PayloadOf(slot), &next, sizeof next);
}

std::size_t SlotSize(int classIndex) {
    return sizeof(SlotHeader) + BlockPools::kClassSizes[classIndex];
}

}  // namespace

// A block's bookkeeping, followed by its slots. Its size is a multiple of 8 so that slot
// headers, and the payloads after them, are 8-byte aligned.
struct BlockPools::Block {
    Block* prev = nullptr;
    Block* next = nullptr;
    SlotHeader* freeList = nullptr;
    uint32_t used = 0;  // slots handed out; the block is freed when this returns to 0

    char* Slots() { return reinterpret_cast<char*>(this) + sizeof(Block); }
};

int BlockPools::ClassForSize(std::size_t size) {
    for (int i = 0; i < kClassCount; ++i) {
        if (size <= kClassSizes[i]) return i;
    }
    return -1;
}

BlockPools::~BlockPools() {
    for (Block* block : m_heads) {
        while (block) {
            Block* next = block->next;
            block->~Block();
            ::operator delete(block);
            block = next;
        }
    }
}

void* BlockPools::Allocate(std::size_t size) {
    const int classIndex = ClassForSize(size);
    if (classIndex >= 0) return AllocateSlot(classIndex);

    if (size > std::numeric_limits<std::size_t>::max() - sizeof(SlotHeader)) throw std::bad_alloc();
    void* memory = ::operator new(sizeof(SlotHeader) + size);
    SlotHeader* header = new (memory) SlotHeader{kHeapMark, 0};
    ++m_heapAllocations;
    return PayloadOf(header);
}

void BlockPools::Free(void* payload) {
    if (!payload) return;
    SlotHeader* header = HeaderOf(payload);
    if (header->classSize == kHeapMark) {
        --m_heapAllocations;
        ::operator delete(header);
        return;
    }
    FreeSlot(ClassForSize(header->classSize), header);
}

int BlockPools::BlockCount(int classIndex) const {
    return classIndex >= 0 && classIndex < kClassCount ? m_blockCounts[classIndex] : 0;
}

void* BlockPools::AllocateSlot(int classIndex) {
    Block* block = m_heads[classIndex];
    while (block && !block->freeList) block = block->next;
    if (!block) block = NewBlock(classIndex);

    SlotHeader* slot = block->freeList;
    block->freeList = NextFree(slot);
    ++block->used;
    return PayloadOf(slot);
}

void BlockPools::FreeSlot(int classIndex, void* header) {
    SlotHeader* slot = static_cast<SlotHeader*>(header);
    char* firstSlot = reinterpret_cast<char*>(slot) - slot->slotIndex * SlotSize(classIndex);
    Block* block = reinterpret_cast<Block*>(firstSlot - sizeof(Block));

    SetNextFree(slot, block->freeList);
    block->freeList = slot;
    if (--block->used == 0) {
        Unlink(classIndex, block);
        block->~Block();
        ::operator delete(block);
        --m_blockCounts[classIndex];
    }
}

BlockPools::Block* BlockPools::NewBlock(int classIndex) {
    static_assert(sizeof(Block) % 8 == 0, "slots after the block header must stay 8-aligned");
    const std::size_t slotSize = SlotSize(classIndex);
    const uint32_t slotCount = kSlotsPerBlock[classIndex];
    void* memory = ::operator new(sizeof(Block) + slotCount * slotSize);
    Block* block = new (memory) Block;

    // Thread the free list in address order, so a fresh block hands out its slots in order.
    SlotHeader* next = nullptr;
    for (uint32_t i = slotCount; i-- > 0;) {
        SlotHeader* slot =
            new (block->Slots() + i * slotSize) SlotHeader{kClassSizes[classIndex], i};
        SetNextFree(slot, next);
        next = slot;
    }
    block->freeList = next;

    block->next = m_heads[classIndex];
    if (block->next) block->next->prev = block;
    m_heads[classIndex] = block;
    ++m_blockCounts[classIndex];
    return block;
}

void BlockPools::Unlink(int classIndex, Block* block) {
    if (block->prev) {
        block->prev->next = block->next;
    } else {
        m_heads[classIndex] = block->next;
    }
    if (block->next) block->next->prev = block->prev;
}

BlockPools& EditorPools() {
    static BlockPools* const pools = new BlockPools;
    return *pools;
}

void* PoolAllocate(std::size_t size) {
    return EditorPools().Allocate(size);
}

void PoolFree(void* payload) {
    EditorPools().Free(payload);
}
