// POSIX cleanup of temporary files left by saves that were killed before they could rename them.
//
// Which leftovers may go: regular files (not links, folders or devices) owned by this user,
// named exactly as a save of the same target names its temporary file, that no live save is
// writing. A save holds an exclusive flock on its temporary file from just after creating it
// until it closes it, so a file whose lock can be taken belongs to no running save. Two short
// moments remain without the lock: between creating the file and locking it, and between
// closing it and renaming it. A file in either moment was written just now, so only files
// untouched for a minute are removed; a save that is still writing after a minute keeps its
// lock. Where the file system has no flock, no lock can be taken and nothing is removed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "platform/temp_file_leftovers.h"

namespace platform {
namespace {

// How long a temporary file must be untouched before it counts as left over.
constexpr time_t kMinimumIdleSeconds = 60;

struct PathParts {
    std::string folder;  // "." for a bare name
    std::string name;
};

PathParts SplitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return PathParts{".", path};
    // A file in the root keeps "/" as its folder.
    return PathParts{path.substr(0, std::max<size_t>(slash, 1)), path.substr(slash + 1)};
}

bool IsIdleOwnRegularFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           st.st_mtime + kMinimumIdleSeconds <= std::time(nullptr);
}

// Removes one candidate when it is still the file that was checked and no save holds it.
void RemoveIfAbandoned(int folderFd, const char* name) {
    struct stat seen {};
    if (::fstatat(folderFd, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !IsIdleOwnRegularFile(seen)) {
        return;
    }
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {};
    const bool same =
        ::fstat(fd, &opened) == 0 && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino;
    // The lock is held until the name is gone, so no save can take the file up meanwhile.
    if (same && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(folderFd, name, 0);
    ::close(fd);
}

}  // namespace

void RemoveLeftoverTempFiles(const std::string& targetPath, const std::string& keepPath) {
    const PathParts target = SplitPath(targetPath);
    const std::string keepName = SplitPath(keepPath).name;
    DIR* dir = ::opendir(target.folder.c_str());
    if (dir == nullptr) return;
    const int folderFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == keepName || !IsTempFileNameFor(name, target.name)) continue;
        RemoveIfAbandoned(folderFd, entry->d_name);
    }
    ::closedir(dir);
}

void MarkTempFileInUse(std::intptr_t fd) {
    // A file system without flock leaves the file unmarked; cleanup then removes nothing.
    [[maybe_unused]] const int ignored = ::flock(static_cast<int>(fd), LOCK_EX | LOCK_NB);
}

}  // namespace platform
