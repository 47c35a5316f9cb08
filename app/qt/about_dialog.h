// The About window: the program's icon, a short description and an OK button.
#pragma once

#include <QDialog>

namespace app {

class AboutDialog : public QDialog {
public:
    explicit AboutDialog(QWidget* parent);
};

}  // namespace app
