// The result window: the generated statement in a read-only edit box, for copying.
#pragma once

#include <QDialog>
#include <QFont>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace nasm {

class ResultWindow final : public QDialog {
public:
    // `statement` is code-page bytes with CR LF lines; `font` is fixed-pitch, so the comment
    // lines keep the columns of the source.
    ResultWindow(const std::string& statement, const QFont& font, QWidget* parent);
    QPlainTextEdit* TextBox() const { return m_text; }
    QPushButton* CopyButton() const { return m_copy; }

    // Puts the whole text (statement and comment lines) on the clipboard.
    void CopyAll();

    // The system's fixed-pitch font, for callers without a better one.
    static QFont DefaultFont();

private:
    QPlainTextEdit* m_text;
    QLabel* m_hint;
    QPushButton* m_copy;
};

}  // namespace nasm
