// The session's state as rows for the 试运行 window's lists.
#include "app/logic/trial_state_rows.h"

#include <cstdio>
#include <string>

namespace app {
namespace {

// Turns the emulator's registers, flags and top of stack into name and value rows for the window's
// lists, each value eight uppercase hex digits or a 0 or 1 for a flag. The changed mark of each
// row comes from the given Changes at the same index.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

std::string Upper(const char* name) {
    std::string text = name;
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace

// Rows follow kRegisterNames, uppercased, then one per flag, so changes.registers and
// changes.flags are read at those same indexes.
std::vector<TrialValueRow> RegisterRows(const emulator::Registers& registers,
                                        const emulator::Changes& changes) {
    std::vector<TrialValueRow> rows;
    for (size_t index = 0; index < emulator::kRegisterNames.size(); ++index) {
        rows.push_back({Upper(emulator::kRegisterNames[index]),
                        Hex(emulator::RegisterValue(registers, index)), changes.registers[index]});
    }
    for (size_t index = 0; index < emulator::kFlags.size(); ++index) {
        const emulator::FlagBit& flag = emulator::kFlags[index];
        rows.push_back(
            {flag.name, (registers.eflags & flag.mask) != 0 ? "1" : "0", changes.flags[index]});
    }
    return rows;
}

// Rows are named by byte offset from ESP, index 2 giving "ESP+8"; an unreadable dword shows dashes
// and is never marked changed.
std::vector<TrialValueRow> StackRows(const emulator::StackTop& stack,
                                     const emulator::Changes& changes) {
    std::vector<TrialValueRow> rows;
    for (size_t index = 0; index < emulator::kStackTopDwords; ++index) {
        const std::string name = index == 0 ? "ESP" : "ESP+" + std::to_string(4 * index);
        rows.push_back({name, stack.readable[index] ? Hex(stack.dwords[index]) : "--------",
                        stack.readable[index] && changes.stack[index]});
    }
    return rows;
}

}  // namespace app
