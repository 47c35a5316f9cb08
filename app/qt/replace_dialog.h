// The modeless Replace window: find next, replace the match, replace all (in the whole text
// or only in the selection).
#pragma once

#include <QDialog>

#include "app/logic/find_options.h"
#include "app/logic/search_windows.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace app {

class ReplaceDialog : public QDialog {
public:
    // The check boxes start from `options`; the buttons ask the shared search, which writes
    // text, whole word and match case back into `options` when it finds.
    ReplaceDialog(SearchWindows& search, const FindOptions& options, QWidget* parent);

    // Gives the window its find text when it opens or is asked for again while open, and
    // checks "仅在选定区域" as the search says.
    void Reseed(const QString& seed, bool inSelection);

    QLineEdit* FindTextBox() const { return m_findText; }
    QLineEdit* ReplacementBox() const { return m_replacement; }
    QCheckBox* MatchCaseBox() const { return m_matchCase; }
    QCheckBox* WholeWordBox() const { return m_wholeWord; }
    QCheckBox* InSelectionBox() const { return m_inSelection; }
    QPushButton* FindNextButton() const { return m_findNext; }
    QPushButton* ReplaceButton() const { return m_replace; }
    QPushButton* ReplaceAllButton() const { return m_replaceAll; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    // The controls as a request to the shared search.
    SearchRequest Request() const;
    // After a find or replace: 替换 is enabled while a match is selected; an empty find text
    // gets the focus back.
    void Follow(const std::optional<bool>& matchSelected);

    SearchWindows& m_search;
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
