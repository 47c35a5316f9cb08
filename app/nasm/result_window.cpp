// Result window: edit box, the copying hint and an OK button.
#include "app/nasm/result_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/nasm/code_page_text.h"

namespace nasm {

ResultWindow::ResultWindow(const std::string& statement, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("生成置入代码"));
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setMinimumSize(512, 288);
    // Copying gives CR LF again (the clipboard speaks the platform's line ends).
    m_text->setPlainText(
        QString::fromStdString(CodePageToUtf8(statement)).replace(QStringLiteral("\r\n"), "\n"));

    auto* hint =
        new QLabel(QStringLiteral("右键菜单全选并复制到剪切板，再粘贴到易语言的编辑器"), this);
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setFixedSize(80, 24);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(hint);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

}  // namespace nasm
