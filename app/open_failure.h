// Why a file could not be opened, in words for the user.
#pragma once

#include <QString>

namespace app {

// The editor refuses files of 2 GiB and more: it counts text in 32 bits.
constexpr qint64 kLargestOpenableFile = 0x7FFFFFFF;

// Looks at the path after the editor refused it: missing, a folder, unreadable, too large;
// anything else means the content could not be decoded.
QString OpenFailureReason(const QString& path);

}  // namespace app
