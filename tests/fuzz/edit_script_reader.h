// The edit-script reader: any byte string is a script; past its end every read gives 0.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class Script {
public:
    Script(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_pos >= m_size; }
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // A small signed number, -1 and slightly out-of-range values included.
    int Small(int range) { return static_cast<int>(Byte() % (range + 2)) - 1; }
    std::string Bytes(size_t maxLength) {
        const size_t n =
            std::min<size_t>(Byte() % (maxLength + 1), m_size - std::min(m_pos, m_size));
        std::string out(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

}  // namespace fuzz
