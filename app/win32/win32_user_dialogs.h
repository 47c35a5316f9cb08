// The real dialogs of the Win32 shell: the system's message box, file and font dialogs and
// beep, and the program's own integer input box, each over the window that is active.
#pragma once

#include "app/logic/user_dialogs.h"

namespace app {

class Win32UserDialogs : public UserDialogs {
public:
    MessageAnswer Message(const MessageRequest& request) override;
    std::optional<int> AskInteger(const IntegerRequest& request) override;
    std::optional<std::string> OpenFileName(const FileRequest& request) override;
    std::optional<FileChoice> SaveFileName(const FileRequest& request) override;
    std::optional<platform::LogFont> ChooseFont(const platform::LogFont& initial) override;
    std::optional<ImportTextAnswer> AskImportText(const ImportTextRequest& request) override;
    void Beep() override;
};

}  // namespace app
