// Windows memory mappings (file views and VirtualAlloc blocks).
#include <windows.h>

#include <cstring>

#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/file_mapping.h"
#include "platform/mapped_file_guard.h"

namespace platform {

namespace {

size_t RoundToPages(size_t bytes) {
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    return (bytes + page - 1) / page * page;
}

void* CommitPages(size_t bytes) {
    void* block = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr) ThrowMemoryException();
    return block;
}

uint64_t FileLengthNow(const CFile& file) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(reinterpret_cast<HANDLE>(file.Handle()), &size)) return 0;
    return static_cast<uint64_t>(size.QuadPart);
}

// A read-only view of the first `size` bytes, or null when the mapping cannot be made.
void* MapView(const CFile& file, size_t size) {
    HANDLE section = ::CreateFileMappingW(reinterpret_cast<HANDLE>(file.Handle()), nullptr,
                                          PAGE_READONLY, 0, 0, nullptr);
    if (section == nullptr) return nullptr;
    void* view = ::MapViewOfFile(section, FILE_MAP_READ, 0, 0, size);
    // The view keeps the section alive.
    ::CloseHandle(section);
    return view;
}

}  // namespace

int FileMapping::MapFile(const CFile* file, int64_t size) {
    Close();
    m_faulted = false;
    if (size <= 0) return 0;
    const size_t bytes = RoundToPages(static_cast<size_t>(size));
    void* view = nullptr;
    if (file != nullptr) {
        // A file that became shorter than the caller measured cannot be viewed that far.
        // Reading it would have hit the missing pages, so it reads as zeros and counts as a
        // fault, as a view cut short under the read does.
        if (FileLengthNow(*file) < static_cast<uint64_t>(size)) {
            view = CommitPages(bytes);
            m_faulted = true;
            m_ownsPages = true;
        } else {
            view = MapView(*file, static_cast<size_t>(size));
            if (view == nullptr) ThrowMemoryException();
            m_guard = GuardMappedRange(view, bytes);
            m_ownsPages = false;
        }
    } else {
        view = CommitPages(bytes);
        m_ownsPages = true;
    }
    m_view = static_cast<char*>(view);
    m_mappedBytes = bytes;
    m_size = size;
    return 1;
}

void FileMapping::Close() {
    bool replaced = false;
    if (m_guard >= 0) replaced = UnguardMappedRange(m_guard);
    m_faulted = replaced || m_faulted;
    m_guard = -1;
    if (m_view != nullptr) {
        // A view the fault guard replaced is plain memory now.
        if (m_ownsPages || replaced) {
            ::VirtualFree(m_view, 0, MEM_RELEASE);
        } else {
            ::UnmapViewOfFile(m_view);
        }
    }
    m_view = nullptr;
    m_mappedBytes = 0;
    m_size = 0;
}

// Windows cannot move pages to a new address the way Linux remaps them. A block therefore
// reserves twice its size of address space (which costs no memory) and grows into the
// reservation in place; only outgrowing it copies, into a new block that again reserves twice
// as much, so growing by small steps (as loading appends rows) copies a bounded number of times.
namespace {

void* ReserveAndCommit(size_t committed, size_t reserved) {
    void* block = ::VirtualAlloc(nullptr, reserved, MEM_RESERVE, PAGE_READWRITE);
    if (block == nullptr) block = ::VirtualAlloc(nullptr, committed, MEM_RESERVE, PAGE_READWRITE);
    if (block == nullptr ||
        ::VirtualAlloc(block, committed, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
        if (block != nullptr) ::VirtualFree(block, 0, MEM_RELEASE);
        ThrowMemoryException();
    }
    return block;
}

// Whether the reservation of `block` still has `bytes` uncommitted bytes right after `end`.
bool ReservedAfter(void* block, char* end, size_t bytes) {
    MEMORY_BASIC_INFORMATION info{};
    if (::VirtualQuery(end, &info, sizeof info) != sizeof info) return false;
    return info.AllocationBase == block && info.State == MEM_RESERVE && info.RegionSize >= bytes;
}

}  // namespace

void* PageAllocate(size_t bytes) {
    if (bytes == 0) return nullptr;
    const size_t pages = RoundToPages(bytes);
    return ReserveAndCommit(pages, 2 * pages);
}

void* PageReallocate(void* block, size_t oldBytes, size_t newBytes) {
    if (block == nullptr) return PageAllocate(newBytes);
    if (newBytes == 0) {
        PageFree(block, oldBytes);
        return nullptr;
    }
    const size_t oldPages = RoundToPages(oldBytes);
    const size_t newPages = RoundToPages(newBytes);
    char* const base = static_cast<char*>(block);
    if (newPages == oldPages) return block;
    if (newPages < oldPages) {
        // The pages go back to the system; the addresses stay reserved for growing again.
        ::VirtualFree(base + newPages, oldPages - newPages, MEM_DECOMMIT);
        return block;
    }
    const size_t growth = newPages - oldPages;
    if (ReservedAfter(block, base + oldPages, growth) &&
        ::VirtualAlloc(base + oldPages, growth, MEM_COMMIT, PAGE_READWRITE) != nullptr) {
        return block;
    }
    void* moved = ReserveAndCommit(newPages, 2 * newPages);
    std::memcpy(moved, block, oldPages);
    PageFree(block, oldBytes);
    return moved;
}

void PageFree(void* block, size_t) {
    if (block != nullptr) ::VirtualFree(block, 0, MEM_RELEASE);
}

void* PopulatedAllocate(size_t bytes) {
    return CommitPages(RoundToPages(bytes));
}

void PopulatedFree(void* block, size_t bytes) {
    PageFree(block, bytes);
}

}  // namespace platform
