// HostValue: makers and the host runtime's conversions.
#include "editor/component/host_value.h"

#include <algorithm>
#include <cstring>

HostValue HostValue::Int(int32_t value) {
    HostValue v;
    v.m_kind = Kind::Int;
    v.m_int = value;
    return v;
}

HostValue HostValue::Bool(bool value) {
    HostValue v;
    v.m_kind = Kind::Bool;
    // A boolean keeps 1 or 0 in m_int, so AsInt returns it unchanged.
    v.m_int = value ? 1 : 0;
    return v;
}

HostValue HostValue::Text(std::string bytes) {
    HostValue v;
    v.m_kind = Kind::Text;
    v.m_bytes = std::move(bytes);
    return v;
}

HostValue HostValue::IntRef(int32_t* variable) {
    HostValue v;
    v.m_kind = Kind::IntRef;
    v.m_ref = variable;
    return v;
}

HostValue HostValue::Record(int record) {
    HostValue v;
    v.m_kind = Kind::Record;
    v.m_int = record;
    return v;
}

HostValue HostValue::Font(const FontBytes& logFont) {
    HostValue v;
    v.m_kind = Kind::Font;
    // All 60 bytes go into m_bytes, which AsFont and AsBinary read back.
    v.m_bytes.assign(reinterpret_cast<const char*>(logFont.data()), logFont.size());
    return v;
}

HostValue HostValue::Binary(std::vector<uint8_t> bytes) {
    HostValue v;
    v.m_kind = Kind::Binary;
    v.m_bytes.assign(bytes.begin(), bytes.end());
    return v;
}

int32_t HostValue::AsInt() const {
    switch (m_kind) {
        case Kind::Int:
        case Kind::Bool:
            return m_int;
        case Kind::IntRef:
            // A reference with no variable reads as 0.
            return m_ref != nullptr ? *m_ref : 0;
        default:
            return 0;
    }
}

bool HostValue::AsBool() const {
    return AsInt() != 0;
}

std::string HostValue::AsText() const {
    // Font and binary bytes are not text, so they read as empty.
    return m_kind == Kind::Text ? m_bytes : std::string();
}

HostValue::FontBytes HostValue::AsFont() const {
    FontBytes bytes{};
    if (m_kind == Kind::Font) {
        // Copies at most 60 bytes, and a shorter value leaves the rest zero.
        std::memcpy(bytes.data(), m_bytes.data(), std::min(m_bytes.size(), bytes.size()));
    }
    return bytes;
}

std::vector<uint8_t> HostValue::AsBinary() const {
    // A font's bytes can also be read as binary, and every other kind gives an empty vector.
    if (m_kind != Kind::Binary && m_kind != Kind::Font) return {};
    return std::vector<uint8_t>(m_bytes.begin(), m_bytes.end());
}

void HostValue::Store(int32_t value) const {
    if (m_kind == Kind::IntRef && m_ref != nullptr) *m_ref = value;
}

HostValue HostValue::WithRecord(KivCodeEditTypeInfo* storage) const {
    HostValue v = *this;
    // Only a record takes the storage, and any other kind comes back as a plain copy.
    if (v.m_kind == Kind::Record) v.m_record = storage;
    return v;
}

bool operator==(const HostValue& a, const HostValue& b) {
    // The record storage is not compared, so two records with the same number are equal whatever
    // storage they carry.
    return a.m_kind == b.m_kind && a.m_int == b.m_int && a.m_bytes == b.m_bytes &&
           a.m_ref == b.m_ref;
}
