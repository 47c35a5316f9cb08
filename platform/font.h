// Fonts described by a LOGFONT-like record, and the metrics a surface reports for them.
#pragma once

#include <cstdint>
#include <cstring>

namespace platform {

// Layout and values as the classic LOGFONT record (face name in the ANSI code page).
struct LogFont {
    int32_t lfHeight = 0;  // < 0: character height in pixels; > 0: cell height
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 400;  // 400 normal, 700 bold
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 1;  // DEFAULT_CHARSET
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};

    friend bool operator==(const LogFont& a, const LogFont& b) {
        return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth &&
               a.lfEscapement == b.lfEscapement && a.lfOrientation == b.lfOrientation &&
               a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
               a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
               a.lfCharSet == b.lfCharSet && a.lfPitchAndFamily == b.lfPitchAndFamily &&
               std::strncmp(a.lfFaceName, b.lfFaceName, sizeof a.lfFaceName) == 0;
    }
};

// What the system font (the null font) is: a fixed-pitch face in the toolkit's default size.
LogFont SystemFontDescription();

struct TextMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

}  // namespace platform
