// The application logic's edit, view and search commands.
#include "app/logic/app_logic.h"
#include "app/logic/search_commands.h"

namespace app {

void AppLogic::DeleteSelection() {
    EditorRange range;
    m_editor.GetSelection(range);
    m_editor.DeleteRange(range.start.line, range.start.column, range.end.line, range.end.column);
}

// Removes the caret's line with its line break. The last line has no break after it: its
// text goes, with the break before it when there is one, so the command always removes a
// line the user can see.
void AppLogic::DeleteCurrentLine() {
    const int line = m_editor.GetCaretPosition(false).line;
    const int count = m_editor.GetLineCount();
    if (line + 1 < count) {
        m_editor.DeleteRange(line, 0, line + 1, 0);
    } else if (line > 0) {
        m_editor.DeleteRange(line - 1, m_editor.GetLineLength(line - 1), line,
                             m_editor.GetLineLength(line));
    } else if (m_editor.GetLineLength(line) > 0) {
        m_editor.DeleteRange(line, 0, line, m_editor.GetLineLength(line));
    }
}

void AppLogic::SelectAll() {
    const int count = m_editor.GetLineCount();
    m_editor.SelectRange(0, 0, count, m_editor.GetLineLength(count - 1));
}

void AppLogic::ChooseFont() {
    const std::optional<platform::LogFont> font = m_dialogs.ChooseFont(m_editor.Font());
    if (font) m_editor.SetFont(*font);
}

void AppLogic::ToggleFlag(EditorFlag flag) {
    m_editor.SetFlag(flag, !m_editor.Flag(flag));
    if (flag == EditorFlag::ReadOnly) UpdateStatus();
}

// The language record carries the setting too, so that applying it again after new, open or
// save (which re-wraps a wrapped text from the record) keeps the user's choice.
void AppLogic::ChooseWordWrap(bool on) {
    m_wordWrap = on;
    m_language.SetWrapMode(on ? 1 : 0, 0);
}

void AppLogic::SetWordWrap(bool on) {
    ChooseWordWrap(on);
    m_editor.SetFlag(EditorFlag::WrapOff, !on);
    m_shell.SetMenuItemChecked(Command::ToggleWordWrap, on);
}

bool AppLogic::WordWrap() const {
    return !m_editor.Flag(EditorFlag::WrapOff);
}

void AppLogic::GoToLine() {
    const std::optional<int> line = m_dialogs.AskInteger({"请输入欲跳转到的行号:", "到指定行"});
    if (line) m_editor.GoToPosition(*line, 0);
}

void AppLogic::JumpToBookmark(bool next) {
    const int line = m_editor.GetCaretPosition(false).line;
    const int target =
        next ? m_editor.NextBookmark(line, false) : m_editor.PreviousBookmark(line, false);
    if (target >= 0) m_editor.GoToPosition(target, 0);
}

void AppLogic::OpenFind() {
    m_shell.ShowFindWindow(m_search.Seed());
}

void AppLogic::FindNext() {
    if (m_findOptions.text.empty()) return;
    if (!RunFind(m_editor, m_findOptions.text, kFindDown, m_findOptions.matchCase,
                 m_findOptions.wholeWord))
        ReportNotFoundByRepeat();
}

void AppLogic::FindPrevious() {
    if (m_findOptions.text.empty()) return;
    if (!RunFind(m_editor, m_findOptions.text, kFindUp, m_findOptions.matchCase,
                 m_findOptions.wholeWord))
        ReportNotFoundByRepeat();
}

void AppLogic::OpenReplace() {
    const std::string seed = m_search.Seed();
    m_shell.ShowReplaceWindow(seed, m_search.SeedInSelection());
}

}  // namespace app
