// The modal Find window: find text, match case, whole word, direction.
#pragma once

#include <QDialog>

#include "app/logic/find_options.h"
#include "app/logic/search_windows.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {

class FindDialog : public QDialog {
public:
    // Seeds the controls from `seed` and `options`; the button asks the shared search, which
    // writes `options` when it finds.
    FindDialog(SearchWindows& search, const FindOptions& options, const QString& seed,
               QWidget* parent);

    // Controls, for tests that drive the window as the user would.
    QLineEdit* FindTextBox() const { return m_findText; }
    QCheckBox* MatchCaseBox() const { return m_matchCase; }
    QCheckBox* WholeWordBox() const { return m_wholeWord; }
    QComboBox* DirectionBox() const { return m_direction; }
    QPushButton* FindButton() const { return m_find; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    void OnFind();

    SearchWindows& m_search;
    QLineEdit* m_findText = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QComboBox* m_direction = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace app
