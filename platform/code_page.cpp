// Code pages through tables probed once from the system's converter: decoding, encoding, lead
// bytes, case.
#include "platform/code_page.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/code_page_probe.h"

namespace platform {

namespace {

constexpr char16_t kNoUnit = 0xFFFF;
constexpr char16_t kReplacement = 0xFFFD;

// m_fromUnicode entries: a value below 0x100 is that single byte (so U+0000 -> 0x00 needs no
// special case); kUnmappable means the page has no byte for the unit; anything else is
// lead << 8 | trail. Lead bytes are always >= 0x80 (0x00-0x7F must be single bytes) and never
// 0xFF, so double-byte codes fall in 0x8000-0xFEFF and cannot collide with either.
constexpr uint16_t kUnmappable = 0xFFFF;

const CodePage* g_override = nullptr;

}  // namespace

CodePage::CodePage(int number) : m_number(number) {}

CodePage::~CodePage() = default;

std::unique_ptr<CodePage> CodePage::Create(int number) {
    if (number <= 0) return nullptr;
    std::unique_ptr<CodePageProbe> probe = CodePageProbe::Open(number);
    if (!probe) return nullptr;
    std::unique_ptr<CodePage> page(new CodePage(number));
    page->m_probe = std::move(probe);
    if (!page->BuildTables()) return nullptr;
    return page;
}

bool CodePage::BuildTables() {
    CodePageProbe& probe = *m_probe;
    using Outcome = CodePageProbe::Outcome;
    for (int b = 0; b < 256; ++b) {
        const uint8_t in = static_cast<uint8_t>(b);
        const CodePageProbe::Decoded d = probe.Decode(&in, 1);
        m_single[b] = kNoUnit;
        if (d.outcome == Outcome::Incomplete && b != 0xFF) {
            m_leadBytes[b] = 1;
        } else if (d.outcome == Outcome::Character) {
            m_single[b] = d.unit;
        }
    }

    // The editor relies on line breaks, tabs and ASCII letters and digits being themselves
    // (EBCDIC and stateful pages fail this); other ASCII symbols may differ (0x5C is a won
    // sign in some Korean pages).
    for (int b = 0; b < 0x80; ++b) {
        const bool mustBeSame =
            b < 0x20 || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        if (m_leadBytes[b] || m_single[b] == kNoUnit || (mustBeSame && m_single[b] != b))
            return false;
    }

    m_double.assign(65536, kNoUnit);
    for (int lead = 0x80; lead < 0xFF; ++lead) {
        if (!m_leadBytes[lead]) continue;
        for (int trail = 0; trail < 256; ++trail) {
            const uint8_t in[2] = {static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
            const CodePageProbe::Decoded d = probe.Decode(in, 2);
            // Still incomplete after two bytes: the page has longer sequences.
            if (d.outcome == Outcome::Incomplete) return false;
            if (d.outcome == Outcome::Character && (d.unit < 0xD800 || d.unit > 0xDFFF)) {
                m_double[lead << 8 | trail] = d.unit;
                m_trailBytes[trail] = 1;
            }
        }
    }

    m_fromUnicode.assign(65536, kUnmappable);

    for (int b = 0; b < 256; ++b) {
        m_lower[b] = m_upper[b] = static_cast<uint8_t>(b);
    }
    for (int b = 'A'; b <= 'Z'; ++b) {
        m_lower[b] = static_cast<uint8_t>(b - 'A' + 'a');
        m_upper[b - 'A' + 'a'] = static_cast<uint8_t>(b);
    }
    // Other single-byte letters map only when the other case is itself a single byte that
    // decodes back exactly (not a best-fit substitute).
    for (int b = 0x80; b < 256; ++b) {
        const char16_t u = m_single[b];
        if (m_leadBytes[b] || u == kNoUnit) continue;
        const auto mapTo = [&](char16_t other, std::array<uint8_t, 256>& table) {
            if (other == u) return;
            const uint16_t code = Encode(other);
            if (code < 0x100 && code >= 0x80 && m_single[code] == other)
                table[b] = static_cast<uint8_t>(code);
        };
        mapTo(probe.Lower(u), m_lower);
        mapTo(probe.Upper(u), m_upper);
    }
    return true;
}

void CodePage::FillEncodeBlock(unsigned block) const {
    std::lock_guard<std::mutex> lock(m_encodeMutex);
    if (m_encodeBlockReady[block].load(std::memory_order_relaxed)) return;
    uint8_t bytes[2];
    for (uint32_t u = block << 8; u < (block + 1) << 8; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        const int produced = m_probe->Encode(static_cast<char16_t>(u), bytes);
        // Only one character of the page counts; a base letter plus combining mark does not.
        if (produced == 1 && !m_leadBytes[bytes[0]] && m_single[bytes[0]] != kNoUnit) {
            m_fromUnicode[u] = bytes[0];
        } else if (produced == 2 && m_leadBytes[bytes[0]] &&
                   m_double[bytes[0] << 8 | bytes[1]] != kNoUnit) {
            m_fromUnicode[u] = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
        }
    }
    // NUL stays NUL both ways; the ASCII check in BuildTables already holds it for decoding.
    if (block == 0) m_fromUnicode[0] = 0;
    m_encodeBlockReady[block].store(true, std::memory_order_release);
}

int CodePage::ToUtf16(const char* src, int srcLength, char16_t* dst, int dstCapacity) const {
    if (!src || srcLength <= 0) return 0;
    const auto* s = reinterpret_cast<const uint8_t*>(src);
    const char16_t* single = m_single.data();
    const char16_t* dbl = m_double.data();
    const size_t n = static_cast<size_t>(srcLength);
    size_t i = 0;

    if (!dst) {
        // Every character is one unit, so only valid pairs make the count differ from n.
        size_t pairs = 0;
        while (i + 1 < n) {
            const uint8_t b = s[i];
            if (m_leadBytes[b] && dbl[b << 8 | s[i + 1]] != kNoUnit) {
                ++pairs;
                i += 2;
            } else {
                ++i;
            }
        }
        return static_cast<int>(n - pairs);
    }

    if (dstCapacity <= 0) return 0;
    char16_t* d = dst;
    char16_t* const end = dst + dstCapacity;
    while (i < n && d < end) {
        // ASCII runs: eight bytes without a high bit hold no lead byte.
        if (i + 8 <= n && end - d >= 8) {
            uint64_t word;
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                for (int k = 0; k < 8; ++k) d[k] = single[s[i + k]];
                d += 8;
                i += 8;
                continue;
            }
        }
        const uint8_t b = s[i];
        const char16_t u = single[b];
        if (u != kNoUnit) {
            *d++ = u;
            ++i;
            continue;
        }
        if (m_leadBytes[b] && i + 1 < n) {
            const char16_t pair = dbl[b << 8 | s[i + 1]];
            if (pair != kNoUnit) {
                *d++ = pair;
                i += 2;
                continue;
            }
        }
        *d++ = kReplacement;
        ++i;
    }
    return static_cast<int>(d - dst);
}

int CodePage::FromUtf16(const char16_t* src, int srcLength, char* dst, int dstCapacity,
                        bool* usedDefault) const {
    if (usedDefault) *usedDefault = false;
    if (!src || srcLength <= 0) return 0;
    const char16_t* const srcEnd = src + srcLength;
    bool defaulted = false;

    if (!dst) {
        size_t bytes = 0;
        for (const char16_t* p = src; p < srcEnd; ++p) {
            const uint16_t code = Encode(*p);
            if (code == kUnmappable) defaulted = true;
            bytes += (code >= 0x100 && code != kUnmappable) ? 2 : 1;
        }
        if (usedDefault) *usedDefault = defaulted;
        return static_cast<int>(bytes);
    }

    if (dstCapacity <= 0) return 0;
    auto* d = reinterpret_cast<uint8_t*>(dst);
    uint8_t* const begin = d;
    uint8_t* const end = d + dstCapacity;
    const uint8_t defaultByte = static_cast<uint8_t>(DefaultChar());
    for (const char16_t* p = src; p < srcEnd && d < end; ++p) {
        const uint16_t code = Encode(*p);
        if (code < 0x100) {
            *d++ = static_cast<uint8_t>(code);
        } else if (code != kUnmappable) {
            if (end - d < 2) break;
            d[0] = static_cast<uint8_t>(code >> 8);
            d[1] = static_cast<uint8_t>(code);
            d += 2;
        } else {
            *d++ = defaultByte;
            defaulted = true;
        }
    }
    if (usedDefault) *usedDefault = defaulted;
    return static_cast<int>(d - begin);
}

int64_t CodePage::CountUnmappable(const char16_t* src, int64_t srcLength) const {
    int64_t count = 0;
    for (int64_t i = 0; i < srcLength; ++i) {
        if (Encode(src[i]) != kUnmappable) continue;
        ++count;
        const bool pair = src[i] >= 0xD800 && src[i] < 0xDC00 && i + 1 < srcLength &&
                          src[i + 1] >= 0xDC00 && src[i + 1] < 0xE000;
        if (pair) ++i;
    }
    return count;
}

namespace {

// A lead byte and whatever follows it are stepped over together, the way the text model
// walks characters, so no byte after a lead is ever recased.
void MapSingleBytes(const LeadByteTable& leads, const std::array<uint8_t, 256>& table, char* bytes,
                    int length) {
    if (!bytes) return;
    auto* s = reinterpret_cast<uint8_t*>(bytes);
    for (int i = 0; i < length; ++i) {
        const uint8_t b = s[i];
        if (leads[b]) {
            ++i;
        } else {
            s[i] = table[b];
        }
    }
}

}  // namespace

void CodePage::LowerBytes(char* bytes, int length) const {
    MapSingleBytes(m_leadBytes, m_lower, bytes, length);
}

void CodePage::UpperBytes(char* bytes, int length) const {
    MapSingleBytes(m_leadBytes, m_upper, bytes, length);
}

std::u16string CodePage::ToUtf16(const std::string& bytes) const {
    const int length = static_cast<int>(bytes.size());
    std::u16string units(static_cast<size_t>(ToUtf16(bytes.data(), length, nullptr, 0)), u'\0');
    ToUtf16(bytes.data(), length, units.data(), static_cast<int>(units.size()));
    return units;
}

std::string CodePage::FromUtf16(const std::u16string& units) const {
    const int length = static_cast<int>(units.size());
    std::string bytes(static_cast<size_t>(FromUtf16(units.data(), length, nullptr, 0)), '\0');
    FromUtf16(units.data(), length, bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

namespace {

std::unique_ptr<CodePage> CreateProcessPage() {
    const int defaultPage = SystemDefaultCodePage();
    const char* value = std::getenv("PELLICOR_CODEPAGE");
    if (value && *value) {
        int number = 0;
        const char* end = value + std::strlen(value);
        const auto [ptr, ec] = std::from_chars(value, end, number);
        if (ec == std::errc() && ptr == end) {
            if (auto page = CodePage::Create(number)) return page;
        }
        std::fprintf(stderr, "pellicor: PELLICOR_CODEPAGE=%s is not a usable code page; using %d\n",
                     value, defaultPage);
    }
    if (auto page = CodePage::Create(defaultPage)) return page;
    // A system page the editor cannot use (UTF-8 as the ANSI page on Windows): the page most
    // users of this editor write in.
    constexpr int kFallbackPage = 936;
    auto page = CodePage::Create(kFallbackPage);
    if (!page) {
        std::fprintf(stderr, "pellicor: neither code page %d nor %d is available\n", defaultPage,
                     kFallbackPage);
        std::abort();
    }
    if (defaultPage != kFallbackPage) {
        std::fprintf(stderr, "pellicor: the system code page %d is not usable; using %d\n",
                     defaultPage, kFallbackPage);
    }
    return page;
}

std::unique_ptr<CodePage>& ProcessPage() {
    static std::unique_ptr<CodePage> page = CreateProcessPage();
    return page;
}

}  // namespace

const CodePage& AnsiCodePage() {
    if (g_override) return *g_override;
    return *ProcessPage();
}

ScopedAnsiCodePage::ScopedAnsiCodePage(int number)
    : m_previous(g_override), m_page(CodePage::Create(number)) {
    if (!m_page) {
        std::fprintf(stderr, "pellicor: ScopedAnsiCodePage: code page %d is not available\n",
                     number);
        std::abort();
    }
    g_override = m_page.get();
}

ScopedAnsiCodePage::~ScopedAnsiCodePage() {
    g_override = m_previous;
}

}  // namespace platform
