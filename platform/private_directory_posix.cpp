// The private folder by mkdtemp, which makes it with mode 0700.
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/private_directory.h"
#include "platform/program_location.h"

namespace platform {

std::string PrivateDirectory::MakeUnique(const std::string& prefix, std::string& error) {
    std::string base = EnvironmentVariable("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp, and a slash is added only when missing, so
    // TMPDIR=/var/tmp gives /var/tmp/ followed by the prefix and XXXXXX.
    if (base.empty()) base = "/tmp";
    if (base.back() != '/') base += '/';
    std::string pattern = base + prefix + "XXXXXX";
    // mkdtemp rewrites the six X characters in place, so it needs a writable copy that ends in a
    // null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        error = pattern + ": " + std::strerror(errno);
        return {};
    }
    return std::string(buffer.data());
}

}  // namespace platform
