// What the Find and Replace windows decide.
#include "app/logic/search_windows.h"

#include "app/logic/editor_text.h"
#include "app/logic/search_commands.h"

namespace app {

MessageRequest EmptyFindTextMessage() {
    return {"请输入要查找的关键字", std::string(), MessageIcon::Information, MessageButtons::Ok};
}

MessageRequest NotFoundMessage() {
    return {"搜索字符串未找到!", std::string(), MessageIcon::Warning, MessageButtons::Ok};
}

SearchWindows::SearchWindows(EditorProxy& editor, FindOptions& options, UserDialogs& dialogs)
    : m_editor(editor), m_options(options), m_dialogs(dialogs) {}

std::string SearchWindows::Seed() {
    return Utf8FromEditorText(DialogSeed(m_editor, m_options));
}

bool SearchWindows::SeedInSelection() {
    EditorRange selection;
    return m_editor.GetSelection(selection) && selection.start.line != selection.end.line;
}

std::optional<std::string> SearchWindows::FindText(const SearchRequest& request) {
    if (request.text.empty()) {
        m_dialogs.Message(EmptyFindTextMessage());
        return std::nullopt;
    }
    return EditorTextFromUtf8(request.text);
}

void SearchWindows::Remember(const std::string& text, const SearchRequest& request) {
    m_options.text = text;
    m_options.wholeWord = request.wholeWord;
    m_options.matchCase = request.matchCase;
}

bool SearchWindows::Find(const SearchRequest& request) {
    const std::optional<std::string> text = FindText(request);
    if (!text) return false;
    if (!RunFind(m_editor, *text, request.direction, request.matchCase, request.wholeWord)) {
        m_dialogs.Message(NotFoundMessage());
        return false;
    }
    Remember(*text, request);
    m_options.direction = request.direction;
    return true;
}

bool SearchWindows::FindNextMatch(const std::string& text, const SearchRequest& request) {
    if (!RunFind(m_editor, text, kFindDown, request.matchCase, request.wholeWord)) {
        m_dialogs.Message(NotFoundMessage());
        return false;
    }
    Remember(text, request);
    return true;
}

std::optional<bool> SearchWindows::FindNext(const SearchRequest& request) {
    const std::optional<std::string> text = FindText(request);
    if (!text) return std::nullopt;
    const bool found = FindNextMatch(*text, request);
    if (m_editorChanged) m_editorChanged();
    return found;
}

// A match lies inside one line; it is the selection when a forward search from the
// selection's start finds exactly the selection. Other text is told apart first without a
// search, which would otherwise run on to the end of the document.
bool SearchWindows::SelectionIsMatch(const std::string& text, const SearchRequest& request,
                                     EditorRange& selection) {
    if (!m_editor.GetSelection(selection) || selection.start.line != selection.end.line)
        return false;
    if (!SameSearchText(m_editor.GetSelectedText(), text, request.matchCase)) return false;
    EditorRange found{selection.start, selection.start};
    if (!m_editor.FindText(found, text, request.matchCase, request.wholeWord, true, false, false))
        return false;
    return found == selection;
}

std::optional<bool> SearchWindows::Replace(const SearchRequest& request) {
    const std::optional<std::string> text = FindText(request);
    if (!text) return std::nullopt;
    EditorRange selection;
    if (SelectionIsMatch(*text, request, selection)) {
        m_editor.ReplaceText(selection, *text, EditorTextFromUtf8(request.replacement),
                             request.matchCase, request.wholeWord, true, false);
    }
    const bool found = FindNextMatch(*text, request);
    if (m_editorChanged) m_editorChanged();
    return found;
}

void SearchWindows::ReplaceAll(const SearchRequest& request) {
    const std::optional<std::string> text = FindText(request);
    if (!text) return;
    if (request.inSelection && !CanReplaceInSelection()) return;
    const EditorRange whole{{0, 0}, {m_editor.GetLineCount(), 0}};
    const int replaced =
        m_editor.ReplaceText(whole, *text, EditorTextFromUtf8(request.replacement),
                             request.matchCase, request.wholeWord, false, request.inSelection);
    if (m_editorChanged) m_editorChanged();
    ReportReplaceAll(replaced, request.inSelection);
}

// The editor limits a replacement to a stream selection only; without one it would change the
// whole text, which is not what the user asked for.
bool SearchWindows::CanReplaceInSelection() {
    if (!m_editor.Flag(EditorFlag::HasSelection)) {
        m_dialogs.Message(NotFoundMessage());
        return false;
    }
    if (m_editor.Flag(EditorFlag::ColumnSelection)) {
        m_dialogs.Message({"列选择区域内不能替换，请选定连续的文本。", std::string(),
                           MessageIcon::Information, MessageButtons::Ok});
        return false;
    }
    return true;
}

// The whole text reports completion; a replacement limited to the selection says how many
// places changed, since the user cannot see them all.
void SearchWindows::ReportReplaceAll(int replaced, bool inSelection) {
    if (replaced == 0) {
        m_dialogs.Message(NotFoundMessage());
    } else if (inSelection) {
        m_dialogs.Message({"已替换 " + std::to_string(replaced) + " 处。", std::string(),
                           MessageIcon::Information, MessageButtons::Ok});
    } else {
        m_dialogs.Message(
            {"全部替换完成!", std::string(), MessageIcon::Information, MessageButtons::Ok});
    }
}

}  // namespace app
