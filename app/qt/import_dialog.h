// The 从置入代码导入 window: a multi-line box for statements or hex bytes, a check box for the
// original bytes as comments, 导入 and 取消.
#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;

namespace app {

class ImportDialog : public QDialog {
public:
    ImportDialog(QWidget* parent, const QString& text, bool byteComments);

    QString Text() const;
    bool ByteComments() const;

private:
    QPlainTextEdit* m_text = nullptr;
    QCheckBox* m_byteComments = nullptr;
};

}  // namespace app
