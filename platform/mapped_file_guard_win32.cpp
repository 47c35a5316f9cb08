// In-page error guard for file views: a file cut short under a read must fail a load, not kill
// the program.
//
// Windows raises EXCEPTION_IN_PAGE_ERROR when a page of a view cannot be read (the file
// shrank on a network share, a removable disk went away). mingw has no __try, so a vectored
// handler catches it: when the faulting address lies in a guarded view, the handler unmaps the
// whole view, puts zero-filled memory at the same addresses and resumes the read, which goes
// on over zeros; the guard's flag then makes the loader discard what it read. This keeps the
// reading code free of any jump out of the middle of it (a longjmp would skip destructors).
#include <windows.h>

#include <cstdint>

#include "platform/mapped_file_guard_slots.h"

namespace platform::mapped_guard {
namespace {

// The address an in-page error or access violation was about: the second parameter.
bool FaultAddress(const EXCEPTION_RECORD& record, uintptr_t& address) {
    if (record.NumberParameters < 2) return false;
    address = static_cast<uintptr_t>(record.ExceptionInformation[1]);
    return true;
}

// Replaces the view at `start` by zero pages at the same addresses.
bool ReplaceWithZeros(uintptr_t start, size_t bytes) {
    void* base = reinterpret_cast<void*>(start);
    if (!::UnmapViewOfFile(base)) return false;
    return ::VirtualAlloc(base, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READONLY) == base;
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD& record = *info->ExceptionRecord;
    uintptr_t address = 0;
    if (record.ExceptionCode != EXCEPTION_IN_PAGE_ERROR || !FaultAddress(record, address)) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    GuardSlot* slot = SlotHolding(address);
    // A second fault in a view already replaced cannot happen: zero pages always read.
    if (slot == nullptr || slot->faulted.load(std::memory_order_acquire)) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    const uintptr_t start = slot->start.load(std::memory_order_acquire);
    const size_t bytes = slot->bytes.load(std::memory_order_acquire);
    if (!ReplaceWithZeros(start, bytes)) return EXCEPTION_CONTINUE_SEARCH;
    slot->faulted.store(true, std::memory_order_release);
    return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

void InstallFaultHandler() {
    // First in line, so a handler installed by a host program cannot turn our fault into a
    // crash report before we see it.
    ::AddVectoredExceptionHandler(1, OnException);
}

}  // namespace platform::mapped_guard
