// One trial run of assembled code as the 试运行 window sees it: started from the binary, the
// listing and the arguments' written forms, stepped or run to the end, its registers, flags
// and stack as rows with changed marks, and the report.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/logic/trial_run_window.h"
#include "app/nasm/listing_map.h"

namespace app {

class TrialSession {
public:
    // Whether this build can run code at all, and what to tell the user when it cannot.
    static bool EmulatorAvailable();
    static std::string MissingEmulatorMessage();
    // One message per argument form that cannot be read (UTF-8), empty for a good one.
    static std::vector<std::string> CheckArguments(const std::vector<std::string>& forms);

    // Null (with `error` set) when the session cannot start.
    static std::unique_ptr<TrialSession> Start(const std::vector<uint8_t>& binary,
                                               const nasm::ListingMap& listing,
                                               const std::vector<std::string>& forms,
                                               TrialMode mode, std::string& error);
    virtual ~TrialSession() = default;

    virtual void Step() = 0;
    virtual void StepOver() = 0;
    virtual void RunToLine(int line) = 0;  // 1-based document line
    virtual void RunToEnd() = 0;

    virtual bool Finished() const = 0;  // ended normally or by a fault or limit
    virtual bool Faulted() const = 0;
    // The line of the instruction to run next, or of the faulting one; 0 when none.
    virtual int CurrentLine() const = 0;
    virtual std::vector<TrialValueRow> Registers() const = 0;  // registers, then flags
    virtual std::vector<TrialValueRow> Stack() const = 0;      // the top first
    // The report (Chinese); once finished, the whole of it.
    virtual std::string ReportText() const = 0;
};

}  // namespace app
