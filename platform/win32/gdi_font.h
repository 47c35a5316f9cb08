// GDI fonts made from the editor's LogFont records, shared while any surface uses them.
#pragma once

#include <memory>
#include <string>

#include "platform/font.h"
#include "platform/win32/windows_api.h"

namespace platform {

class GdiFontWidthCache;

// One HFONT for one LogFont under the current code page. Fonts are device independent in GDI;
// only the screen's width cache is tied to the screen's resolution, and it lives here because
// it belongs to exactly one font.
class GdiFont {
public:
    // The shared font for `font`; made on first use, dropped when no surface holds it.
    static std::shared_ptr<GdiFont> For(const LogFont& font);

    explicit GdiFont(const LogFont& font);
    ~GdiFont();
    GdiFont(const GdiFont&) = delete;
    GdiFont& operator=(const GdiFont&) = delete;

    HFONT Handle() const { return m_font; }
    const LOGFONTW& Description() const { return m_description; }
    // Per-character widths on the screen, made when first asked for.
    GdiFontWidthCache& ScreenWidths();

private:
    LOGFONTW m_description{};
    HFONT m_font = nullptr;
    std::unique_ptr<GdiFontWidthCache> m_screenWidths;
};

// A LogFont as GDI's: face name decoded from the code page; the code page's character set when
// the record leaves it to the system; for the null font's generic face, the first installed
// fixed-pitch face that suits the code page.
LOGFONTW ToLogFontW(const LogFont& font);
// Whether a font family of this name is installed.
bool IsFontFamilyInstalled(const std::wstring& face);

}  // namespace platform
