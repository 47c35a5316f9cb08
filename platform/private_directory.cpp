// Creation and removal of the private folder; making its unique name is per system.
#include "platform/private_directory.h"

#include <system_error>

#include "platform/utf8_path.h"

namespace platform {

std::unique_ptr<PrivateDirectory> PrivateDirectory::Create(const std::string& prefix,
                                                           std::string& error) {
    std::string path = MakeUnique(prefix, error);
    if (path.empty()) return nullptr;
    return std::unique_ptr<PrivateDirectory>(new PrivateDirectory(std::move(path)));
}

PrivateDirectory::~PrivateDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(PathFromUtf8(m_path), ignored);
}

}  // namespace platform
