// Fixed-size small-block pools for the language definition's many small nodes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Seven pools, one per size class (8, 16, 24, 32, 64, 128 and 256 payload bytes). A request
// is served by the smallest class that holds it; larger requests go to the general heap.
// Each pool is a list of blocks with a fixed number of slots; a block counts its used
// slots, keeps a free list, and goes back to the heap when its last slot is freed. A slot
// comes from the first block in the list that has one free, else from a new block put at
// the head of the list.
//
// Every payload is preceded by an 8-byte header whose first 4 bytes hold the class size
// (0 for a heap allocation) and whose other 4 the slot's index in its block. The header is
// 8 bytes rather than 4 so that payloads stay 8-byte aligned for the pointers in the nodes;
// the slot counts per block are unchanged. Payloads are 8-byte aligned, not max_align_t.
//
// Not synchronised: user-interface thread only.
class BlockPools {
public:
    static constexpr int kClassCount = 7;
    static constexpr std::array<uint32_t, kClassCount> kClassSizes = {8, 16, 24, 32, 64, 128, 256};
    static constexpr std::array<uint32_t, kClassCount> kSlotsPerBlock = {341, 204, 146, 113,
                                                                         60,  31,  15};

    // The class index serving a request of `size` bytes, or -1 for the general heap.
    [[nodiscard]] static int ClassForSize(std::size_t size);

    BlockPools() = default;
    // Returns every block to the heap, including blocks with slots still in use.
    ~BlockPools();
    BlockPools(const BlockPools&) = delete;
    BlockPools& operator=(const BlockPools&) = delete;

    // At least `size` bytes (0 is served as 1), 8-byte aligned. Throws std::bad_alloc.
    [[nodiscard]] void* Allocate(std::size_t size);
    // Returns memory from Allocate of this instance; null is ignored.
    void Free(void* payload);

    // Blocks currently held by the pool of a class; 0 for an index outside 0..6.
    [[nodiscard]] int BlockCount(int classIndex) const;
    // Allocations above the largest class that are not yet freed.
    [[nodiscard]] int HeapAllocationCount() const { return m_heapAllocations; }

private:
    struct Block;

    void* AllocateSlot(int classIndex);
    void FreeSlot(int classIndex, void* header);
    Block* NewBlock(int classIndex);
    void Unlink(int classIndex, Block* block);

    std::array<Block*, kClassCount> m_heads{};
    std::array<int, kClassCount> m_blockCounts{};
    int m_heapAllocations = 0;
};

// The process-wide pools shared by every language definition. Never destroyed, so records
// freed during static destruction still find them.
BlockPools& EditorPools();

// Allocate and Free on EditorPools().
[[nodiscard]] void* PoolAllocate(std::size_t size);
void PoolFree(void* payload);
