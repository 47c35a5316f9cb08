// The guarded ranges shared by the registration and each system's fault handler.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform::mapped_guard {

// A handful of mappings are ever read at once (one per load); slots are lock-free so a signal
// or exception handler can read them.
struct GuardSlot {
    std::atomic<uintptr_t> start{0};
    std::atomic<size_t> bytes{0};
    std::atomic<bool> faulted{false};
};

// The guarded slot whose range holds `address`, or null; safe inside a fault handler.
GuardSlot* SlotHolding(uintptr_t address);

// Installs this system's fault handler; called once, before the first range is guarded.
void InstallFaultHandler();

}  // namespace platform::mapped_guard
