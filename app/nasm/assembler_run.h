// Runs the assembler as a child process with an argument list (no shell), standard output
// and standard error merged, and waits without blocking the event loop.
#pragma once

#include <string>
#include <vector>

namespace nasm {

class BuildMessages;

struct AssemblerRun {
    bool started = false;
    std::string startError;  // why it did not start (the system's words)
    bool cancelled = false;
    bool crashed = false;  // ended by a signal (a cancelled run included)
    int exitCode = -1;
    std::string output;  // everything it wrote, as bytes
};

// A reader thread collects the output; the caller waits in the messages' wait loop, first
// holding back user input; after `progressDelayMs` (negative: never) it shows the progress
// dialog through `messages`, whose Cancel kills the child.
AssemblerRun RunAssembler(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingDirectory, BuildMessages& messages,
                          int progressDelayMs);

}  // namespace nasm
