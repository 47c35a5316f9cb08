// Shared cache of large scratch blocks for editing, wrapping, pasting and printing.
#pragma once

#include <cstddef>
#include <vector>

// Blocks are multiples of 16 KiB. A request takes the first free cached block large enough,
// else a new block of the request rounded up to 16 KiB. On release a block stays cached
// (marked free) when the cache holds at most 3 blocks, counting blocks in use and the one
// being released, and the block is at most 32 KiB; otherwise it goes back to the heap. So a
// burst of big or many buffers does not pin memory, while the usual one or two small
// buffers are reused without touching the heap.
//
// Not synchronised: user-interface thread only.
class ScratchCache {
public:
    static constexpr std::size_t kGranularity = 16 * 1024;
    static constexpr std::size_t kMaxCachedBlockSize = 32 * 1024;
    static constexpr std::size_t kMaxCachedBlocks = 3;

    struct Block {
        char* data = nullptr;
        std::size_t size = 0;  // bytes usable at data
    };

    ScratchCache() = default;
    // Returns every block to the heap; holders must not outlive their cache.
    ~ScratchCache();
    ScratchCache(const ScratchCache&) = delete;
    ScratchCache& operator=(const ScratchCache&) = delete;

    // A block of at least `size` bytes (0 is served as 1). Throws std::bad_alloc.
    [[nodiscard]] Block Acquire(std::size_t size);
    // Gives back a block from Acquire; null or an unknown address is ignored.
    void Release(char* data);

    // Blocks the cache knows, in use or free.
    [[nodiscard]] std::size_t BlockCount() const { return m_entries.size(); }
    // Blocks kept for reuse.
    [[nodiscard]] std::size_t FreeBlockCount() const;

private:
    struct Entry {
        Block block;
        bool free = false;
    };
    std::vector<Entry> m_entries;  // in order of creation; the first fit wins
};

// The process-wide cache. Never destroyed, so holders released during static destruction
// still find it.
ScratchCache& EditorScratchCache();

// A growable byte buffer on a cache block: {length in use, capacity, block}. Releases its
// block on destruction. Growing takes a larger block, copies the bytes in use and releases
// the old block, so pointers from Data() are invalid after any call that may grow.
class ScratchBuffer {
public:
    explicit ScratchBuffer(ScratchCache& cache = EditorScratchCache()) : m_cache(&cache) {}
    // Starts with room for at least `capacity` bytes.
    explicit ScratchBuffer(std::size_t capacity, ScratchCache& cache = EditorScratchCache());
    ~ScratchBuffer() { Release(); }
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;
    ScratchBuffer(ScratchBuffer&& other) noexcept;
    ScratchBuffer& operator=(ScratchBuffer&& other) noexcept;

    // Null until the buffer first holds a block.
    char* Data() { return m_block.data; }
    const char* Data() const { return m_block.data; }
    std::size_t Length() const { return m_length; }
    std::size_t Capacity() const { return m_block.size; }

    // Makes room for at least `capacity` bytes, keeping the bytes in use. Never shrinks.
    void Reserve(std::size_t capacity);
    // Sets the number of bytes in use, growing when needed; bytes past the old length hold
    // whatever the block held.
    void SetLength(std::size_t length);
    void Append(const void* bytes, std::size_t count);
    void Clear() { m_length = 0; }
    // Gives the block back to the cache; the buffer is then empty with capacity 0.
    void Release();

private:
    ScratchCache* m_cache;
    std::size_t m_length = 0;
    ScratchCache::Block m_block;
};
