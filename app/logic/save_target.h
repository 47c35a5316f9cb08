// The file a confirmed save dialog means, with the shown filter's extension added.
#pragma once

#include <optional>
#include <string>

#include "app/logic/user_dialogs.h"

namespace app {

// The chosen path with the filter's extension when the typed name has none ("prog" under
// "*.asm" is "prog.asm"), absolute. When that adds an extension and names an existing file,
// the dialog never asked about replacing it, so the user is asked here; nothing when he
// declines.
std::optional<std::string> SaveTarget(UserDialogs& dialogs, const FileChoice& choice);

}  // namespace app
