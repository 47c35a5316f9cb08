// POSIX side of the framework file classes: files on disk and atomic replacement.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/temp_file_leftovers.h"

namespace platform {

CFile::~CFile() {
    CFile::Close();
}

bool CFile::Open(const std::string& path, int mode) {
    Close();
    int flags = O_CLOEXEC;
    if ((mode & modeWrite) != 0) {
        flags |= ((mode & modeRead) != 0) ? O_RDWR : O_WRONLY;
        if ((mode & modeCreate) != 0) flags |= O_CREAT | O_TRUNC;
    } else {
        // Non-blocking, so that opening a FIFO with no writer returns at once instead of
        // hanging; anything but a regular file is then refused below.
        flags |= O_RDONLY | O_NONBLOCK;
    }
    m_fd = ::open(path.c_str(), flags, 0666);
    if (m_fd < 0) {
        m_lastError = errno;
        return false;
    }
    struct stat st {};
    const bool statted = ::fstat(m_fd, &st) == 0;
    const bool reading = (mode & modeWrite) == 0;
    if (statted && (S_ISDIR(st.st_mode) || (reading && !S_ISREG(st.st_mode)))) {
        ::close(m_fd);
        m_fd = -1;
        m_lastError = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
        return false;
    }
    if (reading) ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    m_path = path;
    m_lastError = 0;
    return true;
}

void CFile::Write(const void* data, size_t length) {
    const char* bytes = static_cast<const char*>(data);
    while (length > 0) {
        ssize_t written = ::write(m_fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            m_lastError = errno;
            throw CFileException(errno, m_path);
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
}

size_t CFile::Read(void* data, size_t length) {
    for (;;) {
        ssize_t got = ::read(m_fd, data, length);
        if (got >= 0) return static_cast<size_t>(got);
        if (errno != EINTR) {
            m_lastError = errno;
            throw CFileException(errno, m_path);
        }
    }
}

void CFile::Flush() {}

uint64_t CFile::GetLength() const {
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

void CFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

namespace {

// The file a path finally names once every symbolic link on the way is followed (the last
// component may not exist yet). Saving replaces that file, so a link stays a link.
std::string ResolveLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return path;
        target.resize(static_cast<size_t>(n));
        if (!target.empty() && target[0] != '/') {
            const size_t slash = path.rfind('/');
            if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
        }
        path = std::move(target);
    }
    return path;  // a loop of links: the open of the temporary file beside it reports it
}

// The replaced file's permission bits, and its owner and group where the process may set them.
void CopyOwnershipAndMode(int fd, const std::string& targetPath) {
    struct stat st {};
    if (::stat(targetPath.c_str(), &st) != 0) return;
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
        [[maybe_unused]] const int ignored = ::fchown(fd, st.st_uid, st.st_gid);
    }
    ::fchmod(fd, st.st_mode & 07777);
}

}  // namespace

CAtomicFile::~CAtomicFile() {
    Discard();
}

bool CAtomicFile::Open(const std::string& targetPath, int mode) {
    Discard();
    m_targetPath = ResolveLinks(targetPath);
    m_committed = false;
    // Renaming over the target needs only the folder's permission; a file the user may not
    // write is refused all the same, as writing it in place would be.
    if (::faccessat(AT_FDCWD, targetPath.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        m_lastError = errno;
        return false;
    }
    // The temporary name carries a random part so two saves never collide.
    std::random_device entropy;
    char suffix[32];
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(entropy()));
        std::string temp = m_targetPath + suffix;
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            MarkTempFileInUse(fd);
            CopyOwnershipAndMode(fd, m_targetPath);
            m_fd = fd;
            m_path = temp;
            m_lastError = 0;
            return true;
        }
        if (errno != EEXIST) {
            m_lastError = errno;
            return false;
        }
    }
    m_lastError = EEXIST;
    return false;
}

void CAtomicFile::Commit() {
    if (m_fd < 0) throw CFileException(EBADF, m_targetPath);
    if (::fsync(m_fd) != 0) {
        m_lastError = errno;
        throw CFileException(errno, m_targetPath);
    }
    if (::close(m_fd) != 0) {
        m_fd = -1;
        m_lastError = errno;
        throw CFileException(errno, m_targetPath);
    }
    m_fd = -1;
    if (::rename(m_path.c_str(), m_targetPath.c_str()) != 0) {
        m_lastError = errno;
        throw CFileException(errno, m_targetPath);
    }
    m_committed = true;
    // Saves of this target that were killed before their rename left their temporary files.
    RemoveLeftoverTempFiles(m_targetPath, m_path);
}

void CAtomicFile::Close() {
    Discard();
}

void CAtomicFile::Discard() {
    CFile::Close();
    if (!m_committed && !m_path.empty()) ::unlink(m_path.c_str());
    m_path.clear();
}

}  // namespace platform
