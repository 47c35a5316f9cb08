// HostValue: one value crossing the component boundary (argument, result, property, event).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct KivCodeEditTypeInfo;

// The host's value kinds. A reference points into the host's own integer variable and is
// written by out arguments; a record is a KivCodeEditTypeInfo the host holds (its number for
// the host, its storage for the component); a font is the 60-byte LOGFONT record.
class HostValue {
public:
    enum class Kind { None, Int, Bool, Text, IntRef, Record, Font, Binary };
    static constexpr int kFontSize = 60;
    using FontBytes = std::array<uint8_t, kFontSize>;

    HostValue() = default;
    static HostValue None() { return HostValue(); }
    static HostValue Int(int32_t value);
    static HostValue Bool(bool value);
    // Code-page bytes, without a terminating zero.
    static HostValue Text(std::string bytes);
    static HostValue IntRef(int32_t* variable);
    // The host's record number; the host fills in the storage with WithRecord before a call.
    static HostValue Record(int record);
    static HostValue Font(const FontBytes& logFont);
    static HostValue Binary(std::vector<uint8_t> bytes);

    Kind GetKind() const { return m_kind; }
    bool IsNone() const { return m_kind == Kind::None; }

    // Conversions as the host runtime makes them: a boolean reads as 0 or 1, a reference as
    // the variable's value, none as 0 / false / empty.
    int32_t AsInt() const;
    bool AsBool() const;
    std::string AsText() const;
    // A font value's bytes; zeros for any other kind.
    FontBytes AsFont() const;
    std::vector<uint8_t> AsBinary() const;
    // The referenced variable; null for any other kind.
    int32_t* AsIntRef() const { return m_kind == Kind::IntRef ? m_ref : nullptr; }
    // Writes an out argument; does nothing unless this is a reference.
    void Store(int32_t value) const;
    int RecordNumber() const { return m_kind == Kind::Record ? m_int : 0; }
    KivCodeEditTypeInfo* AsRecord() const { return m_kind == Kind::Record ? m_record : nullptr; }
    HostValue WithRecord(KivCodeEditTypeInfo* storage) const;

    friend bool operator==(const HostValue& a, const HostValue& b);

private:
    Kind m_kind = Kind::None;
    int32_t m_int = 0;
    std::string m_bytes;  // text, font and binary bytes
    int32_t* m_ref = nullptr;
    KivCodeEditTypeInfo* m_record = nullptr;
};
