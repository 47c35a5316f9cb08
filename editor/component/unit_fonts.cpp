// The unit's font: checking that it can be made, the stock fallback, installing it in the view.
#include <cstring>

#include "editor/component/component_internal.h"
#include "editor/view/view_globals.h"
#include "platform/unit_windows.h"

namespace {
constexpr int32_t kMaxFontHeight = 4096;
constexpr int32_t kMaxFontWeight = 1000;
}  // namespace

// A face name with no terminating NUL inside its array, a height beyond plus or minus 4096, or a
// weight outside 0 to 1000 is refused. An empty face is accepted without asking the window system.
// Any other face needs a current window system that knows the family.
bool CanCreateFont(const platform::LogFont& font) {
    const void* end = std::memchr(font.lfFaceName, 0, sizeof font.lfFaceName);
    if (end == nullptr) return false;
    if (font.lfHeight > kMaxFontHeight || font.lfHeight < -kMaxFontHeight) return false;
    if (font.lfWeight < 0 || font.lfWeight > kMaxFontWeight) return false;
    const std::string face(font.lfFaceName);
    if (face.empty()) return true;
    const platform::UnitWindowSystem* system = platform::CurrentUnitWindowSystem();
    return system != nullptr && system->HasFontFamily(face);
}

platform::LogFont DefaultGuiFont() {
    const platform::UnitWindowSystem* system = platform::CurrentUnitWindowSystem();
    return system != nullptr ? system->DefaultGuiFont() : platform::SystemFontDescription();
}

// Keeps the design record's font equal to the font actually used. An unusable request is replaced
// in both by the window system's GUI font, or by the system font when no window system is current.
void ChooseUnitFont(CKivCodeEditorWnd& unit, const platform::LogFont& wanted) {
    unit.m_font = CanCreateFont(wanted) ? wanted : DefaultGuiFont();
    unit.m_design.font = unit.m_font;
}

void InstallFontInView(CKivCodeEditorWnd& unit) {
    CKivCodeEditorView* view = unit.m_pView;
    // Without a view or window only the unit's font changes here; nothing is measured or redrawn.
    if (view == nullptr || view->Window() == nullptr) return;
    platform::WindowServices& window = *view->Window();
    const auto surface = window.MeasuringSurface();
    MeasureFont(&unit.m_font, *surface, window.SystemBorderWidth());
    view->RefreshAfterFontChange();
}
