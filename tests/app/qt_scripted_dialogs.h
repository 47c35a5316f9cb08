// The scripted dialogs as the Qt end-to-end tests speak to them: queued answers and recorded
// questions in Qt's own types, over the shared logic's scripted dialogs.
#pragma once

#include <QFont>
#include <QString>
#include <optional>
#include <vector>

#include "app/logic/scripted_dialogs.h"
#include "app/qt/editor_font.h"

namespace apptest {

// A recorded message box, file request and integer request in Qt strings.
struct QtMessage {
    QString text;
    QString title;
    app::MessageIcon icon;
    app::MessageButtons buttons;
};
struct QtFileRequest {
    QString title;
    QString filter;
    QString initialName;
};
struct QtIntegerRequest {
    QString prompt;
    QString title;
};

// Converts on both sides of the base class: queued answers go in as UTF-8 std::string or LogFont,
// and each read turns the records back into Qt types in a fresh vector built by value.
class QtScriptedDialogs : public app::ScriptedDialogs {
public:
    // An empty optional stays empty rather than becoming an empty path.
    void QueueOpenFile(const std::optional<QString>& path) {
        ScriptedDialogs::QueueOpenFile(path ? std::optional(path->toStdString()) : std::nullopt);
    }
    void QueueSaveFile(const std::optional<QString>& path) {
        ScriptedDialogs::QueueSaveFile(path ? std::optional(path->toStdString()) : std::nullopt);
    }
    void QueueSaveFile(const QString& path, const QString& filter) {
        ScriptedDialogs::QueueSaveFile(path.toStdString(), filter.toStdString());
    }
    // Fonts cross over through app::ToLogFont here and app::ToQFont in FontSeeds.
    void QueueFont(const std::optional<QFont>& font) {
        ScriptedDialogs::QueueFont(font ? std::optional(app::ToLogFont(*font)) : std::nullopt);
    }

    std::vector<QtMessage> Messages() const {
        std::vector<QtMessage> messages;
        // Icon and buttons are copied as they are; only the strings are converted.
        for (const app::MessageRequest& m : ScriptedDialogs::Messages())
            messages.push_back({Q(m.text), Q(m.title), m.icon, m.buttons});
        return messages;
    }
    std::vector<QtFileRequest> OpenRequests() const {
        return Files(ScriptedDialogs::OpenRequests());
    }
    std::vector<QtFileRequest> SaveRequests() const {
        return Files(ScriptedDialogs::SaveRequests());
    }
    std::vector<QtIntegerRequest> IntegerRequests() const {
        std::vector<QtIntegerRequest> requests;
        for (const app::IntegerRequest& r : ScriptedDialogs::IntegerRequests())
            requests.push_back({Q(r.prompt), Q(r.title)});
        return requests;
    }
    std::vector<QFont> FontSeeds() const {
        std::vector<QFont> fonts;
        for (const platform::LogFont& font : ScriptedDialogs::FontSeeds())
            fonts.push_back(app::ToQFont(font));
        return fonts;
    }

private:
    // The std::string is read as UTF-8, the encoding toStdString produced on the way in.
    static QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
    // Shared by OpenRequests and SaveRequests, which differ only in which base list they read.
    static std::vector<QtFileRequest> Files(const std::vector<app::FileRequest>& requests) {
        std::vector<QtFileRequest> files;
        for (const app::FileRequest& r : requests)
            files.push_back({Q(r.title), Q(r.filter), Q(r.initialName)});
        return files;
    }
};

}  // namespace apptest
