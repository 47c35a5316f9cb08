// SIGBUS guard for file mappings: a truncated file must fail a load, not kill the program.
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/mapped_file_guard_slots.h"

namespace platform::mapped_guard {
namespace {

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
    if (GuardSlot* slot = SlotHolding(address)) {
        const uintptr_t start = slot->start.load(std::memory_order_acquire);
        const size_t bytes = slot->bytes.load(std::memory_order_acquire);
        // mmap is a plain system call on the platforms we run on, safe inside the handler.
        const uintptr_t page = address & g_pageMask;
        void* zeros = ::mmap(reinterpret_cast<void*>(page), start + bytes - page, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros != MAP_FAILED) {
            slot->faulted.store(true, std::memory_order_release);
            return;
        }
    }
    ForwardToPrevious(signal, info, context);
}

}  // namespace

void InstallFaultHandler() {
    g_pageMask = ~(static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE)) - 1);
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &g_previous);
}

}  // namespace platform::mapped_guard
