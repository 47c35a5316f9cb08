// Code-page probe through iconv (glibc knows the Windows pages as CPnnn).
#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <cerrno>
#include <cstdio>

#include "platform/code_page_probe.h"

namespace platform {

namespace {

// glibc knows these two only by their own names. The probe then rejects them as pages with
// characters longer than two bytes, rather than as unknown.
const char* AliasFor(int number) {
    switch (number) {
        case 65001:
            return "UTF-8";
        case 54936:
            return "GB18030";
        default:
            return nullptr;
    }
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (Ok()) iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    struct Result {
        int error;        // 0, EINVAL or EILSEQ
        size_t consumed;  // input bytes
        size_t produced;  // output bytes, after flushing any pending state
    };

    // One conversion from a clean state, flushing what a stateful converter may still hold.
    Result Convert(const void* in, size_t inLength, void* out, size_t outCapacity) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* ip = const_cast<char*>(static_cast<const char*>(in));
        size_t il = inLength;
        char* op = static_cast<char*>(out);
        size_t ol = outCapacity;
        Result r{0, 0, 0};
        if (iconv(m_cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) r.error = errno;
        if (r.error == 0) iconv(m_cd, nullptr, nullptr, &op, &ol);
        r.consumed = inLength - il;
        r.produced = outCapacity - ol;
        return r;
    }

private:
    iconv_t m_cd;
};

// Case mapping needs Unicode's tables, which the "C" locale restricts to ASCII.
locale_t UnicodeCtype() {
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

class IconvProbe : public CodePageProbe {
public:
    explicit IconvProbe(const char* name)
        : m_decoder("UTF-16LE", name), m_encoder(name, "UTF-16LE") {}
    bool Ok() const { return m_decoder.Ok() && m_encoder.Ok(); }

    Decoded Decode(const uint8_t* bytes, int length) override {
        char16_t out[8];
        const Iconv::Result r =
            m_decoder.Convert(bytes, static_cast<size_t>(length), out, sizeof out);
        if (r.error == EINVAL) return Decoded{Outcome::Incomplete, 0};
        if (r.error == 0 && r.consumed == static_cast<size_t>(length) && r.produced == 2)
            return Decoded{Outcome::Character, out[0]};
        return Decoded{Outcome::Invalid, 0};
    }

    int Encode(char16_t unit, uint8_t (&bytes)[2]) override {
        uint8_t out[8];
        const Iconv::Result r = m_encoder.Convert(&unit, 2, out, sizeof out);
        if (r.error != 0 || r.consumed != 2 || r.produced == 0 || r.produced > 2) return 0;
        for (size_t i = 0; i < r.produced; ++i) bytes[i] = out[i];
        return static_cast<int>(r.produced);
    }

    char16_t Lower(char16_t unit) override { return CaseMapped(towlower_l, unit); }
    char16_t Upper(char16_t unit) override { return CaseMapped(towupper_l, unit); }

private:
    static char16_t CaseMapped(wint_t (*map)(wint_t, locale_t), char16_t unit) {
        locale_t loc = UnicodeCtype();
        if (!loc) return unit;
        const wint_t other = map(unit, loc);
        return other > 0xFFFF ? unit : static_cast<char16_t>(other);
    }

    Iconv m_decoder;
    Iconv m_encoder;
};

}  // namespace

std::unique_ptr<CodePageProbe> CodePageProbe::Open(int number) {
    char name[24];
    const char* iconvName = AliasFor(number);
    if (!iconvName) {
        std::snprintf(name, sizeof name, "CP%d", number);
        iconvName = name;
    }
    auto probe = std::make_unique<IconvProbe>(iconvName);
    if (!probe->Ok()) return nullptr;
    return probe;
}

int SystemDefaultCodePage() {
    return 936;
}

}  // namespace platform
