// POSIX memory mappings (mmap/mremap).
#include "platform/file_mapping.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/mapped_file_guard.h"

namespace platform {

namespace {
size_t RoundToPages(size_t bytes) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// Fresh memory that is written right away is made present in one call instead of one fault
// per page: on virtual machines a page fault costs microseconds, and a load fills hundreds of
// megabytes. (Huge pages were tried: direct compaction made them slower on a busy machine.)
void PrefaultWritable(void* block, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    ::madvise(block, bytes, MADV_POPULATE_WRITE);
#endif
}
}  // namespace

int FileMapping::MapFile(const CFile* file, int64_t size) {
    Close();
    m_faulted = false;
    if (size <= 0) return 0;
    const size_t bytes = RoundToPages(static_cast<size_t>(size));
    void* view;
    if (file != nullptr) {
        view = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, file->Handle(), 0);
        // Loading reads the file once from start to end.
        if (view != MAP_FAILED) ::madvise(view, bytes, MADV_SEQUENTIAL);
    } else {
        // Scratch blocks are filled from start to end right after they are made.
        view = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    }
    if (view == MAP_FAILED) ThrowMemoryException();
    if (file != nullptr) m_guard = GuardMappedRange(view, bytes);
    m_view = static_cast<char*>(view);
    m_mappedBytes = bytes;
    m_size = size;
    return 1;
}

void FileMapping::Close() {
    if (m_guard >= 0) m_faulted = UnguardMappedRange(m_guard) || m_faulted;
    m_guard = -1;
    if (m_view != nullptr) ::munmap(m_view, m_mappedBytes);
    m_view = nullptr;
    m_mappedBytes = 0;
    m_size = 0;
}

void* PageAllocate(size_t bytes) {
    if (bytes == 0) return nullptr;
    void* block = ::mmap(nullptr, RoundToPages(bytes), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) ThrowMemoryException();
    return block;
}

void* PageReallocate(void* block, size_t oldBytes, size_t newBytes) {
    if (block == nullptr) return PageAllocate(newBytes);
    if (newBytes == 0) {
        PageFree(block, oldBytes);
        return nullptr;
    }
    const size_t oldPages = RoundToPages(oldBytes);
    const size_t newPages = RoundToPages(newBytes);
    if (oldPages == newPages) return block;
    void* moved = ::mremap(block, oldPages, newPages, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) ThrowMemoryException();
    if (newPages > oldPages)
        PrefaultWritable(static_cast<char*>(moved) + oldPages, newPages - oldPages);
    return moved;
}

void PageFree(void* block, size_t bytes) {
    if (block != nullptr) ::munmap(block, RoundToPages(bytes));
}

void* PopulatedAllocate(size_t bytes) {
    void* block = ::mmap(nullptr, RoundToPages(bytes), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block == MAP_FAILED) ThrowMemoryException();
    return block;
}

void PopulatedFree(void* block, size_t bytes) {
    PageFree(block, bytes);
}

}  // namespace platform
