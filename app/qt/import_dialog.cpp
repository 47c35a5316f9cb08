// The import window's controls and layout.
#include "app/qt/import_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

ImportDialog::ImportDialog(QWidget* parent, const QString& text, bool byteComments)
    : QDialog(parent) {
    setObjectName("importDialog");
    setWindowTitle(QString::fromUtf8("从置入代码导入"));
    // The controls are stacked vertically; the text box gets stretch factor 1, so it takes any
    // extra height when the window is resized.
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(
        QString::fromUtf8("置入代码语句（可以有多条），或十六进制字节（如 55 8B EC）(&T):"), this);
    layout->addWidget(label);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("importText");
    // The system's fixed font keeps hex bytes such as 55 8B EC lined up in columns.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setPlainText(text);
    // The prefilled text is selected, so typing replaces it.
    m_text->selectAll();
    // The label's &T mnemonic moves the focus to the text box.
    label->setBuddy(m_text);
    layout->addWidget(m_text, 1);
    m_byteComments = new QCheckBox(QString::fromUtf8("在注释中写出原来的字节(&B)"), this);
    m_byteComments->setObjectName("importByteComments");
    m_byteComments->setChecked(byteComments);
    layout->addWidget(m_byteComments);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The buttons keep their Ok and Cancel roles after renaming, so the accepted and rejected
    // signals still close the dialog.
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("导入(&I)"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 320);
}

// The values are read from the live controls, so they are meant to be read after exec() returns
// and before the dialog is deleted.
QString ImportDialog::Text() const {
    return m_text->toPlainText();
}

bool ImportDialog::ByteComments() const {
    return m_byteComments->isChecked();
}

}  // namespace app
