// The unit's design-time record and its persisted little-endian layout.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/font.h"

// Persisted by the host in its form data: version, font length, the 60-byte LOGFONT, then six
// 32-bit flags. Also the cache of the design properties while the form designer edits them.
struct DesignRecord {
    static constexpr int32_t kVersion = 1;
    static constexpr int32_t kFontLength = 60;
    static constexpr size_t kSize = 4 + 4 + kFontLength + 6 * 4;

    int32_t version = kVersion;
    platform::LogFont font;
    int32_t showLineNumbers = 1;
    int32_t showRuler = 1;
    int32_t showLineBreaks = 1;
    int32_t showWhitespace = 1;
    int32_t readOnly = 0;
    int32_t overwriteMode = 0;

    // The defaults with this font (the stock GUI font's description).
    static DesignRecord Defaults(const platform::LogFont& defaultFont);
    std::vector<uint8_t> Serialize() const;
    // Reads the layout over `defaults`: no data at all keeps the defaults. Refused (nothing)
    // for a short or oddly sized record, a font length other than 60, or a version above 1.
    static std::optional<DesignRecord> Load(const uint8_t* data, size_t length,
                                            const DesignRecord& defaults);
};

// The LOGFONT record as its 60 little-endian bytes, and back.
std::vector<uint8_t> LogFontBytes(const platform::LogFont& font);
platform::LogFont LogFontFromBytes(const uint8_t* bytes);
