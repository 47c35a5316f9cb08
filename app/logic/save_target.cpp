// The file a confirmed save dialog means.
#include "app/logic/save_target.h"

#include "app/logic/file_dialog_names.h"
#include "app/logic/file_paths.h"

namespace app {

// The user is asked about replacing a file only when WithFilterSuffix changed the typed name and
// that file exists. Any answer other than Yes gives nothing.
std::optional<std::string> SaveTarget(UserDialogs& dialogs, const FileChoice& choice) {
    const std::string typed = AbsolutePath(choice.path);
    const std::string target = WithFilterSuffix(typed, choice.filter);
    if (target == typed || !PathExists(target)) return target;
    const MessageAnswer answer =
        dialogs.Message({"“" + NativeSeparators(target) + "”已经存在。\n要替换它吗？", "询问",
                         MessageIcon::Question, MessageButtons::YesNo});
    if (answer != MessageAnswer::Yes) return std::nullopt;
    return target;
}

}  // namespace app
