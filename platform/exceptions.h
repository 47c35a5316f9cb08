// Framework exceptions: memory, resource, file and user (already reported) failures.
#pragma once

#include <exception>
#include <string>

namespace platform {

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "operation failed"; }
};

// Memory exhausted: a failed allocation or memory mapping.
class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "out of memory"; }
};

class CResourceException : public CException {
public:
    const char* what() const noexcept override { return "out of system resources"; }
};

// A file operation failed; carries the OS error number and the path.
class CFileException : public CException {
public:
    CFileException(int osError, std::string path);
    // For failures the OS error does not describe well: the message gives `reason` instead.
    CFileException(int osError, const std::string& path, const char* reason)
        : m_osError(osError), m_message(path + ": " + reason) {}
    const char* what() const noexcept override { return m_message.c_str(); }
    int OsError() const { return m_osError; }

private:
    int m_osError;
    std::string m_message;
};

// The failure was already reported (through a notice); callers only unwind.
class CUserException : public CException {
public:
    const char* what() const noexcept override { return "operation cancelled"; }
};

// Throws CMemoryException; used where the framework would raise its memory exception.
[[noreturn]] void ThrowMemoryException();

}  // namespace platform
