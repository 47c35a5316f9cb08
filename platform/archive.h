// Framework archive: a buffered, one-direction stream over a CFile for serialisation.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

class CFile;

class CArchive {
public:
    enum Mode { load = 1, store = 0 };

    CArchive(CFile* file, Mode mode);
    // Flushes what is buffered; a failure there is lost, so savers call Flush() themselves.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    CFile* GetFile() const { return m_file; }

    // Appends bytes; throws CFileException when the file refuses them.
    void Write(const void* data, size_t length);
    // Writes the buffered bytes to the file.
    void Flush();

private:
    CFile* m_file;
    Mode m_mode;
    std::vector<char> m_buffer;
};

}  // namespace platform
