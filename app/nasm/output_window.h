// The output window of a failed build: the assembler's messages in red, each line that names
// a line of the document clickable.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "app/nasm/build_messages.h"

class QPlainTextEdit;

namespace nasm {

class OutputWindow final : public QDialog {
public:
    OutputWindow(const BuildOutput& output, std::function<void(int line)> goToLine,
                 QWidget* parent);
    QPlainTextEdit* TextBox() const { return m_text; }
    // The document line (1-based) that a click on text line `index` goes to, 0 for none.
    int TargetOfLine(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* m_text;
    std::vector<int> m_targets;
    std::function<void(int)> m_goToLine;
};

}  // namespace nasm
