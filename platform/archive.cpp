// Buffered archive writes: large saves go out in 256 KiB pieces instead of per line.
#include "platform/archive.h"

#include <cstring>

#include "platform/file.h"

namespace platform {

namespace {
constexpr size_t kBufferSize = 256 * 1024;
}

CArchive::CArchive(CFile* file, Mode mode) : m_file(file), m_mode(mode) {
    if (mode == store) m_buffer.reserve(kBufferSize);
}

CArchive::~CArchive() {
    try {
        Flush();
    } catch (...) {
    }
}

void CArchive::Write(const void* data, size_t length) {
    if (m_buffer.size() + length > kBufferSize) {
        Flush();
        if (length >= kBufferSize) {
            m_file->Write(data, length);
            return;
        }
    }
    const char* bytes = static_cast<const char*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + length);
}

void CArchive::Flush() {
    if (m_buffer.empty()) return;
    // Clear first so a failing write is not retried by the destructor.
    std::vector<char> pending;
    pending.swap(m_buffer);
    m_buffer.reserve(kBufferSize);
    m_file->Write(pending.data(), pending.size());
}

}  // namespace platform
