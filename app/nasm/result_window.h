// The result window: the generated statement in a read-only edit box, for copying.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace nasm {

class ResultWindow final : public QDialog {
public:
    // `statement` is code-page bytes with CR LF lines.
    ResultWindow(const std::string& statement, QWidget* parent);
    QPlainTextEdit* TextBox() const { return m_text; }

private:
    QPlainTextEdit* m_text;
};

}  // namespace nasm
