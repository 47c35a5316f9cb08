// Why a file could not be opened, in words for the user.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// The editor refuses files of 2 GiB and more: it counts text in 32 bits.
constexpr int64_t kLargestOpenableFile = 0x7FFFFFFF;

// Looks at the path after the editor refused it: missing, a folder, unreadable, too large;
// anything else means the content could not be decoded. UTF-8.
std::string OpenFailureReason(const std::string& path);

}  // namespace app
