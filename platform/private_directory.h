// A folder of the system's temporary area that only this user can enter, removed with
// everything in it when it is destroyed.
#pragma once

#include <memory>
#include <string>

namespace platform {

class PrivateDirectory {
public:
    // A new folder named `prefix` plus a unique ending; null with `error` set when none could
    // be made. POSIX: mode 0700 under TMPDIR (else /tmp); Windows: under GetTempPathW, which
    // is the user's own.
    static std::unique_ptr<PrivateDirectory> Create(const std::string& prefix, std::string& error);

    ~PrivateDirectory();
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;

    const std::string& Path() const { return m_path; }  // UTF-8

private:
    explicit PrivateDirectory(std::string path) : m_path(std::move(path)) {}
    static std::string MakeUnique(const std::string& prefix, std::string& error);

    std::string m_path;
};

}  // namespace platform
