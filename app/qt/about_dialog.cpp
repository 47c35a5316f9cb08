// The About window: the program's icon, a short description and an OK button.
#include "app/qt/about_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "app/qt/tool_icons.h"

namespace app {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("关于本软件"));
    setFixedSize(305, 150);
    auto* picture = new QLabel(this);
    picture->setPixmap(ProgramPixmap(48));
    picture->setGeometry(12, 12, 48, 48);
    auto* heading = new QLabel(QStringLiteral("软件简述"), this);
    heading->setGeometry(72, 12, 220, 20);
    auto* text = new QLabel(QStringLiteral("    支持NASM编译器和语法关键字。"), this);
    text->setGeometry(72, 40, 225, 40);
    text->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setGeometry(205, 112, 88, 26);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The start-up sound of the original is left out: many desktops have no sound service,
    // and a silent About window loses nothing.
}

}  // namespace app
