// The modeless Replace window: find next, replace the match, replace all (in the whole text
// or only in the selection).
#pragma once

#include <QDialog>
#include <functional>

#include "app/editor_proxy.h"
#include "app/find_options.h"
#include "app/user_dialogs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace app {

class ReplaceDialog : public QDialog {
public:
    // Seeds the find text from `seed` and the check boxes from `options`; a successful
    // "find next" writes text, whole word and match case back into `options`.
    ReplaceDialog(EditorProxy& editor, FindOptions& options, UserDialogs& dialogs,
                  const std::string& seed, QWidget* parent);

    // Gives the window a new seed when it is asked for again while still open, and checks
    // "仅在选定区域" when a selection of more than one line is present.
    void Reseed(const std::string& seed);

    QLineEdit* FindTextBox() const { return m_findText; }
    QLineEdit* ReplacementBox() const { return m_replacement; }
    QCheckBox* MatchCaseBox() const { return m_matchCase; }
    QCheckBox* WholeWordBox() const { return m_wholeWord; }
    QCheckBox* InSelectionBox() const { return m_inSelection; }
    QPushButton* FindNextButton() const { return m_findNext; }
    QPushButton* ReplaceButton() const { return m_replace; }
    QPushButton* ReplaceAllButton() const { return m_replaceAll; }
    QPushButton* CancelButton() const { return m_cancel; }

    // Called after each button that may have moved the caret or changed the text.
    std::function<void()> onEditorChanged;

private:
    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();
    // The find text, or nothing after telling the user that it is empty.
    bool ReadFindText(std::string& text);
    // Selects the next match after the caret; false (after telling the user) when none.
    bool FindNextMatch(const std::string& text);
    // Whether the selection is exactly a match of `text` under the window's options.
    bool SelectionIsMatch(const std::string& text, EditorRange& selection);
    // Whether "仅在选定区域" has a stream selection to work in; tells the user when not.
    bool CanReplaceInSelection();
    void ReportReplaceAll(int replaced, bool inSelection);

    EditorProxy& m_editor;
    FindOptions& m_options;
    UserDialogs& m_dialogs;
    QLineEdit* m_findText = nullptr;
    QLineEdit* m_replacement = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_inSelection = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_replace = nullptr;
    QPushButton* m_replaceAll = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace app
