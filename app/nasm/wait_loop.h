// How the build waits for the assembler: the console simply blocks, a window keeps its event
// loop running (so it repaints and its progress dialog answers) while input waits.
#pragma once

#include <memory>

namespace nasm {

class WaitLoop {
public:
    virtual ~WaitLoop() = default;
    // Returns once Wake() has been called (from any thread; a call made before Run counts
    // once) or after `timeoutMs` (negative: no limit). Without `allowInput` the user's
    // keys and clicks are held back until later.
    virtual void Run(int timeoutMs, bool allowInput) = 0;
    // Ends the current or the next Run. Safe from any thread.
    virtual void Wake() = 0;
};

// A loop that blocks the calling thread; the user's input does not apply.
std::unique_ptr<WaitLoop> MakeBlockingWaitLoop();

}  // namespace nasm
