// What every system's child process shares: running one to its end.
#include "platform/process.h"

namespace platform {

ProcessExit RunToEnd(ChildProcess& child, const std::function<void(std::string_view)>& onOutput) {
    std::string chunk;
    while (child.ReadSome(chunk)) {
        if (onOutput) onOutput(chunk);
        chunk.clear();
    }
    return child.WaitForExit();
}

}  // namespace platform
