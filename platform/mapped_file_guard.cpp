// The table of guarded mapping ranges; the fault handlers that use it are per system.
#include "platform/mapped_file_guard.h"

#include <mutex>

#include "platform/mapped_file_guard_slots.h"

namespace platform {
namespace mapped_guard {
namespace {

// Sixteen ranges can be guarded at once; once all are claimed, GuardMappedRange returns -1 until a
// slot is released.
constexpr int kSlots = 16;
GuardSlot g_slots[kSlots];
// Claim flags are kept apart from the ranges, so a slot is reserved by compare-exchange before its
// range is written.
std::atomic<bool> g_taken[kSlots];

}  // namespace

GuardSlot* SlotHolding(uintptr_t address) {
    for (GuardSlot& slot : g_slots) {
        const uintptr_t start = slot.start.load(std::memory_order_acquire);
        const size_t bytes = slot.bytes.load(std::memory_order_acquire);
        // A start of 0 marks a free slot, and the end is exclusive: for start 0x1000 and 0x2000
        // bytes, 0x2FFF matches and 0x3000 does not.
        if (start != 0 && address >= start && address < start + bytes) return &slot;
    }
    return nullptr;
}

}  // namespace mapped_guard

int GuardMappedRange(void* start, size_t bytes) {
    using namespace mapped_guard;
    static std::once_flag installed;
    // The handler goes in before the first range is published, so a fault in a new range always
    // finds it; call_once stops concurrent first callers from installing it twice.
    std::call_once(installed, InstallFaultHandler);
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (!g_taken[i].compare_exchange_strong(expected, true)) continue;
        g_slots[i].faulted.store(false);
        g_slots[i].bytes.store(bytes, std::memory_order_release);
        // start is stored last, because SlotHolding skips slots whose start is 0 and so never sees
        // this one with an old size or flag.
        g_slots[i].start.store(reinterpret_cast<uintptr_t>(start), std::memory_order_release);
        return i;
    }
    return -1;
}

bool UnguardMappedRange(int slot) {
    using namespace mapped_guard;
    if (slot < 0 || slot >= kSlots) return false;
    // Clearing start first takes the range out of the handler's view before the slot can be
    // claimed again.
    g_slots[slot].start.store(0, std::memory_order_release);
    g_slots[slot].bytes.store(0, std::memory_order_release);
    // The flag is read and cleared before the claim is dropped, so the next owner starts clean.
    const bool faulted = g_slots[slot].faulted.exchange(false);
    g_taken[slot].store(false);
    return faulted;
}

}  // namespace platform
