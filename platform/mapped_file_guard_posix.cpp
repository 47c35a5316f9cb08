// SIGBUS guard for file mappings: a truncated file must fail a load, not kill the program.
#include "platform/mapped_file_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace platform {

namespace {

// A handful of mappings are ever read at once (one per load); slots are lock-free so the
// signal handler can read them.
struct GuardSlot {
    std::atomic<uintptr_t> start{0};
    std::atomic<size_t> bytes{0};
    std::atomic<bool> faulted{false};
};
constexpr int kSlots = 16;
GuardSlot g_slots[kSlots];
std::atomic<bool> g_taken[kSlots];
struct sigaction g_previous {};
uintptr_t g_pageMask = 0;

void ForwardToPrevious(int signal, siginfo_t* info, void* context) {
    if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr) {
        g_previous.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    // Default action: restore it and return, so the faulting access runs again and dies as
    // it would have without us.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGBUS, &fallback, nullptr);
}

void OnBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    for (GuardSlot& slot : g_slots) {
        const uintptr_t start = slot.start.load(std::memory_order_acquire);
        const size_t bytes = slot.bytes.load(std::memory_order_acquire);
        if (start == 0 || address < start || address >= start + bytes) continue;
        // mmap is a plain system call on the platforms we run on, safe inside the handler.
        const uintptr_t page = address & g_pageMask;
        void* zeros = ::mmap(reinterpret_cast<void*>(page), start + bytes - page, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros != MAP_FAILED) {
            slot.faulted.store(true, std::memory_order_release);
            return;
        }
        break;
    }
    ForwardToPrevious(signal, info, context);
}

void InstallHandler() {
    g_pageMask = ~(static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE)) - 1);
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &g_previous);
}

}  // namespace

int GuardMappedRange(void* start, size_t bytes) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandler);
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (!g_taken[i].compare_exchange_strong(expected, true)) continue;
        g_slots[i].faulted.store(false);
        g_slots[i].bytes.store(bytes, std::memory_order_release);
        g_slots[i].start.store(reinterpret_cast<uintptr_t>(start), std::memory_order_release);
        return i;
    }
    return -1;
}

bool UnguardMappedRange(int slot) {
    if (slot < 0 || slot >= kSlots) return false;
    g_slots[slot].start.store(0, std::memory_order_release);
    g_slots[slot].bytes.store(0, std::memory_order_release);
    const bool faulted = g_slots[slot].faulted.exchange(false);
    g_taken[slot].store(false);
    return faulted;
}

}  // namespace platform
