// The editor's font on Win32.
#include "app/win32/win32_editor_font.h"

#include <cstring>
#include <string>

#include "platform/code_page.h"
#include "platform/win32/gdi_font.h"
#include "platform/win32/win32_unit_windows.h"

namespace app {
namespace {

// Kept negative so that both the design face and the fallback below are asked for the same height;
// the fallback takes only this value and keeps its own weight and character set.
constexpr int kDesignHeight = -12;
constexpr uint8_t kGb2312CharSet = 134;

// The face is stored as code-page bytes that may fill the whole array with no terminating zero, so
// strnlen stops at the array's size. The bytes are decoded with the ANSI code page, and each
// UTF-16 unit is copied one to one into the wide string.
std::wstring FaceOf(const platform::LogFont& font) {
    const std::string bytes(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
    const std::u16string units = platform::AnsiCodePage().ToUtf16(bytes);
    return std::wstring(units.begin(), units.end());
}

// Fails when the face cannot be encoded in the ANSI code page (an empty result) or is too long to
// leave a terminating zero. Clearing the array first means no bytes of an older, longer face
// remain.
bool SetFace(platform::LogFont& font, const std::wstring& face) {
    const std::string bytes =
        platform::AnsiCodePage().FromUtf16(std::u16string(face.begin(), face.end()));
    if (bytes.empty() || bytes.size() >= sizeof font.lfFaceName) return false;
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    bytes.copy(font.lfFaceName, bytes.size());
    return true;
}

}  // namespace

platform::LogFont StartupEditorFont() {
    platform::LogFont font;
    font.lfHeight = kDesignHeight;
    font.lfWeight = 400;
    font.lfCharSet = kGb2312CharSet;
    // The design face is tried by its Chinese name and then by its Latin name. Each try must be
    // installed and must also encode into the ANSI code page; on a code page without those
    // characters, SetFace fails and the next try runs.
    if (platform::IsFontFamilyInstalled(L"宋体") && SetFace(font, L"宋体")) return font;
    if (platform::IsFontFamilyInstalled(L"SimSun") && SetFace(font, L"SimSun")) return font;
    platform::LogFont fallback = platform::FixedPitchCjkFont();
    fallback.lfHeight = kDesignHeight;
    return fallback;
}

bool IsUsableFont(const platform::LogFont& font) {
    return platform::IsFontFamilyInstalled(FaceOf(font));
}

}  // namespace app
