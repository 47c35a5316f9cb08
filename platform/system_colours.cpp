// Process-wide table of system colours; user-interface thread only, so no locking.
#include "platform/system_colours.h"

#include <array>
#include <cstddef>

namespace platform {

namespace {

constexpr std::size_t kRoleCount = static_cast<std::size_t>(SystemColourRole::ButtonShadow) + 1;

// Indexed by SystemColourRole.
std::array<COLORREF, kRoleCount> g_colours = {
    0x000000,  // WindowText
    0xFFFFFF,  // Window
    0xD77800,  // Highlight
    0xFFFFFF,  // HighlightText
    0xF0F0F0,  // ButtonFace
    0x6D6D6D,  // GrayText
    0xA0A0A0,  // ButtonShadow
};

bool IsKnownRole(SystemColourRole role) {
    return static_cast<std::size_t>(role) < kRoleCount;
}

}  // namespace

COLORREF SystemColour(SystemColourRole role) {
    return IsKnownRole(role) ? g_colours[static_cast<std::size_t>(role)] : 0;
}

void SetSystemColour(SystemColourRole role, COLORREF colour) {
    if (IsKnownRole(role)) g_colours[static_cast<std::size_t>(role)] = colour;
}

}  // namespace platform
