// Dialogs for tests: answers are queued in advance and every question is recorded.
#include "app/logic/scripted_dialogs.h"

#include "app/logic/file_dialog_names.h"

namespace app {

// Empties every record and resets both counters, but leaves the queued answers and the clipboard
// text alone, so a test can check the questions of one step and then go on with answers it queued
// earlier.
void ScriptedDialogs::ClearRecords() {
    m_messages.clear();
    m_integerRequests.clear();
    m_openRequests.clear();
    m_saveRequests.clear();
    m_fontSeeds.clear();
    m_importRequests.clear();
    m_beeps = 0;
    m_unanswered = 0;
}

// Three cases: an empty queue is an unexpected question, so it is counted in m_unanswered and
// cancelled. A queued nullopt is a cancel the test asked for, consumed without counting. Otherwise
// the front value is popped and returned.
template <typename T>
std::optional<T> ScriptedDialogs::Take(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) {
        ++m_unanswered;
        return std::nullopt;
    }
    if (!queue.front().has_value()) {
        queue.pop_front();
        return std::nullopt;
    }
    T value = *queue.front();
    queue.pop_front();
    return value;
}

MessageAnswer ScriptedDialogs::Message(const MessageRequest& request) {
    m_messages.push_back(request);
    // A queued answer is used whatever the button set, even one the set does not offer.
    if (!m_answers.empty()) {
        const MessageAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    // An Ok-only message has only one answer, so it is not counted as unanswered. For example,
    // YesNoCancel with nothing queued returns Cancel and raises Unanswered() by 1.
    if (request.buttons != MessageButtons::Ok) ++m_unanswered;
    switch (request.buttons) {
        case MessageButtons::YesNoCancel:
            return MessageAnswer::Cancel;
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::Ok:
            break;
    }
    return MessageAnswer::Ok;
}

std::optional<int> ScriptedDialogs::AskInteger(const IntegerRequest& request) {
    m_integerRequests.push_back(request);
    return Take(m_integers);
}

std::optional<std::string> ScriptedDialogs::OpenFileName(const FileRequest& request) {
    m_openRequests.push_back(request);
    return Take(m_openFiles);
}

std::optional<FileChoice> ScriptedDialogs::SaveFileName(const FileRequest& request) {
    m_saveRequests.push_back(request);
    std::optional<FileChoice> choice = Take(m_saveFiles);
    // An empty filter stands for a user who left the filter alone, so the request's first filter
    // is filled in here.
    if (choice && choice->filter.empty()) choice->filter = FirstFilter(request.filter);
    return choice;
}

std::optional<platform::LogFont> ScriptedDialogs::ChooseFont(const platform::LogFont& initial) {
    m_fontSeeds.push_back(initial);
    return Take(m_fonts);
}

std::optional<ImportTextAnswer> ScriptedDialogs::AskImportText(const ImportTextRequest& request) {
    // The record shows what the dialog would show. The request's own text comes first, and the
    // clipboard is used only when that text is empty and clipboardFits is set and accepts it.
    ImportTextAnswer shown{request.text, request.byteComments};
    if (shown.text.empty() && request.clipboardFits && request.clipboardFits(m_clipboard))
        shown.text = m_clipboard;
    m_importRequests.push_back(shown);
    std::optional<ScriptedImport> scripted = Take(m_imports);
    if (!scripted) return std::nullopt;
    // A nullopt script text confirms whatever was shown. The check box always comes from the
    // script, not from the request.
    return ImportTextAnswer{scripted->text ? *scripted->text : shown.text, scripted->byteComments};
}

}  // namespace app
