// Framework file classes: a file on disk, an atomically replaced file, and a file in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// LastError() values are errno numbers on every system (Windows errors are translated), so
// callers can tell a missing file from a denied one the same way everywhere.
// LastError() of an open for reading that found a device, pipe or socket instead of a file.
constexpr int kNotRegularFile = -1;

class CFile {
public:
    enum OpenMode { modeRead = 1, modeWrite = 2, modeCreate = 4 };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens a file; false (with the OS error in LastError()) when it cannot be opened. Reading
    // accepts only regular files and never waits for a FIFO's writer.
    [[nodiscard]] virtual bool Open(const std::string& path, int mode);
    // Writes all bytes or throws CFileException.
    virtual void Write(const void* data, size_t length);
    // Reads up to length bytes; returns the number read (0 at the end).
    virtual size_t Read(void* data, size_t length);
    // Pushes written bytes to the device; throws CFileException on failure.
    virtual void Flush();
    virtual uint64_t GetLength() const;
    virtual void Close();

    bool IsOpen() const { return m_fd != kNoFile; }
    // The system's handle: a file descriptor on Linux, a HANDLE on Windows.
    std::intptr_t Handle() const { return m_fd; }
    const std::string& GetFilePath() const { return m_path; }
    int LastError() const { return m_lastError; }

protected:
    static constexpr std::intptr_t kNoFile = -1;
    std::intptr_t m_fd = kNoFile;
    std::string m_path;
    int m_lastError = 0;
};

// A file written beside its target under a temporary name and renamed over the target by
// Commit(), so the target is either the old file or the complete new one. Without a
// successful Commit the temporary file is removed and the target is left untouched.
// A target reached through symbolic links is the file at the end of the links: the links stay
// links and that file gets the text, with its permission bits (and owner and group where the
// process may set them). A file with several hard links is replaced under the saved name only:
// the other names keep the old text, which is what atomic replacement can offer.
// A successful Commit also removes temporary files that killed saves of the same target left
// behind (temp_file_leftovers.h says which).
class CAtomicFile : public CFile {
public:
    ~CAtomicFile() override;
    // Creates the temporary file in the target's directory; only modeWrite is meaningful.
    [[nodiscard]] bool Open(const std::string& targetPath, int mode) override;
    // Flushes, syncs and renames over the target; throws CFileException on failure.
    void Commit();
    void Close() override;

private:
    void Discard();
    std::string m_targetPath;
    bool m_committed = false;
};

// A growable in-memory file (used to collect a text as one block).
class CMemFile : public CFile {
public:
    bool Open(const std::string&, int) override { return true; }
    void Write(const void* data, size_t length) override;
    size_t Read(void* data, size_t length) override;
    void Flush() override {}
    uint64_t GetLength() const override { return m_bytes.size(); }
    void Close() override {}

    const std::vector<char>& Bytes() const { return m_bytes; }
    std::vector<char> Detach() { return std::move(m_bytes); }

private:
    std::vector<char> m_bytes;
    size_t m_readPos = 0;
};

}  // namespace platform
