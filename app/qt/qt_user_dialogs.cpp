// The real dialogs: Qt's message box, input box, file and font dialogs.
#include "app/qt/qt_user_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QMessageBox>
#include <limits>

#include "app/logic/file_dialog_names.h"
#include "app/qt/editor_font.h"
#include "app/qt/import_dialog.h"

namespace app {
namespace {

// Maps the application's icon kind to Qt's; None, and any value outside the listed cases, falls
// through to NoIcon.
QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Ok and any unlisted value give a lone Ok button; the two question sets give Yes and No, plus
// Cancel for the three-button set.
QMessageBox::StandardButtons ToQtButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

// Escape and the window's close button give the "no harm" answer of each button set.
QMessageBox::StandardButton EscapeButton(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNo:
            return QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

// A dialog opens over the modal window that asked (the Find or Replace window), else over the
// active window.
QWidget* DialogParent() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr ? modal : QApplication::activeWindow();
}

// Passes the byte count, so the conversion needs no terminating zero and keeps any embedded zero
// bytes.
QString Text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

MessageAnswer QtUserDialogs::Message(const MessageRequest& request) {
    // An empty title is replaced by the application's name; the box opens over the window
    // DialogParent picks.
    QMessageBox box(ToQtIcon(request.icon),
                    request.title.empty() ? QApplication::applicationName() : Text(request.title),
                    Text(request.text), ToQtButtons(request.buttons), DialogParent());
    // Makes Escape and the close button return this button's code, so the switch below turns them
    // into the harmless answer.
    box.setEscapeButton(EscapeButton(request.buttons));
    // exec returns the clicked StandardButton's value; Ok and anything unexpected drop through to
    // the fallback below.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        default:
            break;
    }
    // The fallback repeats EscapeButton's choice as an answer: a YesNoCancel box gives Cancel, a
    // YesNo box No, an Ok box Ok.
    return request.buttons == MessageButtons::YesNoCancel ? MessageAnswer::Cancel
           : request.buttons == MessageButtons::YesNo     ? MessageAnswer::No
                                                          : MessageAnswer::Ok;
}

std::optional<int> QtUserDialogs::AskInteger(const IntegerRequest& request) {
    // A text box that accepts only an integer, starting empty (a spin box would always
    // start with some number in it).
    QInputDialog dialog(DialogParent());
    dialog.setWindowTitle(Text(request.title));
    dialog.setLabelText(Text(request.prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(QString());
    // The dialog's own line edit is found as a child; the validator is parented to it, so it is
    // deleted with the edit, and it covers the whole int range. If no line edit is found the box
    // takes any text and toInt filters it below.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setValidator(new QIntValidator(std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max(), edit));
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    bool ok = false;
    // Text is trimmed before parsing; anything that toInt cannot read as an int gives no value.
    const int value = dialog.textValue().trimmed().toInt(&ok);
    if (!ok) return std::nullopt;  // confirmed empty: nothing to go to
    return value;
}

std::optional<std::string> QtUserDialogs::OpenFileName(const FileRequest& request) {
    const QString path = QFileDialog::getOpenFileName(
        DialogParent(), Text(request.title), Text(request.initialName), Text(request.filter));
    // getOpenFileName returns an empty string when the user cancels, which becomes no value.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

// The dialog adds the shown filter's extension itself, so that it asks before replacing the
// file the user really means ("prog" under "*.asm" is "prog.asm").
std::optional<FileChoice> QtUserDialogs::SaveFileName(const FileRequest& request) {
    // Built as an object rather than through the static helper so a default suffix can be set and
    // kept in step with the chosen filter.
    QFileDialog dialog(DialogParent(), Text(request.title), Text(request.initialName),
                       Text(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Sets the suffix the dialog appends to a typed name without one, taken from the filter text
    // by FilterSuffix.
    const auto followFilter = [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(Text(FilterSuffix(filter.toStdString())));
    };
    // Applied once for the starting filter, because filterSelected fires only when the user picks
    // another one.
    followFilter(dialog.selectedNameFilter());
    // The dialog itself is the context object, so the connection ends with the dialog.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // An accepted dialog with no file, or an empty first file, still counts as no choice.
    if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
    // The chosen filter is returned with the path, so the caller knows which file type the user
    // picked.
    return FileChoice{files.front().toStdString(), dialog.selectedNameFilter().toStdString()};
}

std::optional<platform::LogFont> QtUserDialogs::ChooseFont(const platform::LogFont& initial) {
    bool ok = false;
    // ok is false when the user cancels; the initial font, converted to a QFont, is preselected.
    const QFont font = QFontDialog::getFont(&ok, ToQFont(initial), DialogParent());
    if (!ok) return std::nullopt;
    return ToLogFont(font);
}

std::optional<ImportTextAnswer> QtUserDialogs::AskImportText(const ImportTextRequest& request) {
    std::string text = request.text;
    // The clipboard is offered only when the request brings no text of its own and supplies a
    // clipboardFits test; that test's verdict on the clipboard text decides whether it is used.
    if (text.empty() && request.clipboardFits) {
        const std::string clipboard = QGuiApplication::clipboard()->text().toStdString();
        if (request.clipboardFits(clipboard)) text = clipboard;
    }
    // The window starts from the chosen text and the request's byteComments setting; both come
    // back, as edited, only when the user accepts.
    ImportDialog dialog(DialogParent(), Text(text), request.byteComments);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return ImportTextAnswer{dialog.Text().toStdString(), dialog.ByteComments()};
}

void QtUserDialogs::Beep() {
    QApplication::beep();
}

}  // namespace app
