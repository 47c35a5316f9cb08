// Dialogs for tests: answers are queued in advance and every question is recorded.
#pragma once

#include <deque>
#include <vector>

#include "app/logic/user_dialogs.h"

namespace app {

// Each kind of dialog has its own queue of answers. A dialog shown with an empty queue is
// answered as if cancelled (Cancel/No/Ok by the button set, nothing for the others) and
// counted in Unanswered(), so a test sees questions it did not expect.
class ScriptedDialogs : public UserDialogs {
public:
    void QueueAnswer(MessageAnswer answer) { m_answers.push_back(answer); }
    void QueueInteger(std::optional<int> value) { m_integers.push_back(value); }
    void QueueOpenFile(std::optional<std::string> path) { m_openFiles.push_back(std::move(path)); }
    // The dialog's filter stays the request's first one, as a user who does not touch it sees.
    void QueueSaveFile(std::optional<std::string> path) {
        m_saveFiles.push_back(path ? std::optional<FileChoice>(FileChoice{*path, std::string()})
                                   : std::nullopt);
    }
    // A name confirmed under the given filter (one entry of the request's filter list).
    void QueueSaveFile(const std::string& path, const std::string& filter) {
        m_saveFiles.push_back(FileChoice{path, filter});
    }
    void QueueFont(std::optional<platform::LogFont> font) { m_fonts.push_back(font); }
    // The import dialog confirmed with `text`, or with whatever it showed when `text` is
    // nullopt; nothing queued (or QueueImportCancel) cancels it.
    void QueueImport(std::optional<std::string> text, bool byteComments = false) {
        m_imports.push_back(ScriptedImport{std::move(text), byteComments});
    }
    void QueueImportCancel() { m_imports.push_back(std::nullopt); }
    // What "another program" left on the clipboard, for the import dialog's pre-filling.
    void SetClipboardText(std::string text) { m_clipboard = std::move(text); }
    // Each import dialog as shown: the text in its box and its check box.
    const std::vector<ImportTextAnswer>& ImportRequests() const { return m_importRequests; }

    const std::vector<MessageRequest>& Messages() const { return m_messages; }
    const std::vector<IntegerRequest>& IntegerRequests() const { return m_integerRequests; }
    const std::vector<FileRequest>& OpenRequests() const { return m_openRequests; }
    const std::vector<FileRequest>& SaveRequests() const { return m_saveRequests; }
    const std::vector<platform::LogFont>& FontSeeds() const { return m_fontSeeds; }
    int Beeps() const { return m_beeps; }
    int Unanswered() const { return m_unanswered; }
    void ClearRecords();

    MessageAnswer Message(const MessageRequest& request) override;
    std::optional<int> AskInteger(const IntegerRequest& request) override;
    std::optional<std::string> OpenFileName(const FileRequest& request) override;
    std::optional<FileChoice> SaveFileName(const FileRequest& request) override;
    std::optional<platform::LogFont> ChooseFont(const platform::LogFont& initial) override;
    std::optional<ImportTextAnswer> AskImportText(const ImportTextRequest& request) override;
    void Beep() override { ++m_beeps; }

private:
    template <typename T>
    std::optional<T> Take(std::deque<std::optional<T>>& queue);

    std::deque<MessageAnswer> m_answers;
    std::deque<std::optional<int>> m_integers;
    std::deque<std::optional<std::string>> m_openFiles;
    std::deque<std::optional<FileChoice>> m_saveFiles;  // empty filter: the first
    std::deque<std::optional<platform::LogFont>> m_fonts;
    struct ScriptedImport {
        std::optional<std::string> text;
        bool byteComments = false;
    };
    std::deque<std::optional<ScriptedImport>> m_imports;
    std::string m_clipboard;
    std::vector<ImportTextAnswer> m_importRequests;
    std::vector<MessageRequest> m_messages;
    std::vector<IntegerRequest> m_integerRequests;
    std::vector<FileRequest> m_openRequests;
    std::vector<FileRequest> m_saveRequests;
    std::vector<platform::LogFont> m_fontSeeds;
    int m_beeps = 0;
    int m_unanswered = 0;
};

}  // namespace app
