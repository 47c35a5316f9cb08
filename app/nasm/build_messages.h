// Everything a build says to the user goes through this interface; the Qt windows implement
// it for the application, the command line prints, tests script the answers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nasm {

class WaitLoop;

// The text of the output window and, for each of its lines (split at CR LF), the 1-based
// document line that clicking it goes to, 0 for none.
struct BuildOutput {
    std::string text;  // UTF-8, CR LF between lines
    int errorLine = 0;
    std::vector<int> lineTargets;
};

class BuildMessages {
public:
    virtual ~BuildMessages() = default;
    // Error box titled "出错" (texts are UTF-8).
    virtual void ShowError(const std::string& text) = 0;
    // Information box without a title.
    virtual void ShowInformation(const std::string& text) = 0;
    // Question box with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
    // The modeless output window of a failed build, replacing any earlier one; `goToLine`
    // (1-based) moves the editor's caret when the user clicks a line that names one.
    virtual void ShowOutputWindow(const BuildOutput& output,
                                  std::function<void(int line)> goToLine) = 0;
    // The modal result window holding the statement (code-page bytes, CR LF lines).
    virtual void ShowResultWindow(const std::string& statement) = 0;
    // While the assembler runs: a wait cursor from the start, and after a while a progress
    // dialog whose Cancel calls `cancel`. Hide undoes Show; End undoes Begin.
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;
    virtual void ShowProgress(std::function<void()> cancel) = 0;
    virtual void HideProgress() = 0;
    virtual void Beep() = 0;
    // How the build waits while the assembler runs: a window's event loop keeps going, the
    // console blocks (MakeBlockingWaitLoop).
    virtual std::unique_ptr<WaitLoop> MakeWaitLoop() = 0;
};

}  // namespace nasm
