// The modal Find window: find text, match case, whole word, direction.
#include "app/qt/find_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace app {

FindDialog::FindDialog(SearchWindows& search, const FindOptions& options, const QString& seed,
                       QWidget* parent)
    : QDialog(parent), m_search(search) {
    setWindowTitle(QStringLiteral("查找"));
    // The size is fixed and every control is placed by absolute geometry, with no layout; all
    // controls are children of the dialog and are deleted with it.
    setFixedSize(412, 100);

    auto* label = new QLabel(QStringLiteral("查找内容:"), this);
    label->setGeometry(8, 8, 56, 24);
    m_findText = new QLineEdit(seed, this);
    m_findText->setGeometry(64, 8, 232, 24);
    label->setBuddy(m_findText);

    m_matchCase = new QCheckBox(QStringLiteral("区分大小写(&C)"), this);
    m_matchCase->setGeometry(8, 48, 112, 16);
    m_matchCase->setChecked(options.matchCase);
    m_wholeWord = new QCheckBox(QStringLiteral("匹配整个词组(&W)"), this);
    m_wholeWord->setGeometry(8, 72, 120, 16);
    m_wholeWord->setChecked(options.wholeWord);

    auto* group = new QGroupBox(QStringLiteral("方向"), this);
    group->setGeometry(128, 40, 168, 52);
    m_direction = new QComboBox(group);
    m_direction->setGeometry(16, 20, 136, 24);
    m_direction->addItems(
        {QStringLiteral("0.所有方向"), QStringLiteral("1.向下查找"), QStringLiteral("2.向上查找")});
    // The item index is the direction number 0 to 2; anything outside that range, such as -1 or 5,
    // shows kFindAll.
    m_direction->setCurrentIndex(
        options.direction >= 0 && options.direction <= 2 ? options.direction : kFindAll);

    m_find = new QPushButton(QStringLiteral("查找关键字(&F)"), this);
    m_find->setGeometry(304, 8, 100, 24);
    // As the default button, Enter in the text box triggers a search.
    m_find->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setGeometry(304, 40, 100, 24);

    // The button does not close the dialog itself; OnFind decides.
    connect(m_find, &QPushButton::clicked, this, [this] { OnFind(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Selecting the seed lets typing replace it.
    m_findText->selectAll();
    m_findText->setFocus();
}

void FindDialog::OnFind() {
    SearchRequest request;
    // The text is passed as toStdString's UTF-8 bytes.
    request.text = m_findText->text().toStdString();
    request.direction = m_direction->currentIndex();
    request.matchCase = m_matchCase->isChecked();
    request.wholeWord = m_wholeWord->isChecked();
    // The dialog closes only when the search succeeds; after a failed search with empty text the
    // focus returns to the box, otherwise the dialog stays as it is.
    if (m_search.Find(request)) {
        accept();
    } else if (request.text.empty()) {
        m_findText->setFocus();
    }
}

}  // namespace app
