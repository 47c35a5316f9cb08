// The real dialogs of the Qt shell: Qt's message box, input box, file and font dialogs, each
// over the window that is active.
#pragma once

#include "app/logic/user_dialogs.h"

namespace app {

class QtUserDialogs : public UserDialogs {
public:
    MessageAnswer Message(const MessageRequest& request) override;
    std::optional<int> AskInteger(const IntegerRequest& request) override;
    std::optional<std::string> OpenFileName(const FileRequest& request) override;
    std::optional<FileChoice> SaveFileName(const FileRequest& request) override;
    std::optional<platform::LogFont> ChooseFont(const platform::LogFont& initial) override;
    // The import window, pre-filled from the clipboard as the request allows.
    std::optional<ImportTextAnswer> AskImportText(const ImportTextRequest& request) override;
    void Beep() override;
};

}  // namespace app
