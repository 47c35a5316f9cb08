// Child processes: a program run with an argument list (never through a shell), its standard
// output and standard error merged into one pipe read as it comes, cancel, and its exit status.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ProcessRequest {
    std::string program;                 // path of the executable (UTF-8), not searched
    std::vector<std::string> arguments;  // after the program's own name
    std::string workingDirectory;        // empty: the caller's
    // "NAME=value" entries replacing the whole environment; none: the caller's environment.
    std::optional<std::vector<std::string>> environment;
};

struct ProcessExit {
    bool normal = false;  // ended by itself (exit code), not by a signal or a kill
    int code = -1;        // the exit code, or the signal number when not normal
    bool killed = false;  // Kill() was called before it ended
};

// One running child. Its standard input is the null device. Reading and waiting may happen on
// one thread while another calls Kill().
class ChildProcess {
public:
    // Starts the child; null with `error` set (the system's reason) when it could not start:
    // no such program, not executable, no such working directory.
    static std::unique_ptr<ChildProcess> Start(const ProcessRequest& request, std::string& error);

    // A child still running when destroyed is killed and waited for.
    virtual ~ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Blocks until output arrives and appends it; false once all output has been read (the
    // child and everything it started closed the pipe) or Kill() was called.
    virtual bool ReadSome(std::string& output) = 0;

    // Blocks until the child has ended.
    virtual ProcessExit WaitForExit() = 0;

    // Ends the child and whatever it started, and wakes a blocked ReadSome. Safe from any
    // thread, repeatedly, and after the child ended.
    virtual void Kill() = 0;

protected:
    ChildProcess() = default;
};

// Runs a started child to its end: every piece of output goes to `onOutput` as it arrives,
// then the exit status. Kill() from another thread ends it early.
ProcessExit RunToEnd(ChildProcess& child, const std::function<void(std::string_view)>& onOutput);

}  // namespace platform
