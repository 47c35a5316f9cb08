// The font of the Win32 layer's own windows: the system's message font when it draws the
// captions, else a face of the code page's character set that does.
#include "platform/win32/ui_font.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/code_page.h"

namespace platform {

namespace {

// Whether `font` draws every character of `text` with a glyph of its own.
bool HasGlyphs(HDC dc, const LOGFONTW& font, const std::wstring& text) {
    HFONT handle = ::CreateFontIndirectW(&font);
    if (handle == nullptr) return false;
    HGDIOBJ old = ::SelectObject(dc, handle);
    std::vector<WORD> glyphs(text.size());
    const DWORD done = ::GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()),
                                          glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    ::SelectObject(dc, old);
    ::DeleteObject(handle);
    return done == text.size() &&
           std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) == glyphs.end();
}

struct FaceSearch {
    HDC dc;
    LOGFONTW font;
    const std::wstring* text;
    bool found = false;
};

int CALLBACK TryFace(const LOGFONTW* face, const TEXTMETRICW*, DWORD, LPARAM data) {
    auto& search = *reinterpret_cast<FaceSearch*>(data);
    if (face->lfFaceName[0] == L'@') return 1;  // vertical writing
    LOGFONTW candidate = search.font;
    std::copy(std::begin(face->lfFaceName), std::end(face->lfFaceName), candidate.lfFaceName);
    if (!HasGlyphs(search.dc, candidate, *search.text)) return 1;
    search.font = candidate;
    search.found = true;
    return 0;
}

}  // namespace

HFONT CreateUiFontFor(const std::wstring& captions) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return nullptr;
    }
    LOGFONTW font = metrics.lfMessageFont;
    HDC dc = ::GetDC(nullptr);
    if (!HasGlyphs(dc, font, captions)) {
        CHARSETINFO charset{};
        const auto codePage = static_cast<UINT_PTR>(AnsiCodePage().Number());
        if (::TranslateCharsetInfo(reinterpret_cast<DWORD*>(codePage), &charset, TCI_SRCCODEPAGE)) {
            font.lfCharSet = static_cast<BYTE>(charset.ciCharset);
        }
        FaceSearch search{dc, font, &captions};
        LOGFONTW wanted{};
        wanted.lfCharSet = font.lfCharSet;
        ::EnumFontFamiliesExW(dc, &wanted, &TryFace, reinterpret_cast<LPARAM>(&search), 0);
        if (search.found) font = search.font;
    }
    ::ReleaseDC(nullptr, dc);
    return ::CreateFontIndirectW(&font);
}

}  // namespace platform
