// The modeless Replace window: find next, replace the match, replace all (in the whole text
// or only in the selection).
#include "app/qt/replace_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace app {

// Builds a fixed-size window with absolutely placed controls; the search is held by reference and
// must outlive the window, and the check boxes copy matchCase and wholeWord from options only
// here.
ReplaceDialog::ReplaceDialog(SearchWindows& search, const FindOptions& options, QWidget* parent)
    : QDialog(parent), m_search(search) {
    setWindowTitle(QStringLiteral("替换"));
    setFixedSize(409, 164);

    auto* findLabel = new QLabel(QStringLiteral("查找内容(&N):"), this);
    findLabel->setGeometry(8, 8, 80, 24);
    m_findText = new QLineEdit(this);
    m_findText->setGeometry(88, 8, 200, 24);
    findLabel->setBuddy(m_findText);
    auto* replaceLabel = new QLabel(QStringLiteral("替换为(&P):"), this);
    replaceLabel->setGeometry(8, 48, 80, 24);
    m_replacement = new QLineEdit(this);
    m_replacement->setGeometry(88, 48, 200, 24);
    replaceLabel->setBuddy(m_replacement);

    m_matchCase = new QCheckBox(QStringLiteral("区分大小写(&C)"), this);
    m_matchCase->setGeometry(8, 88, 130, 16);
    m_matchCase->setChecked(options.matchCase);
    m_wholeWord = new QCheckBox(QStringLiteral("匹配整个词组(&W)"), this);
    m_wholeWord->setGeometry(8, 112, 130, 16);
    m_wholeWord->setChecked(options.wholeWord);
    m_inSelection = new QCheckBox(QStringLiteral("仅在选定区域"), this);
    m_inSelection->setGeometry(8, 136, 130, 16);

    m_findNext = new QPushButton(QStringLiteral("查找下一个(&F)"), this);
    m_findNext->setGeometry(296, 8, 105, 24);
    // The default button, so Enter in either text box finds the next match.
    m_findNext->setDefault(true);
    m_replace = new QPushButton(QStringLiteral("替换(&R)"), this);
    m_replace->setGeometry(296, 40, 105, 24);
    // Stays disabled until a find or replace reports a selected match through Follow.
    m_replace->setEnabled(false);
    m_replaceAll = new QPushButton(QStringLiteral("全部替换(&A)"), this);
    m_replaceAll->setGeometry(296, 72, 105, 24);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setGeometry(296, 104, 105, 24);

    // "Replace all" needs something to look for.
    connect(m_findText, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_replaceAll->setEnabled(!text.isEmpty()); });
    // Each click builds a fresh request from the controls, so a changed box or option applies to
    // the very next find or replace.
    connect(m_findNext, &QPushButton::clicked, this,
            [this] { Follow(m_search.FindNext(Request())); });
    connect(m_replace, &QPushButton::clicked, this,
            [this] { Follow(m_search.Replace(Request())); });
    // ReplaceAll's return is ignored; an empty find text, possible because the button starts
    // enabled before any typing, sends the focus to that box.
    connect(m_replaceAll, &QPushButton::clicked, this, [this] {
        const SearchRequest request = Request();
        m_search.ReplaceAll(request);
        if (request.text.empty()) m_findText->setFocus();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
}

void ReplaceDialog::Reseed(const QString& seed, bool inSelection) {
    m_inSelection->setChecked(inSelection);
    m_findText->setText(seed);
    // Set here as well as by textChanged, so the button follows the seed whatever the box held
    // before.
    m_replaceAll->setEnabled(!m_findText->text().isEmpty());
    m_findText->selectAll();
    m_findText->setFocus();
}

SearchRequest ReplaceDialog::Request() const {
    SearchRequest request;
    request.text = m_findText->text().toStdString();
    request.replacement = m_replacement->text().toStdString();
    // The Replace window always searches downward.
    request.direction = kFindDown;
    request.matchCase = m_matchCase->isChecked();
    request.wholeWord = m_wholeWord->isChecked();
    request.inSelection = m_inSelection->isChecked();
    return request;
}

void ReplaceDialog::Follow(const std::optional<bool>& matchSelected) {
    // A value means the search ran: true enables 替换 for the selected match, false disables it.
    if (matchSelected) {
        m_replace->setEnabled(*matchSelected);
    } else {
        m_findText->setFocus();
    }
}

}  // namespace app
