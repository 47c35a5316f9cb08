// The modeless Replace window: find next, replace the match, replace all (in the whole text
// or only in the selection).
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
    // The editor reports caret moves only while it has the focus, which stays here.
    for (QPushButton* button : {m_findNext, m_replace, m_replaceAll}) {
        connect(button, &QPushButton::clicked, this, [this] {
            if (onEditorChanged) onEditorChanged();
        });
    }
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
    Reseed(seed);
}

void ReplaceDialog::Reseed(const std::string& seed) {
    EditorRange selection;
    m_inSelection->setChecked(m_editor.GetSelection(selection) &&
                              selection.start.line != selection.end.line);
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

bool ReplaceDialog::FindNextMatch(const std::string& text) {
    const bool matchCase = m_matchCase->isChecked();
    const bool wholeWord = m_wholeWord->isChecked();
    if (!RunFind(m_editor, text, kFindDown, matchCase, wholeWord)) {
        m_dialogs.Message(this, NotFoundMessage());
        m_replace->setEnabled(false);
        return false;
    }
    m_options.text = text;
    m_options.wholeWord = wholeWord;
    m_options.matchCase = matchCase;
    m_replace->setEnabled(true);
    return true;
}

void ReplaceDialog::OnFindNext() {
    std::string text;
    if (ReadFindText(text)) FindNextMatch(text);
}

// A match lies inside one line; it is the selection when a forward search from the
// selection's start finds exactly the selection. Other text is told apart first without a
// search, which would otherwise run on to the end of the document.
bool ReplaceDialog::SelectionIsMatch(const std::string& text, EditorRange& selection) {
    if (!m_editor.GetSelection(selection) || selection.start.line != selection.end.line)
        return false;
    if (!SameSearchText(m_editor.GetSelectedText(), text, m_matchCase->isChecked())) return false;
    EditorRange found{selection.start, selection.start};
    if (!m_editor.FindText(found, text, m_matchCase->isChecked(), m_wholeWord->isChecked(), true,
                           false, false))
        return false;
    return found == selection;
}

// Replaces the selection only when it is a match of the find text (the user may have moved
// the caret or typed since the last find), then goes on to the next match.
void ReplaceDialog::OnReplace() {
    std::string text;
    if (!ReadFindText(text)) return;
    EditorRange selection;
    if (SelectionIsMatch(text, selection)) {
        m_editor.ReplaceText(selection, text, ToEditorText(m_replacement->text()),
                             m_matchCase->isChecked(), m_wholeWord->isChecked(), true, false);
    }
    FindNextMatch(text);
}

void ReplaceDialog::OnReplaceAll() {
    std::string text;
    if (!ReadFindText(text)) return;
    const bool inSelection = m_inSelection->isChecked();
    if (inSelection && !CanReplaceInSelection()) return;
    const EditorRange whole{{0, 0}, {m_editor.GetLineCount(), 0}};
    const int replaced = m_editor.ReplaceText(whole, text, ToEditorText(m_replacement->text()),
                                              m_matchCase->isChecked(), m_wholeWord->isChecked(),
                                              false, inSelection);
    ReportReplaceAll(replaced, inSelection);
}

// The editor limits a replacement to a stream selection only; without one it would change the
// whole text, which is not what the user asked for.
bool ReplaceDialog::CanReplaceInSelection() {
    if (!m_editor.Flag(EditorFlag::HasSelection)) {
        m_dialogs.Message(this, NotFoundMessage());
        return false;
    }
    if (m_editor.Flag(EditorFlag::ColumnSelection)) {
        m_dialogs.Message(this, {QStringLiteral("列选择区域内不能替换，请选定连续的文本。"),
                                 QString(), MessageIcon::Information, MessageButtons::Ok});
        return false;
    }
    return true;
}

// The whole text reports completion; a replacement limited to the selection says how many
// places changed, since the user cannot see them all.
void ReplaceDialog::ReportReplaceAll(int replaced, bool inSelection) {
    if (replaced == 0) {
        m_dialogs.Message(this, NotFoundMessage());
    } else if (inSelection) {
        m_dialogs.Message(this, {QStringLiteral("已替换 %1 处。").arg(replaced), QString(),
                                 MessageIcon::Information, MessageButtons::Ok});
    } else {
        m_dialogs.Message(this, {QStringLiteral("全部替换完成!"), QString(),
                                 MessageIcon::Information, MessageButtons::Ok});
    }
}

}  // namespace app
