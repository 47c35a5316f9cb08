// The one door through which the application asks the user anything: message boxes, the
// integer input box, file and font dialogs, the beep. Each shell supplies its system's dialogs
// (they open over the window that is active); tests replace them with scripted answers.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/font.h"

namespace app {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// Texts and paths are UTF-8.

// One message box as the user would see it; also what scripted dialogs record.
struct MessageRequest {
    std::string text;
    std::string title;  // empty: the application's default caption
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// A file dialog's settings. The filter list reads "Name(*.a *.b);;Name(*)"; each shell turns
// it into its dialog's own form.
struct FileRequest {
    std::string title;
    std::string filter;
    std::string initialName;  // file name or full path shown at start
};

// What a save dialog returns: the path as the dialog gave it, and the filter it showed when
// the user confirmed (a dialog may leave adding the filter's extension to the caller).
struct FileChoice {
    std::string path;
    std::string filter;
};

struct IntegerRequest {
    std::string prompt;
    std::string title;
};

// The 从置入代码导入 dialog: a multi-line box for statements or hex bytes and a check box for
// the original bytes as comments.
struct ImportTextRequest {
    std::string text;           // shown in the box; when empty, the clipboard's text is shown
                                // instead if `clipboardFits` accepts it
    bool byteComments = false;  // the check box's state
    std::function<bool(const std::string&)> clipboardFits;
};

struct ImportTextAnswer {
    std::string text;
    bool byteComments = false;
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // Shows a message box and waits for the answer. Closing it without a button counts as
    // Cancel for Yes/No/Cancel, No for Yes/No, Ok for Ok.
    virtual MessageAnswer Message(const MessageRequest& request) = 0;
    // Integer input; nothing when cancelled.
    virtual std::optional<int> AskInteger(const IntegerRequest& request) = 0;
    // Full path of the chosen file; nothing when cancelled.
    virtual std::optional<std::string> OpenFileName(const FileRequest& request) = 0;
    virtual std::optional<FileChoice> SaveFileName(const FileRequest& request) = 0;
    // A font seeded with the current one; nothing when cancelled.
    virtual std::optional<platform::LogFont> ChooseFont(const platform::LogFont& initial) = 0;
    // The import dialog; nothing when cancelled.
    virtual std::optional<ImportTextAnswer> AskImportText(const ImportTextRequest& request) = 0;
    // The default system beep (the platform may stay silent).
    virtual void Beep() = 0;
};

}  // namespace app
