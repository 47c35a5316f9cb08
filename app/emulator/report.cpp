// What a report concludes (checks passed, exit code) and the names it uses.
#include "app/emulator/trial_run.h"

namespace emulator {

// Returns the fixed message shown when this build has no emulator. The command line and the
// session without Unicorn both report it as their failure text.
const char* UnavailableMessage() {
    return "试运行需要 Unicorn 模拟器库，本版本未包含。";
}

// The index order is eax, ebx, ecx, edx, esi, edi, ebp, esp, eip. The loops over kRegisterNames in
// the formatters and in ChangedSinceLastStep pair names with values by this position. eflags
// cannot be reached here, and any index at or past kRegisterNames.size() gives 0.
uint32_t RegisterValue(const Registers& registers, size_t index) {
    const uint32_t values[] = {registers.eax, registers.ebx, registers.ecx,
                               registers.edx, registers.esi, registers.edi,
                               registers.ebp, registers.esp, registers.eip};
    return index < kRegisterNames.size() ? values[index] : 0;
}

// Gives the lower-case name that JSON reports as "kind". The return after the switch covers a
// value outside the listed enumerators.
const char* FaultKindName(Fault::Kind kind) {
    switch (kind) {
        case Fault::Kind::ReadUnmapped:
            return "read";
        case Fault::Kind::WriteUnmapped:
            return "write";
        case Fault::Kind::FetchUnmapped:
            return "fetch";
        case Fault::Kind::OutsideCode:
            return "outside-code";
        case Fault::Kind::InvalidInstruction:
            return "invalid-instruction";
        case Fault::Kind::DivideError:
            return "divide-error";
        case Fault::Kind::Interrupt:
            return "interrupt";
        case Fault::Kind::InstructionLimit:
            return "instruction-limit";
        case Fault::Kind::TimeLimit:
            return "time-limit";
        case Fault::Kind::Cancelled:
            return "cancelled";
        case Fault::Kind::Emulator:
            return "emulator";
        case Fault::Kind::SystemInstruction:
            return "system-instruction";
    }
    return "emulator";
}

bool Report::ChecksPassed() const {
    // An empty list counts as not passed. Checks are judged only when a run returned or fell off
    // its end, so a faulted or unfinished run can never pass here.
    if (checks.empty()) return false;
    for (const Check& check : checks) {
        if (!check.passed) return false;
    }
    return true;
}

// Exit codes: 2 when the run never started, 5 for a fault or an unfinished run, 4 when a check
// failed or none were made, and 0 only when every check passed. The fault test comes before the
// checks. For example, a return with one failing check gives 4.
int Report::ExitCode() const {
    if (!ran) return 2;
    if (fault || ending == Ending::NotEnded) return 5;
    return ChecksPassed() ? 0 : 4;
}

// Builds a session, runs it to its end if setup succeeded, and reports. When the session is not
// ready, MakeReport carries the setup failure instead of results.
Report RunTrial(const std::vector<uint8_t>& code, const nasm::ListingMap& listing,
                const std::vector<Argument>& arguments, const RunOptions& options) {
    TrialSession session(code, listing, arguments, options);
    if (session.Ready()) session.RunToEnd();
    return session.MakeReport();
}

}  // namespace emulator
