// A stepping session's registers, flags and top of the stack as the rows the 试运行 window
// lists, each marked when it changed since the step before.
#pragma once

#include <vector>

#include "app/emulator/trial_run.h"
#include "app/logic/trial_run_window.h"

namespace app {

// The registers (EAX … EIP) in hex, then the flags as 0 or 1.
std::vector<TrialValueRow> RegisterRows(const emulator::Registers& registers,
                                        const emulator::Changes& changes);
// One row per dword from the top: "ESP+4" and its value in hex; "--------" past the stack.
std::vector<TrialValueRow> StackRows(const emulator::StackTop& stack,
                                     const emulator::Changes& changes);

}  // namespace app
