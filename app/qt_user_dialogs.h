// The real dialogs: Qt's message box, input box, file and font dialogs.
#pragma once

#include "app/user_dialogs.h"

namespace app {

class QtUserDialogs : public UserDialogs {
public:
    MessageAnswer Message(QWidget* parent, const MessageRequest& request) override;
    std::optional<int> AskInteger(QWidget* parent, const IntegerRequest& request) override;
    std::optional<QString> OpenFileName(QWidget* parent, const FileRequest& request) override;
    std::optional<FileChoice> SaveFileName(QWidget* parent, const FileRequest& request) override;
    std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override;
    void Beep() override;
};

}  // namespace app
