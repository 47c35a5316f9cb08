// The last successful search, kept for the repeat commands and the next opening of a dialog.
#pragma once

#include <string>

namespace app {

enum FindDirection { kFindAll = 0, kFindDown = 1, kFindUp = 2 };

struct FindOptions {
    std::string text;  // code-page bytes
    int direction = kFindAll;
    bool matchCase = false;
    bool wholeWord = false;
};

}  // namespace app
