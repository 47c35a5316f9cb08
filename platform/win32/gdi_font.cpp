// GdiFont: HFONTs from LogFont records, the face chosen for the null font, shared per record.
#include "platform/win32/gdi_font.h"

#include <cstring>
#include <map>
#include <tuple>

#include "platform/code_page.h"
#include "platform/win32/gdi_font_width_cache.h"

namespace platform {

namespace {

// The charset value with which a record leaves the choice to the system; ToLogFontW replaces it
// with the code page's own charset.
constexpr uint8_t kDefaultCharSet = 1;
constexpr uint8_t kFixedPitchModern = FIXED_PITCH | FF_MODERN;

// Face names are code-page bytes that may fill the array without a terminator, so the length is
// bounded by the array. They are decoded through the ANSI code page, and each UTF-16 unit is
// widened into a wchar_t.
std::wstring DecodeFaceName(const LogFont& font) {
    const size_t length = strnlen(font.lfFaceName, sizeof font.lfFaceName);
    const std::u16string face = AnsiCodePage().ToUtf16(std::string(font.lfFaceName, length));
    return std::wstring(face.begin(), face.end());
}

BYTE CharSetOfCodePage(int codePage) {
    CHARSETINFO info{};
    // With TCI_SRCCODEPAGE the code page number itself travels in the pointer argument, hence the
    // cast; an unknown page falls back to DEFAULT_CHARSET.
    if (TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(codePage)), &info,
                             TCI_SRCCODEPAGE)) {
        return static_cast<BYTE>(info.ciCharset);
    }
    return DEFAULT_CHARSET;
}

// Fixed-pitch faces that hold the page's characters, the system's own first; the last ones
// are what a Linux font configuration offers Wine.
std::vector<std::wstring> FixedPitchCandidates(int codePage) {
    switch (codePage) {
        case 936:
            return {L"新宋体", L"NSimSun", L"WenQuanYi Micro Hei Mono", L"WenQuanYi Zen Hei Mono"};
        case 950:
            return {L"細明體", L"MingLiU", L"WenQuanYi Micro Hei Mono", L"WenQuanYi Zen Hei Mono"};
        case 932:
            return {L"ＭＳ ゴシック", L"MS Gothic", L"WenQuanYi Micro Hei Mono"};
        case 949:
            return {L"굴림체", L"GulimChe", L"WenQuanYi Micro Hei Mono"};
        default:
            return {L"Consolas", L"Courier New", L"DejaVu Sans Mono"};
    }
}

// The face a record without one (or with the null font's generic name) gets.
std::wstring GenericFixedPitchFace(int codePage) {
    // The result for each code page is kept for the process, an empty face included when no
    // candidate is installed. The font enumeration therefore runs at most once per page.
    static std::map<int, std::wstring> chosen;
    if (auto found = chosen.find(codePage); found != chosen.end()) return found->second;
    std::wstring face;
    for (const std::wstring& candidate : FixedPitchCandidates(codePage)) {
        if (IsFontFamilyInstalled(candidate)) {
            face = candidate;
            break;
        }
    }
    chosen[codePage] = face;
    return face;
}

// An empty face and "Monospace", the name SystemFontDescription gives, both ask for the generic
// fixed-pitch face.
bool IsGenericFace(const std::wstring& face) {
    return face.empty() || face == L"Monospace";
}

int CALLBACK NoteFamilyFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

// Map key for the shared fonts: the whole record plus the code page. The same record under another
// page gets its own HFONT with that page's charset and face.
struct FontKey {
    LogFont font;
    int codePage;
    bool operator<(const FontKey& o) const {
        const auto tie = [](const FontKey& k) {
            return std::tie(k.font.lfHeight, k.font.lfWidth, k.font.lfEscapement,
                            k.font.lfOrientation, k.font.lfWeight, k.font.lfItalic,
                            k.font.lfUnderline, k.font.lfStrikeOut, k.font.lfCharSet,
                            k.font.lfOutPrecision, k.font.lfClipPrecision, k.font.lfQuality,
                            k.font.lfPitchAndFamily, k.codePage);
        };
        // Numeric fields decide first. Only on a tie is the face compared, bounded by the array so
        // an unterminated name is not read past its end.
        if (tie(*this) != tie(o)) return tie(*this) < tie(o);
        return std::strncmp(font.lfFaceName, o.font.lfFaceName, sizeof font.lfFaceName) < 0;
    }
};

}  // namespace

bool IsFontFamilyInstalled(const std::wstring& face) {
    // Names that would not fit the face array with a terminator count as not installed: a 32-unit
    // name is refused, a 31-unit one is queried.
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    // query is zero-initialised, so copying only the characters leaves the name terminated.
    face.copy(query.lfFaceName, face.size());
    HDC screen = GetDC(nullptr);
    bool found = false;
    // The callback sets found and stops at the first match; with no match it never runs and found
    // stays false.
    EnumFontFamiliesExW(screen, &query, NoteFamilyFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

LOGFONTW ToLogFontW(const LogFont& font) {
    const int codePage = AnsiCodePage().Number();
    LOGFONTW out{};
    out.lfHeight = font.lfHeight;
    out.lfWidth = font.lfWidth;
    out.lfEscapement = font.lfEscapement;
    out.lfOrientation = font.lfOrientation;
    out.lfWeight = font.lfWeight;
    out.lfItalic = font.lfItalic;
    out.lfUnderline = font.lfUnderline;
    out.lfStrikeOut = font.lfStrikeOut;
    out.lfCharSet =
        font.lfCharSet == kDefaultCharSet ? CharSetOfCodePage(codePage) : font.lfCharSet;
    out.lfOutPrecision = font.lfOutPrecision;
    out.lfClipPrecision = font.lfClipPrecision;
    out.lfQuality = font.lfQuality;
    out.lfPitchAndFamily = font.lfPitchAndFamily;
    std::wstring face = DecodeFaceName(font);
    // A generic face is replaced, and pitch and family are forced to fixed-pitch modern. The
    // request still asks for a fixed pitch when no candidate was installed and the face stays
    // empty.
    if (IsGenericFace(face)) {
        face = GenericFixedPitchFace(codePage);
        out.lfPitchAndFamily = kFixedPitchModern;
    }
    // At most LF_FACESIZE - 1 units are copied into the zeroed array, so a longer face is cut and
    // stays terminated.
    face.copy(out.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
    return out;
}

std::shared_ptr<GdiFont> GdiFont::For(const LogFont& font) {
    // Fonts live while a surface holds them (a view's measuring surface holds its font);
    // entries nobody holds are dropped when another is added.
    static std::map<FontKey, std::weak_ptr<GdiFont>> fonts;
    // The current code page is part of the key, so after a page switch new fonts are made rather
    // than reusing ones decoded under the old page.
    const FontKey key{font, AnsiCodePage().Number()};
    if (auto found = fonts.find(key); found != fonts.end()) {
        // An entry whose font has expired falls through and is replaced below.
        if (auto shared = found->second.lock()) return shared;
    }
    // Expired entries are swept only when a font is added. Right after an addition the map holds
    // only live fonts.
    std::erase_if(fonts, [](const auto& entry) { return entry.second.expired(); });
    auto shared = std::make_shared<GdiFont>(font);
    fonts[key] = shared;
    return shared;
}

GdiFont::GdiFont(const LogFont& font) : m_description(ToLogFontW(font)) {
    m_font = CreateFontIndirectW(&m_description);
    // If GDI cannot make the font, the stock fixed font is used, so surfaces still have a font to
    // select.
    if (m_font == nullptr) m_font = static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
}

GdiFont::~GdiFont() {
    m_screenWidths.reset();  // deselects the font from the cache's DC first
    if (m_font != nullptr) DeleteObject(m_font);  // stock objects ignore deletion
}

GdiFontWidthCache& GdiFont::ScreenWidths() {
    // The cache is rebuilt when the ANSI code page object is not the one it decodes with, since
    // its entries are indexed by code-page bytes.
    if (m_screenWidths == nullptr || m_screenWidths->Page() != &AnsiCodePage()) {
        m_screenWidths = std::make_unique<GdiFontWidthCache>(m_font, AnsiCodePage());
    }
    return *m_screenWidths;
}

}  // namespace platform
