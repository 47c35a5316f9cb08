// The framework file classes every system shares: the in-memory file and the file exception.
#include "platform/file.h"

#include <algorithm>
#include <cstring>

#include "platform/exceptions.h"

namespace platform {

// Appends at the end whatever the read position, so text written after reads began is still read
// later.
void CMemFile::Write(const void* data, size_t length) {
    const char* bytes = static_cast<const char*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + length);
}

// Copies from the read position at most what remains: with 10 bytes, position 7 and length 5 it
// returns 3, then 0 at the end.
size_t CMemFile::Read(void* data, size_t length) {
    size_t n = std::min(length, m_bytes.size() - m_readPos);
    std::memcpy(data, m_bytes.data() + m_readPos, n);
    m_readPos += n;
    return n;
}

// kNotRegularFile is no errno number, so it gets its own wording instead of strerror's.
CFileException::CFileException(int osError, std::string path)
    : m_osError(osError),
      m_message(path + ": " +
                (osError == kNotRegularFile ? "not a regular file (a device, pipe or socket)"
                                            : std::strerror(osError))) {}

void ThrowMemoryException() {
    throw CMemoryException();
}

}  // namespace platform
