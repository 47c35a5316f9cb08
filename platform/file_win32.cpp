// Windows side of the framework file classes: files opened by wide names, atomic replacement.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/system_error_win32.h"
#include "platform/temp_file_leftovers.h"
#include "platform/wide_path_win32.h"

namespace platform {

namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t FromHandle(HANDLE handle) {
    return reinterpret_cast<std::intptr_t>(handle);
}

int LastErrno() {
    return ErrnoFromWin32Error(::GetLastError());
}

// ReadFile and WriteFile take 32-bit lengths.
constexpr size_t kMaxTransfer = 1u << 30;

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

CFile::~CFile() {
    CFile::Close();
}

bool CFile::Open(const std::string& path, int mode) {
    Close();
    std::wstring wide;
    if (!WideFromUtf8(path, wide)) {
        m_lastError = EINVAL;
        return false;
    }
    const bool writing = (mode & modeWrite) != 0;
    DWORD access = GENERIC_READ;
    if (writing) access = ((mode & modeRead) != 0) ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
    const DWORD disposition = (writing && (mode & modeCreate) != 0) ? CREATE_ALWAYS : OPEN_EXISTING;
    // Other programs may go on reading, writing, renaming or deleting the file, as on Linux.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE handle = ::CreateFileW(wide.c_str(), access, share, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const int error = LastErrno();
        // A folder opened as a file is "access denied"; say what it really is.
        m_lastError = IsFolder(wide) ? EISDIR : error;
        return false;
    }
    // Consoles, pipes and devices (CON, NUL, \\.\pipe\...) are no text file to load.
    if (!writing && ::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        m_lastError = kNotRegularFile;
        return false;
    }
    m_fd = FromHandle(handle);
    m_path = path;
    m_lastError = 0;
    return true;
}

void CFile::Write(const void* data, size_t length) {
    const char* bytes = static_cast<const char*>(data);
    while (length > 0) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min(length, kMaxTransfer));
        if (!::WriteFile(AsHandle(m_fd), bytes, chunk, &written, nullptr) || written == 0) {
            m_lastError = written == 0 && ::GetLastError() == ERROR_SUCCESS ? ENOSPC : LastErrno();
            throw CFileException(m_lastError, m_path);
        }
        bytes += written;
        length -= written;
    }
}

size_t CFile::Read(void* data, size_t length) {
    DWORD got = 0;
    const DWORD chunk = static_cast<DWORD>(std::min(length, kMaxTransfer));
    if (!::ReadFile(AsHandle(m_fd), data, chunk, &got, nullptr)) {
        m_lastError = LastErrno();
        throw CFileException(m_lastError, m_path);
    }
    return got;
}

void CFile::Flush() {}

uint64_t CFile::GetLength() const {
    LARGE_INTEGER size{};
    if (m_fd == kNoFile || !::GetFileSizeEx(AsHandle(m_fd), &size)) return 0;
    return static_cast<uint64_t>(size.QuadPart);
}

void CFile::Close() {
    if (m_fd != kNoFile) ::CloseHandle(AsHandle(m_fd));
    m_fd = kNoFile;
}

namespace {

// Swaps the finished temporary file in. ReplaceFileW keeps the target's attributes, security
// and alternate streams; a new target is a plain rename.
bool SwapIn(const std::wstring& temp, const std::wstring& target) {
    if (::GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return ::MoveFileExW(temp.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    // ReplaceFileW carries the attributes over on Windows but not under Wine;
    // setting them first makes the result the same everywhere.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) ::SetFileAttributesW(temp.c_str(), attributes);
    if (::ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                       nullptr, nullptr)) {
        return true;
    }
    const DWORD error = ::GetLastError();
    // Without a backup name this failure means the old file is already gone and the new text
    // sits under the temporary name: finish with a rename rather than lose both.
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
        ::GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return ::MoveFileExW(temp.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    ::SetLastError(error);
    return false;
}

}  // namespace

CAtomicFile::~CAtomicFile() {
    Discard();
}

bool CAtomicFile::Open(const std::string& targetPath, int mode) {
    Discard();
    m_targetPath = targetPath;
    m_committed = false;
    std::wstring wideTarget;
    if (!WideFromUtf8(targetPath, wideTarget)) {
        m_lastError = EINVAL;
        return false;
    }
    // A read-only file is refused, as writing it in place would be; so is a folder.
    const DWORD attributes = ::GetFileAttributesW(wideTarget.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            m_lastError = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EISDIR : EACCES;
            return false;
        }
    }
    // The temporary name carries a random part so two saves never collide.
    std::random_device entropy;
    char suffix[32];
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(entropy()));
        const std::string temp = m_targetPath + suffix;
        std::wstring wideTemp;
        WideFromUtf8(temp, wideTemp);
        // Shared for reading only: while this handle is open no cleanup can delete the file.
        HANDLE handle = ::CreateFileW(wideTemp.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            m_fd = FromHandle(handle);
            MarkTempFileInUse(m_fd);
            m_path = temp;
            m_lastError = 0;
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) {
            m_lastError = LastErrno();
            return false;
        }
    }
    m_lastError = EEXIST;
    return false;
}

void CAtomicFile::Commit() {
    if (m_fd == kNoFile) throw CFileException(EBADF, m_targetPath);
    if (!::FlushFileBuffers(AsHandle(m_fd))) {
        m_lastError = LastErrno();
        throw CFileException(m_lastError, m_targetPath);
    }
    const bool closed = ::CloseHandle(AsHandle(m_fd)) != 0;
    m_fd = kNoFile;
    if (!closed) {
        m_lastError = LastErrno();
        throw CFileException(m_lastError, m_targetPath);
    }
    std::wstring wideTemp;
    std::wstring wideTarget;
    WideFromUtf8(m_path, wideTemp);
    WideFromUtf8(m_targetPath, wideTarget);
    if (!SwapIn(wideTemp, wideTarget)) {
        m_lastError = LastErrno();
        throw CFileException(m_lastError, m_targetPath);
    }
    m_committed = true;
    // Saves of this target that were killed before their swap left their temporary files.
    RemoveLeftoverTempFiles(m_targetPath, m_path);
}

void CAtomicFile::Close() {
    Discard();
}

void CAtomicFile::Discard() {
    CFile::Close();
    if (!m_committed && !m_path.empty()) {
        std::wstring wideTemp;
        if (WideFromUtf8(m_path, wideTemp)) ::DeleteFileW(wideTemp.c_str());
    }
    m_path.clear();
}

}  // namespace platform
