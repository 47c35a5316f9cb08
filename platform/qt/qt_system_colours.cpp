// LoadSystemColoursFromQt: palette roles as the classic system colours.
#include "platform/qt/qt_system_colours.h"

#include <QApplication>
#include <QPalette>

#include "platform/system_colours.h"

namespace platform {

namespace {

COLORREF ToColorRef(const QColor& colour) {
    return Rgb(colour.red(), colour.green(), colour.blue());
}

}  // namespace

void LoadSystemColoursFromQt() {
    const QPalette palette = QApplication::palette();
    struct Mapping {
        SystemColourRole role;
        QPalette::ColorGroup group;
        QPalette::ColorRole qtRole;
    };
    // Window text and window are those of a text field (Text on Base), not of a dialog.
    const Mapping mappings[] = {
        {SystemColourRole::WindowText, QPalette::Active, QPalette::Text},
        {SystemColourRole::Window, QPalette::Active, QPalette::Base},
        {SystemColourRole::Highlight, QPalette::Active, QPalette::Highlight},
        {SystemColourRole::HighlightText, QPalette::Active, QPalette::HighlightedText},
        {SystemColourRole::ButtonFace, QPalette::Active, QPalette::Button},
        {SystemColourRole::GrayText, QPalette::Disabled, QPalette::Text},
        {SystemColourRole::ButtonShadow, QPalette::Active, QPalette::Dark},
    };
    for (const Mapping& m : mappings) {
        SetSystemColour(m.role, ToColorRef(palette.color(m.group, m.qtRole)));
    }
}

}  // namespace platform
