// POSIX hands arguments over as bytes: every path fits, and there are no short names.
#include "platform/ansi_arguments.h"

namespace platform {

bool FitsAnsiCodePage(const std::string&) {
    return true;
}

std::string ShortPathName(const std::string&) {
    return {};
}

}  // namespace platform
