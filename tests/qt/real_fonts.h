// Installed faces the Qt tests measure and draw with.
#pragma once

#include <ostream>

struct FontCase {
    const char* family;
    int pixels;
};

inline void PrintTo(const FontCase& c, std::ostream* out) {
    *out << c.family << " " << c.pixels << " px";
}

// A proportional face, and fixed-pitch faces with fractional and with whole advances; each adds
// up character advances to the advance of the whole text.
inline constexpr FontCase kAddingFonts[] = {
    {"WenQuanYi Zen Hei", 13},
    {"DejaVu Sans Mono", 13},
    {"WenQuanYi Zen Hei Mono", 16},
};
