// Result window: edit box, the copying hint, a button that copies everything and an OK button.
#include "app/nasm/result_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/nasm/code_page_text.h"

namespace nasm {
namespace {

// Tabs stop every eight columns, as in the editor, so a tab in a comment line is a tab's width
// and not a sliver to the next 80 pixels.
constexpr int kTabColumns = 8;

}  // namespace

QFont ResultWindow::DefaultFont() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

ResultWindow::ResultWindow(const std::string& statement, const QFont& font, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("生成置入代码"));
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setFont(font);
    m_text->setTabStopDistance(kTabColumns *
                               QFontMetricsF(m_text->font()).horizontalAdvance(QLatin1Char(' ')));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setMinimumSize(512, 288);
    // Copying gives CR LF again (the clipboard speaks the platform's line ends).
    m_text->setPlainText(
        QString::fromStdString(CodePageToUtf8(statement)).replace(QStringLiteral("\r\n"), "\n"));

    m_hint = new QLabel(QStringLiteral("右键菜单全选并复制到剪切板，再粘贴到易语言的编辑器"), this);
    m_copy = new QPushButton(QStringLiteral("复制(&C)"), this);
    m_copy->setFixedSize(80, 24);
    m_copy->setAutoDefault(false);
    connect(m_copy, &QPushButton::clicked, this, &ResultWindow::CopyAll);
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setFixedSize(80, 24);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_copy);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_hint);
    layout->addLayout(buttons);
}

void ResultWindow::CopyAll() {
    QApplication::clipboard()->setText(m_text->toPlainText());
    m_hint->setText(QStringLiteral("已复制到剪贴板，可以粘贴到易语言的编辑器了"));
}

}  // namespace nasm
