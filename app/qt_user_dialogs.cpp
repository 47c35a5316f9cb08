// The real dialogs: Qt's message box, input box, file and font dialogs.
#include "app/qt_user_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QMessageBox>
#include <limits>

#include "app/file_dialog_names.h"

namespace app {
namespace {

// Maps the app's icon kinds onto Qt's, with Error becoming Critical; None, and any value outside
// the listed cases, falls through to NoIcon.
QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Ok, and any value outside the listed cases, gives a single Ok button.
QMessageBox::StandardButtons ToQtButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

// Escape and the window's close button give the "no harm" answer of each button set.
QMessageBox::StandardButton EscapeButton(MessageButtons buttons) {
    // Ok has no milder choice, so the single Ok button is also what Escape answers.
    switch (buttons) {
    case MessageButtons::YesNo: return QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Cancel;
    case MessageButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

}  // namespace

MessageAnswer QtUserDialogs::Message(QWidget* parent, const MessageRequest& request) {
    // An empty title falls back to the application's name.
    QMessageBox box(ToQtIcon(request.icon),
                    request.title.isEmpty() ? QApplication::applicationName() : request.title,
                    request.text, ToQtButtons(request.buttons), parent);
    box.setEscapeButton(EscapeButton(request.buttons));
    // exec returns the standard button that closed the box.
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: break;
    }
    // Any other result falls back to the set's no-harm answer, matching EscapeButton: YesNoCancel
    // gives Cancel, YesNo gives No, and Ok gives Ok.
    return request.buttons == MessageButtons::YesNoCancel ? MessageAnswer::Cancel
           : request.buttons == MessageButtons::YesNo     ? MessageAnswer::No
                                                          : MessageAnswer::Ok;
}

std::optional<int> QtUserDialogs::AskInteger(QWidget* parent, const IntegerRequest& request) {
    // A text box that accepts only an integer, starting empty (a spin box would always
    // start with some number in it).
    QInputDialog dialog(parent);
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(QString());
    // The validator is parented to the inner line edit, so it goes with it. If no edit is found,
    // the text is unchecked, but toInt below still rejects anything that is not an integer.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setValidator(new QIntValidator(std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max(), edit));
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    bool ok = false;
    // toInt sets ok to false for empty text or a value outside int's range; " 42 " trims to "42"
    // and gives 42.
    const int value = dialog.textValue().trimmed().toInt(&ok);
    if (!ok) return std::nullopt;  // confirmed empty: nothing to go to
    return value;
}

std::optional<QString> QtUserDialogs::OpenFileName(QWidget* parent, const FileRequest& request) {
    const QString path =
        QFileDialog::getOpenFileName(parent, request.title, request.initialName, request.filter);
    // getOpenFileName returns an empty string when the user cancels, so empty means no choice.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

// The dialog adds the shown filter's extension itself, so that it asks before replacing the
// file the user really means ("prog" under "*.asm" is "prog.asm").
std::optional<FileChoice> QtUserDialogs::SaveFileName(QWidget* parent, const FileRequest& request) {
    QFileDialog dialog(parent, request.title, request.initialName, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const auto followFilter = [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(FilterSuffix(filter));
    };
    // The suffix is set first for the filter shown at the start, and again whenever the user picks
    // another filter.
    followFilter(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // An accepted dialog without a file name still yields nothing.
    if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
    // The chosen filter goes back with the path, so the caller knows which file type the user
    // picked.
    return FileChoice{files.front(), dialog.selectedNameFilter()};
}

std::optional<QFont> QtUserDialogs::ChooseFont(QWidget* parent, const QFont& initial) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    // ok is false when the user cancels, and the returned font is then ignored.
    if (!ok) return std::nullopt;
    return font;
}

// Plays the platform's alert sound with no window.
void QtUserDialogs::Beep() {
    QApplication::beep();
}

}  // namespace app
