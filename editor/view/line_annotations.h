// What a view shows beside its lines besides the text: margin texts, line marks and the
// execution line. Lines are logical and 0-based; they stay on their numbers across edits
// until the owner sends new ones.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/geometry.h"

// Fixed colours: they say the same thing whatever colours the language gives the text.
namespace annotation_colours {
constexpr platform::COLORREF kMarginBackground = platform::Rgb(244, 244, 236);
constexpr platform::COLORREF kMarginText = platform::Rgb(112, 112, 104);
constexpr platform::COLORREF kErrorMark = platform::Rgb(214, 38, 38);
constexpr platform::COLORREF kErrorTint = platform::Rgb(250, 200, 200);
constexpr platform::COLORREF kWarningMark = platform::Rgb(222, 150, 0);
constexpr platform::COLORREF kWarningTint = platform::Rgb(252, 228, 170);
constexpr platform::COLORREF kExecutionBackground = platform::Rgb(196, 226, 255);
constexpr platform::COLORREF kExecutionArrow = platform::Rgb(30, 110, 40);
}  // namespace annotation_colours

struct LineMarkNote {
    enum Kind { kError = 1, kWarning = 2 };
    int kind = kError;
    std::string message;  // code-page bytes
};

struct LineAnnotations {
    std::map<int, std::string> marginTexts;
    std::map<int, LineMarkNote> marks;
    bool marginVisible = false;
    int executionLine = -1;  // -1: none

    const std::string* MarginTextOf(int line) const {
        const auto it = marginTexts.find(line);
        return it != marginTexts.end() && !it->second.empty() ? &it->second : nullptr;
    }
    const LineMarkNote* MarkOf(int line) const {
        const auto it = marks.find(line);
        return it != marks.end() ? &it->second : nullptr;
    }
};

// Measures a run of code-page bytes in pixels.
using MeasureText = std::function<int(const char* bytes, int length)>;

// The margin text as drawn within `limit` pixels: whole when it fits, else cut at a character
// boundary with a "..." mark after it (the mark alone when not even one character fits).
std::string FitMarginText(const std::string& text, int limit, const MeasureText& measure);
