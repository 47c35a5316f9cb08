// A dialog font that shows the dialogs' Chinese texts on every system.
#include "app/win32/win32_dialog_font.h"

#include <string>

#include "platform/win32/gdi_font.h"

namespace app::dlg {
namespace {

// The template's face under its two names, then faces with the Chinese characters that
// Windows and common Linux font sets (under Wine) install.
constexpr const wchar_t* kTemplateFaces[] = {L"宋体", L"SimSun"};
constexpr const wchar_t* kStandIns[] = {
    L"Microsoft YaHei UI", L"Microsoft YaHei",  L"微软雅黑",           L"WenQuanYi Micro Hei",
    L"WenQuanYi Zen Hei",  L"Noto Sans CJK SC", L"Droid Sans Fallback"};

const wchar_t* InstalledStandIn() {
    for (const wchar_t* face : kTemplateFaces)
        if (platform::IsFontFamilyInstalled(face)) return nullptr;
    for (const wchar_t* face : kStandIns)
        if (platform::IsFontFamilyInstalled(face)) return face;
    return nullptr;
}

// Made once, at the template font's size, and kept for the program's life: every dialog
// shares it.
HFONT StandInFont(HFONT templateFont) {
    static HFONT font = [templateFont]() -> HFONT {
        const wchar_t* face = InstalledStandIn();
        LOGFONTW description{};
        if (face == nullptr || GetObjectW(templateFont, sizeof description, &description) == 0)
            return nullptr;
        std::wstring(face).copy(description.lfFaceName, LF_FACESIZE - 1);
        description.lfFaceName[std::wstring(face).size()] = L'\0';
        return CreateFontIndirectW(&description);
    }();
    return font;
}

BOOL CALLBACK SetChildFont(HWND child, LPARAM font) {
    SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    return TRUE;
}

}  // namespace

void UseReadableFont(HWND dialog) {
    auto* templateFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    if (templateFont == nullptr) return;
    HFONT font = StandInFont(templateFont);
    if (font == nullptr) return;
    SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EnumChildWindows(dialog, SetChildFont, reinterpret_cast<LPARAM>(font));
}

}  // namespace app::dlg
