// Output window: a read-only edit box and an OK button; clicks on message lines move the caret.
#include "app/nasm/output_window.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace nasm {

// Keeps its own copy of the per-line targets, so the window still works after the caller's
// BuildOutput is gone; `goToLine` is called with a 1-based document line when a message line is
// clicked.
OutputWindow::OutputWindow(const BuildOutput& output, std::function<void(int line)> goToLine,
                           QWidget* parent)
    : QDialog(parent), m_targets(output.lineTargets), m_goToLine(std::move(goToLine)) {
    setWindowTitle(QStringLiteral("输出窗口"));
    // Closing, including through the OK button, deletes the dialog, so any QPointer to it becomes
    // null.
    setAttribute(Qt::WA_DeleteOnClose);
    // Non-modal, so the editor stays usable while the window is open and a click here can move its
    // caret.
    setModal(false);

    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font;
    font.setFamilies({QStringLiteral("MS PGothic"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(14);
    font.setBold(true);
    m_text->setFont(font);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Text, QColor(255, 0, 0));
    m_text->setPalette(palette);
    // The edit box shows CR LF lines; QPlainTextEdit wants LF.
    m_text->setPlainText(QString::fromStdString(output.text).replace(QStringLiteral("\r\n"), "\n"));
    m_text->setMinimumSize(426, 176);
    // Mouse events reach the viewport, not the QPlainTextEdit itself, so the filter goes on the
    // viewport.
    m_text->viewport()->installEventFilter(this);
    // Without tracking, MouseMove arrives only while a button is held, and the pointer shape would
    // not follow the hover.
    m_text->viewport()->setMouseTracking(true);

    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setFixedSize(80, 24);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

int OutputWindow::TargetOfLine(int index) const {
    // An index past the table, such as a trailing empty line, gives 0, the same as a line with no
    // target.
    if (index < 0 || index >= static_cast<int>(m_targets.size())) return 0;
    return m_targets[static_cast<size_t>(index)];
}

bool OutputWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_text->viewport()) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // With NoWrap and LF-only text, each block is one output line, so the block number indexes
        // `m_targets` directly.
        const int line = m_text->cursorForPosition(mouse->position().toPoint()).blockNumber();
        const int target = TargetOfLine(line);
        m_text->viewport()->setCursor(target > 0 ? Qt::PointingHandCursor : Qt::IBeamCursor);
        // Only a left-button release with no selection counts, so dragging to select text never
        // jumps to a line.
        const bool click = event->type() == QEvent::MouseButtonRelease &&
                           mouse->button() == Qt::LeftButton &&
                           !m_text->textCursor().hasSelection();
        if (click && target > 0 && m_goToLine) m_goToLine(target);
    }
    // The event is passed on rather than consumed, so selection and scrolling still work in the
    // edit box.
    return QDialog::eventFilter(watched, event);
}

}  // namespace nasm
