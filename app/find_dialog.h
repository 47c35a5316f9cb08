// The modal Find window: find text, match case, whole word, direction.
#pragma once

#include <QDialog>

#include "app/editor_proxy.h"
#include "app/find_options.h"
#include "app/user_dialogs.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {

class FindDialog : public QDialog {
public:
    // Seeds the controls from `seed` and `options`; a successful search writes `options`.
    FindDialog(EditorProxy& editor, FindOptions& options, UserDialogs& dialogs,
               const std::string& seed, QWidget* parent);

    // Controls, for tests that drive the window as the user would.
    QLineEdit* FindTextBox() const { return m_findText; }
    QCheckBox* MatchCaseBox() const { return m_matchCase; }
    QCheckBox* WholeWordBox() const { return m_wholeWord; }
    QComboBox* DirectionBox() const { return m_direction; }
    QPushButton* FindButton() const { return m_find; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    void OnFind();

    EditorProxy& m_editor;
    FindOptions& m_options;
    UserDialogs& m_dialogs;
    QLineEdit* m_findText = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QComboBox* m_direction = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The message both windows show for an empty find text.
MessageRequest EmptyFindTextMessage();
// The message both windows show when nothing was found.
MessageRequest NotFoundMessage();

}  // namespace app
