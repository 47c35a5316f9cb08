// Code-page probe through the system's own converters (MultiByteToWideChar, WideCharToMultiByte).
#include <windows.h>

#include "platform/code_page_probe.h"

namespace platform {

namespace {

class Win32Probe : public CodePageProbe {
public:
    Win32Probe(UINT page, const CPINFOEXW& info) : m_page(page) {
        // The lead-byte table comes from the page itself: LeadByte holds ranges in pairs,
        // ended by a pair of zeros.
        for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
            for (int b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) m_lead[b] = true;
        }
    }

    Decoded Decode(const uint8_t* bytes, int length) override {
        if (length == 1 && m_lead[bytes[0]]) return Decoded{Outcome::Incomplete, 0};
        if (length == 2 && !m_lead[bytes[0]]) return Decoded{Outcome::Invalid, 0};
        wchar_t out[4];
        const int units = ::MultiByteToWideChar(
            m_page, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes), length, out, 4);
        if (units != 1) return Decoded{Outcome::Invalid, 0};
        return Decoded{Outcome::Character, static_cast<char16_t>(out[0])};
    }

    int Encode(char16_t unit, uint8_t (&bytes)[2]) override {
        const wchar_t in = static_cast<wchar_t>(unit);
        char out[8];
        BOOL usedDefault = FALSE;
        // No best fit: a unit the page lacks must count as unmappable, not as a look-alike.
        const int produced = ::WideCharToMultiByte(m_page, WC_NO_BEST_FIT_CHARS, &in, 1, out,
                                                   sizeof out, nullptr, &usedDefault);
        if (usedDefault || produced <= 0 || produced > 2) return 0;
        for (int i = 0; i < produced; ++i) bytes[i] = static_cast<uint8_t>(out[i]);
        return produced;
    }

    char16_t Lower(char16_t unit) override { return CaseMapped(LCMAP_LOWERCASE, unit); }
    char16_t Upper(char16_t unit) override { return CaseMapped(LCMAP_UPPERCASE, unit); }

private:
    // Unicode's simple mapping, the same for every user locale.
    static char16_t CaseMapped(DWORD flags, char16_t unit) {
        const wchar_t in = static_cast<wchar_t>(unit);
        wchar_t out[4];
        const int n =
            ::LCMapStringEx(LOCALE_NAME_INVARIANT, flags, &in, 1, out, 4, nullptr, nullptr, 0);
        return n == 1 ? static_cast<char16_t>(out[0]) : unit;
    }

    UINT m_page;
    bool m_lead[256] = {};
};

}  // namespace

std::unique_ptr<CodePageProbe> CodePageProbe::Open(int number) {
    CPINFOEXW info{};
    const UINT page = static_cast<UINT>(number);
    if (!::IsValidCodePage(page) || !::GetCPInfoExW(page, 0, &info)) return nullptr;
    // Characters of more than two bytes (UTF-8, GB18030) do not fit the lead/trail text model.
    if (info.MaxCharSize > 2) return nullptr;
    return std::make_unique<Win32Probe>(page, info);
}

int SystemDefaultCodePage() {
    return static_cast<int>(::GetACP());
}

}  // namespace platform
