// Memory mappings: a whole file mapped read-only, or an anonymous block used as scratch memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class CFile;

// Holder of one mapping. Close() (also run by the destructor) unmaps it, so a mapping made
// by an operation is released on every way out of it.
class FileMapping {
public:
    FileMapping() = default;
    ~FileMapping() { Close(); }
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    // Maps `size` bytes of an open file read-only, or with file null an anonymous writable
    // block of `size` bytes (rounded up to whole pages). size <= 0 maps nothing and returns
    // 0; otherwise returns 1. A failed mapping throws CMemoryException.
    int MapFile(const CFile* file, int64_t size);
    void Close();

    int64_t Size() const { return m_size; }
    char* Data() const { return m_view; }
    // Shortens the usable size (the mapping itself stays as it was made).
    void SetSize(int64_t size) { m_size = size; }
    // Whether the mapped file shrank under a read (another process truncated it) or before the
    // mapping was made: the pages past its new end read as zeros, so what was read is not the
    // file. Stays set after Close() until the next MapFile.
    bool Faulted() const { return m_faulted; }

private:
    int m_guard = -1;
    bool m_faulted = false;
    char* m_view = nullptr;
    int64_t m_size = 0;
    size_t m_mappedBytes = 0;
    bool m_ownsPages = false;  // Windows: plain memory rather than a file view
};

// Page-granular memory for large arrays that grow at their end: growing moves page tables
// instead of copying, the grown part is made present at once, and the memory goes back to the
// system when freed. Failures throw CMemoryException.
void* PageAllocate(size_t bytes);
void* PageReallocate(void* block, size_t oldBytes, size_t newBytes);
void PageFree(void* block, size_t bytes);

// A block that is filled at once after allocation (text arena blocks): its pages are made
// present in one call instead of one fault per page. Failures throw CMemoryException.
void* PopulatedAllocate(size_t bytes);
void PopulatedFree(void* block, size_t bytes);

}  // namespace platform
