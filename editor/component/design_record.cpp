// DesignRecord: reading and writing the persisted layout, byte by byte (little-endian).
#include "editor/component/design_record.h"

#include <cstring>

namespace {

// Writes the low byte first: 0x01020304 becomes 04 03 02 01, and -1 becomes four 0xFF bytes
// through the unsigned cast.
void PutInt(std::vector<uint8_t>& out, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

// Rebuilds from the highest byte down, undoing PutInt. The caller must have four bytes at `in`.
int32_t GetInt(const uint8_t* in) {
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | in[i];
    return static_cast<int32_t>(u);
}

}  // namespace

// Five integers (20 bytes), eight single bytes (28 in all) and the 32-byte face name make the 60
// bytes of kFontLength.
std::vector<uint8_t> LogFontBytes(const platform::LogFont& font) {
    std::vector<uint8_t> out;
    out.reserve(DesignRecord::kFontLength);
    PutInt(out, font.lfHeight);
    PutInt(out, font.lfWidth);
    PutInt(out, font.lfEscapement);
    PutInt(out, font.lfOrientation);
    PutInt(out, font.lfWeight);
    for (uint8_t byte : {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet,
                         font.lfOutPrecision, font.lfClipPrecision, font.lfQuality,
                         font.lfPitchAndFamily}) {
        out.push_back(byte);
    }
    out.insert(out.end(), font.lfFaceName, font.lfFaceName + sizeof font.lfFaceName);
    return out;
}

// Reads at the same offsets LogFontBytes writes, so 60 bytes must be readable from `in`.
platform::LogFont LogFontFromBytes(const uint8_t* in) {
    platform::LogFont font;
    font.lfHeight = GetInt(in);
    font.lfWidth = GetInt(in + 4);
    font.lfEscapement = GetInt(in + 8);
    font.lfOrientation = GetInt(in + 12);
    font.lfWeight = GetInt(in + 16);
    font.lfItalic = in[20];
    font.lfUnderline = in[21];
    font.lfStrikeOut = in[22];
    font.lfCharSet = in[23];
    font.lfOutPrecision = in[24];
    font.lfClipPrecision = in[25];
    font.lfQuality = in[26];
    font.lfPitchAndFamily = in[27];
    std::memcpy(font.lfFaceName, in + 28, sizeof font.lfFaceName);
    return font;
}

DesignRecord DesignRecord::Defaults(const platform::LogFont& defaultFont) {
    DesignRecord record;
    record.font = defaultFont;
    return record;
}

std::vector<uint8_t> DesignRecord::Serialize() const {
    std::vector<uint8_t> out;
    out.reserve(kSize);
    PutInt(out, version);
    // The length goes into the record so Load can refuse a record whose font block has another
    // size.
    PutInt(out, kFontLength);
    const std::vector<uint8_t> fontBytes = LogFontBytes(font);
    out.insert(out.end(), fontBytes.begin(), fontBytes.end());
    for (int32_t flag :
         {showLineNumbers, showRuler, showLineBreaks, showWhitespace, readOnly, overwriteMode}) {
        PutInt(out, flag);
    }
    return out;
}

std::optional<DesignRecord> DesignRecord::Load(const uint8_t* data, size_t length,
                                               const DesignRecord& defaults) {
    if (data == nullptr || length == 0) return defaults;
    // Any nonzero length other than kSize (4 + 4 + 60 + 24 = 92 bytes) is refused before a byte is
    // read.
    if (length != kSize) return std::nullopt;
    DesignRecord record = defaults;
    record.version = GetInt(data);
    // Only versions 1 through kVersion are accepted, so zero and negatives are refused too.
    if (record.version > kVersion || record.version < 1) return std::nullopt;
    if (GetInt(data + 4) != kFontLength) return std::nullopt;
    record.font = LogFontFromBytes(data + 8);
    // The flags start after the two header integers and the font, at offset 68.
    const uint8_t* flags = data + 8 + kFontLength;
    record.showLineNumbers = GetInt(flags);
    record.showRuler = GetInt(flags + 4);
    record.showLineBreaks = GetInt(flags + 8);
    record.showWhitespace = GetInt(flags + 12);
    record.readOnly = GetInt(flags + 16);
    record.overwriteMode = GetInt(flags + 20);
    // An accepted record is kept as the current version, so a later Serialize writes kVersion.
    record.version = kVersion;
    return record;
}
