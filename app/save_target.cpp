// The file a confirmed save dialog means.
#include "app/save_target.h"

#include <QDir>
#include <QFileInfo>

#include "app/file_dialog_names.h"

namespace app {

// Returns the path to write, with the filter's suffix applied by WithFilterSuffix, or nothing when
// the user declines to replace an existing file.
std::optional<QString> SaveTarget(UserDialogs& dialogs, QWidget* parent, const FileChoice& choice) {
    const QString typed = QFileInfo(choice.path).absoluteFilePath();
    const QString target = WithFilterSuffix(typed, choice.filter);
    // Only a path that WithFilterSuffix changed and that names an existing file needs asking; a
    // path returned unchanged goes back as typed.
    if (target == typed || !QFileInfo::exists(target)) return target;
    const MessageAnswer answer = dialogs.Message(
        parent,
        {QStringLiteral("“%1”已经存在。\n要替换它吗？").arg(QDir::toNativeSeparators(target)),
         QStringLiteral("询问"), MessageIcon::Question, MessageButtons::YesNo});
    // Any answer other than Yes cancels the save, including closing the box, which counts as No
    // for Yes/No.
    if (answer != MessageAnswer::Yes) return std::nullopt;
    return target;
}

}  // namespace app
