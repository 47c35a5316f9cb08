// The one door through which the application asks the user anything: message boxes, the
// integer input box, file and font dialogs, the beep. Tests replace it with scripted answers.
#pragma once

#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace app {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// One message box as the user would see it; also what scripted dialogs record.
struct MessageRequest {
    QString text;
    QString title;  // empty: the application's default caption
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// A file dialog's settings. The filter uses the dialog's own syntax ("Name (*.a *.b);;...").
struct FileRequest {
    QString title;
    QString filter;
    QString initialName;  // file name or full path shown at start
};

// What a save dialog returns: the path as the dialog gave it, and the filter it showed when
// the user confirmed (a dialog may leave adding the filter's extension to the caller).
struct FileChoice {
    QString path;
    QString filter;
};

struct IntegerRequest {
    QString prompt;
    QString title;
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // Shows a message box and waits for the answer. Closing it without a button counts as
    // Cancel for Yes/No/Cancel, No for Yes/No, Ok for Ok.
    virtual MessageAnswer Message(QWidget* parent, const MessageRequest& request) = 0;
    // Integer input; nothing when cancelled.
    virtual std::optional<int> AskInteger(QWidget* parent, const IntegerRequest& request) = 0;
    // Full path of the chosen file; nothing when cancelled.
    virtual std::optional<QString> OpenFileName(QWidget* parent, const FileRequest& request) = 0;
    virtual std::optional<FileChoice> SaveFileName(QWidget* parent, const FileRequest& request) = 0;
    // A font seeded with the current one; nothing when cancelled.
    virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) = 0;
    // The default system beep (the platform may stay silent).
    virtual void Beep() = 0;
};

}  // namespace app
