// The trial session where the build carries no emulator: nothing runs, every step says why.
#include "app/emulator/trial_run.h"

namespace emulator {

// This build has no emulator; the command line stops with UnavailableMessage before assembling.
bool EmulatorAvailable() {
    return false;
}

// Holds only what MakeReport echoes back. failure is fixed to UnavailableMessage and fault stays
// empty.
class TrialSession::Machine {
public:
    explicit Machine(std::vector<Argument> arguments, RunOptions options)
        : arguments(std::move(arguments)), options(options) {}
    std::vector<Argument> arguments;
    RunOptions options;
    std::string failure = UnavailableMessage();
    std::optional<Fault> fault;
};

// The code and the listing are accepted and discarded.
TrialSession::TrialSession(std::vector<uint8_t>, nasm::ListingMap, std::vector<Argument> arguments,
                           RunOptions options)
    : m_machine(std::make_unique<Machine>(std::move(arguments), options)) {}
TrialSession::~TrialSession() = default;
// Always false, so RunTrial skips RunToEnd. The step and run methods below do nothing.
bool TrialSession::Ready() const {
    return false;
}
const std::string& TrialSession::Failure() const {
    return m_machine->failure;
}
void TrialSession::Step() {}
void TrialSession::StepOver() {}
void TrialSession::RunToLine(int) {}
void TrialSession::RunToEnd() {}
void TrialSession::Cancel() {}
bool TrialSession::Ended() const {
    return false;
}
Ending TrialSession::GetEnding() const {
    return Ending::NotEnded;
}
const std::optional<Fault>& TrialSession::GetFault() const {
    return m_machine->fault;
}
int TrialSession::CurrentLine() const {
    return 0;
}
Registers TrialSession::CurrentRegisters() const {
    return {};
}
Registers TrialSession::InitialRegisters() const {
    return {};
}
StackTop TrialSession::CurrentStackTop() const {
    return {};
}
Changes TrialSession::ChangedSinceLastStep() const {
    return {};
}
uint64_t TrialSession::Instructions() const {
    return 0;
}

// Only mode, arguments and failure are filled. ran is not set here, whereas the Unicorn session
// sets it to true once setup succeeds.
Report TrialSession::MakeReport() const {
    Report report;
    report.mode = m_machine->options.mode;
    report.arguments = m_machine->arguments;
    report.failure = m_machine->failure;
    return report;
}

}  // namespace emulator
