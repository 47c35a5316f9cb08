// The modeless Replace window: find next, replace the match, replace all.
#include "app/replace_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/editor_text.h"
#include "app/find_dialog.h"
#include "app/search_commands.h"

namespace app {

ReplaceDialog::ReplaceDialog(EditorProxy& editor, FindOptions& options, UserDialogs& dialogs,
                             const std::string& seed, QWidget* parent)
    : QDialog(parent), m_editor(editor), m_options(options), m_dialogs(dialogs) {
    setWindowTitle(QStringLiteral("替换"));
    setFixedSize(409, 140);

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

    m_findNext = new QPushButton(QStringLiteral("查找下一个(&F)"), this);
    m_findNext->setGeometry(296, 8, 105, 24);
    m_findNext->setDefault(true);
    m_replace = new QPushButton(QStringLiteral("替换(&R)"), this);
    m_replace->setGeometry(296, 40, 105, 24);
    m_replace->setEnabled(false);
    m_replaceAll = new QPushButton(QStringLiteral("全部替换(&A)"), this);
    m_replaceAll->setGeometry(296, 72, 105, 24);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setGeometry(296, 104, 105, 24);

    // "Replace all" needs something to look for.
    connect(m_findText, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_replaceAll->setEnabled(!text.isEmpty()); });
    connect(m_findNext, &QPushButton::clicked, this, [this] { OnFindNext(); });
    connect(m_replace, &QPushButton::clicked, this, [this] { OnReplace(); });
    connect(m_replaceAll, &QPushButton::clicked, this, [this] { OnReplaceAll(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
    Reseed(seed);
}

void ReplaceDialog::Reseed(const std::string& seed) {
    m_findText->setText(FromEditorText(seed));
    m_replaceAll->setEnabled(!m_findText->text().isEmpty());
    m_findText->selectAll();
    m_findText->setFocus();
}

bool ReplaceDialog::ReadFindText(std::string& text) {
    if (m_findText->text().isEmpty()) {
        m_dialogs.Message(this, EmptyFindTextMessage());
        m_findText->setFocus();
        return false;
    }
    text = ToEditorText(m_findText->text());
    return true;
}

void ReplaceDialog::OnFindNext() {
    std::string text;
    if (!ReadFindText(text)) return;
    const bool matchCase = m_matchCase->isChecked();
    const bool wholeWord = m_wholeWord->isChecked();
    if (!RunFind(m_editor, text, kFindDown, matchCase, wholeWord)) {
        m_dialogs.Message(this, NotFoundMessage());
        m_replace->setEnabled(false);
        return;
    }
    m_options.text = text;
    m_options.wholeWord = wholeWord;
    m_options.matchCase = matchCase;
    m_replace->setEnabled(true);
}

void ReplaceDialog::OnReplace() {
    m_editor.InsertTextAt(-1, -1, ToEditorText(m_replacement->text()));
}

void ReplaceDialog::OnReplaceAll() {
    std::string text;
    if (!ReadFindText(text)) return;
    const EditorRange whole{{0, 0}, {m_editor.GetLineCount(), 0}};
    const int replaced =
        m_editor.ReplaceText(whole, text, ToEditorText(m_replacement->text()),
                             m_matchCase->isChecked(), m_wholeWord->isChecked(), false, false);
    if (replaced != 0) {
        m_dialogs.Message(this, {QStringLiteral("全部替换完成!"), QString(),
                                 MessageIcon::Information, MessageButtons::Ok});
    } else {
        m_dialogs.Message(this, NotFoundMessage());
    }
}

}  // namespace app
