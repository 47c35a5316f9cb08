// The verdicts of a trial run: the four checks of the calling convention once it ended, and the
// sentence that explains a fault. Pure functions of the end state, so they test without an
// emulator.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/emulator/trial_run.h"

namespace emulator {

// A write to memory that belongs neither to the routine's stack nor to an argument buffer.
struct StrayWrite {
    enum class Area { Code, CallerFrame, BufferSlack };
    Area area = Area::Code;
    uint32_t address = 0;
    int size = 0;
    int line = 0;  // the writing instruction's source line
};

struct EndState {
    RunMode mode = RunMode::Function;
    Ending ending = Ending::NotEnded;
    size_t argumentCount = 0;
    Registers before;
    Registers after;
    uint32_t callerEbp = 0;   // the ebp a return through the sentinel must restore
    uint32_t returnSlot = 0;  // where the sentinel return address was put
    std::optional<StrayWrite> strayWrite;
};

// The checks "stack", "registers", "direction", "writes", in that order.
std::vector<Check> JudgeRun(const EndState& state);

// The sentence for a fault, naming its line (UTF-8).
std::string FaultMessage(const Fault& fault);
// For an OutsideCode fault whose instruction was a `ret`: the return address was wrong.
std::string BadReturnMessage(const Fault& fault, RunMode mode);

// "第 N 行" or "（没有对应的源代码行）".
std::string LineText(int line);
std::string Hex32(uint32_t value);  // "0x0040100A"

}  // namespace emulator
