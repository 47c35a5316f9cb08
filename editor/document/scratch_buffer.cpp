// Scratch-block cache with its keep-or-free rule, and the growable holder on top of it.
#include "editor/document/scratch_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace {

// A request of 0 becomes 16384 bytes and 20000 becomes 32768. A size that would wrap when rounded
// throws instead.
std::size_t RoundUpToGranularity(std::size_t size) {
    const std::size_t g = ScratchCache::kGranularity;
    size = std::max<std::size_t>(size, 1);
    if (size > std::numeric_limits<std::size_t>::max() - (g - 1)) throw std::bad_alloc();
    return (size + g - 1) / g * g;
}

}  // namespace

ScratchCache::~ScratchCache() {
    for (Entry& entry : m_entries) ::operator delete(entry.block.data);
}

// The first fit can hand out a block much larger than the request, and callers see its real size
// in Block::size.
ScratchCache::Block ScratchCache::Acquire(std::size_t size) {
    for (Entry& entry : m_entries) {
        if (entry.free && entry.block.size >= size) {
            entry.free = false;
            return entry.block;
        }
    }
    const std::size_t blockSize = RoundUpToGranularity(size);
    // Make room in the list first, so a failure there cannot leak the new block.
    m_entries.reserve(m_entries.size() + 1);
    Block block{static_cast<char*>(::operator new(blockSize)), blockSize};
    m_entries.push_back(Entry{block, false});
    return block;
}

void ScratchCache::Release(char* data) {
    if (!data) return;
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [data](const Entry& entry) { return entry.block.data == data; });
    // A second release of the same block is ignored, so it cannot be marked free twice.
    if (it == m_entries.end() || it->free) return;
    // The count includes blocks still in use, so with 4 entries even a 16 KiB block is freed.
    // Erasing keeps the rest in creation order for first fit.
    if (m_entries.size() <= kMaxCachedBlocks && it->block.size <= kMaxCachedBlockSize) {
        it->free = true;
        return;
    }
    ::operator delete(it->block.data);
    m_entries.erase(it);
}

std::size_t ScratchCache::FreeBlockCount() const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                                  [](const Entry& entry) { return entry.free; }));
}

ScratchCache& EditorScratchCache() {
    static ScratchCache* const cache = new ScratchCache;
    return *cache;
}

ScratchBuffer::ScratchBuffer(std::size_t capacity, ScratchCache& cache) : m_cache(&cache) {
    Reserve(capacity);
}

// The source keeps its cache but holds no block, so its destructor releases null, which the cache
// ignores.
ScratchBuffer::ScratchBuffer(ScratchBuffer&& other) noexcept
    : m_cache(other.m_cache),
      m_length(std::exchange(other.m_length, 0)),
      m_block(std::exchange(other.m_block, {})) {}

ScratchBuffer& ScratchBuffer::operator=(ScratchBuffer&& other) noexcept {
    // Without this check a self-move would release the block it then tries to keep.
    if (this != &other) {
        Release();
        m_cache = other.m_cache;
        m_length = std::exchange(other.m_length, 0);
        m_block = std::exchange(other.m_block, {});
    }
    return *this;
}

// The new block is taken before the old one is released, so the copy source is still valid. If
// Acquire throws, the buffer is left as it was. For example, 10000 bytes in use and Reserve(20000)
// copy them into a fresh 32768-byte block.
void ScratchBuffer::Reserve(std::size_t capacity) {
    if (m_block.data && capacity <= m_block.size) return;
    ScratchCache::Block larger = m_cache->Acquire(capacity);
    if (m_length > 0) std::memcpy(larger.data, m_block.data, m_length);
    m_cache->Release(m_block.data);
    m_block = larger;
}

void ScratchBuffer::SetLength(std::size_t length) {
    Reserve(length);
    m_length = length;
}

void ScratchBuffer::Append(const void* bytes, std::size_t count) {
    if (count == 0) return;
    // This check makes the buffer throw instead of letting m_length + count wrap to a small size.
    if (count > std::numeric_limits<std::size_t>::max() - m_length) throw std::bad_alloc();
    Reserve(m_length + count);
    std::memcpy(m_block.data + m_length, bytes, count);
    m_length += count;
}

void ScratchBuffer::Release() {
    m_cache->Release(m_block.data);
    m_block = {};
    m_length = 0;
}
