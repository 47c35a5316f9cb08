// Guards reads of a mapped file against another process truncating it: a read past the file's
// new end raises SIGBUS on Linux and EXCEPTION_IN_PAGE_ERROR on Windows, which a guard turns
// into zero-filled pages and a flag to check.
#pragma once

#include <cstddef>

namespace platform {

// Registers [start, start + bytes) of a file mapping. A read fault inside it replaces pages
// with zero pages (on Linux from the faulting one to the range's end, on Windows the whole
// view) and marks the guard faulted; faults elsewhere go to the handler that was installed
// before. Returns a slot number, or -1
// when every slot is taken (the range then stays unguarded).
int GuardMappedRange(void* start, size_t bytes);
// Ends the guard of a slot (negative slots are ignored); true when a fault happened in it.
bool UnguardMappedRange(int slot);

}  // namespace platform
