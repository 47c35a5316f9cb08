// Code pages: lead and trail bytes, round trips, invalid input, unmappable units, case.
#include "platform/code_page.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

using testing::MatchesRegex;

// Pages are built once per test program; building is cheap but not free.
const CodePage& Page(int number) {
    static std::map<int, std::unique_ptr<CodePage>> pages;
    auto& page = pages[number];
    if (!page) page = CodePage::Create(number);
    if (!page) {
        std::fprintf(stderr, "code page %d is not available\n", number);
        std::abort();
    }
    return *page;
}

// Sets PELLICOR_CODEPAGE, or removes it for null.
void SetCodePageVariable(const char* value) {
#ifdef _WIN32
    _putenv_s("PELLICOR_CODEPAGE", value ? value : "");
#else
    if (value) {
        setenv("PELLICOR_CODEPAGE", value, 1);
    } else {
        unsetenv("PELLICOR_CODEPAGE");
    }
#endif
}

int SystemPageOr936() {
#ifdef _WIN32
    const int system = static_cast<int>(GetACP());
    return CodePage::Create(system) ? system : 936;
#else
    return 936;
#endif
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    return out;
}

std::string Hex(const std::u16string& units) {
    std::string out;
    char buf[8];
    for (char16_t u : units) {
        std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(u));
        out += buf;
    }
    return out;
}

// ---- Creation -------------------------------------------------------------------------

TEST(CodePageCreate, KnownPagesAndRejectedOnes) {
    struct Case {
        int number;
        bool usable;
    };
    const Case cases[] = {
        {936, true},
        {932, true},
        {949, true},
        {950, true},
        {1252, true},
        {1250, true},
        {1251, true},
        {1258, true},
        {874, true},
        {437, true},
        // UTF-8 and GB18030 have characters longer than two bytes.
        {65001, false},
        {54936, false},
        // Unknown to iconv.
        {99999, false},
        {0, false},
        {-936, false},
        // EBCDIC: line breaks and letters are not ASCII.
        {1047, false},
        {930, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const std::unique_ptr<CodePage> page = CodePage::Create(c.number);
        ASSERT_EQ(page != nullptr, c.usable);
        if (page) {
            EXPECT_EQ(page->Number(), c.number);
            EXPECT_EQ(page->LeadBytes()[255], 0u);
            EXPECT_EQ(page->DefaultChar(), '?');
        }
    }
}

// ---- Lead and trail byte tables -------------------------------------------------------

TEST(CodePageTables, LeadAndTrailBytesPerPage) {
    struct Case {
        int page;
        std::vector<std::pair<int, int>> leads;
        std::vector<std::pair<int, int>> trails;
    };
    const Case cases[] = {
        {936, {{0x81, 0xFE}}, {{0x40, 0x7E}, {0x80, 0xFE}}},
        {932, {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}}},
        {1252, {}, {}},
    };
    for (const Case& c : cases) {
        const CodePage& page = Page(c.page);
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE(testing::Message() << "page " << c.page << " byte 0x" << std::hex << b);
            bool lead = false;
            for (const auto& [lo, hi] : c.leads) lead |= b >= lo && b <= hi;
            bool trail = false;
            for (const auto& [lo, hi] : c.trails) trail |= b >= lo && b <= hi;
            EXPECT_EQ(page.IsLeadByte(static_cast<uint8_t>(b)), lead);
            EXPECT_EQ(page.LeadBytes()[b] != 0, lead);
            EXPECT_EQ(page.IsTrailByte(static_cast<uint8_t>(b)), trail);
        }
    }
}

// A byte is a trail byte exactly when some lead byte decodes with it to one character.
TEST(CodePageTables, TrailTableAgreesWithDecoding) {
    for (int number : {936, 932, 949, 950}) {
        const CodePage& page = Page(number);
        std::array<bool, 256> seen{};
        for (int lead = 0; lead < 256; ++lead) {
            if (!page.IsLeadByte(static_cast<uint8_t>(lead))) continue;
            for (int trail = 0; trail < 256; ++trail) {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                char16_t out[2] = {};
                if (page.ToUtf16(pair, 2, out, 2) == 1) seen[trail] = true;
            }
        }
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE(testing::Message() << "page " << number << " byte " << b);
            EXPECT_EQ(page.IsTrailByte(static_cast<uint8_t>(b)), seen[b]);
        }
    }
}

// ---- Round trips ----------------------------------------------------------------------

struct RoundTrip {
    int page;
    std::string bytes;
    std::u16string units;
};

const RoundTrip kRoundTrips[] = {
    {936, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},  // 中文
    {936, "Hello, world!\r\n\t~", u"Hello, world!\r\n\t~"},
    {936, "\x80", u"\u20AC"},  // euro sign, a single byte here
    {936, std::string("a\0\xD6\xD0\0", 5), std::u16string(u"a\0\u4E2D\0", 4)},
    {936, "\x81\x41", u"\u4E04"},                // trail byte is 'A'
    {936, "\x81\x40\xF7\xFE", u"\u4E02\u9F44"},  // first and last rows
    {936, "C:\\\xD6\xD0\\", u"C:\\\u4E2D\\"},
    {932, "\x83\x5C", u"\u30BD"},  // ソ, trail byte '\\'
    {932, "\x95\x5C", u"\u8868"},  // 表
    {932, "\x94\x5C", u"\u80FD"},  // 能
    {932, "\x83\x7C", u"\u30DD"},  // ポ, trail byte '|'
    {932, "\x81\x7C", u"\uFF0D"},
    {932, "\x83\x5C\x5C|\x83\x7C|", u"\u30BD\\|\u30DD|"},
    {932, "\x82\xA0\xB1", u"\u3042\uFF71"},      // あ and half-width ｱ
    {949, "\xC7\xD1\xB1\xDB", u"\uD55C\uAE00"},  // 한글
    {950, "\xA4\xA4\xA4\xE5", u"\u4E2D\u6587"},  // 中文
    {1252, "\x80", u"\u20AC"},
    {1252, "\xC0\xE9\xFF", u"\u00C0\u00E9\u00FF"},
    {1252, std::string("\0", 1), std::u16string(1, u'\0')},
};

TEST(CodePageConversion, RoundTripsKnownCharacters) {
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(testing::Message() << c.page << ": " << Hex(c.bytes));
        const CodePage& page = Page(c.page);
        const int length = static_cast<int>(c.bytes.size());
        const int unitCount = static_cast<int>(c.units.size());

        EXPECT_EQ(page.ToUtf16(c.bytes.data(), length, nullptr, 0), unitCount);
        std::u16string decoded(c.units.size() + 2, u'\x7777');
        EXPECT_EQ(
            page.ToUtf16(c.bytes.data(), length, decoded.data(), static_cast<int>(decoded.size())),
            unitCount);
        EXPECT_EQ(Hex(decoded.substr(0, c.units.size())), Hex(c.units));
        EXPECT_EQ(decoded.substr(c.units.size()), u"\x7777\x7777");
        EXPECT_EQ(page.ToUtf16(c.bytes), c.units);

        bool usedDefault = true;
        EXPECT_EQ(page.FromUtf16(c.units.data(), unitCount, nullptr, 0, &usedDefault), length);
        EXPECT_FALSE(usedDefault);
        std::string encoded(c.bytes.size() + 2, '\x77');
        usedDefault = true;
        EXPECT_EQ(page.FromUtf16(c.units.data(), unitCount, encoded.data(),
                                 static_cast<int>(encoded.size()), &usedDefault),
                  length);
        EXPECT_FALSE(usedDefault);
        EXPECT_EQ(Hex(encoded.substr(0, c.bytes.size())), Hex(c.bytes));
        EXPECT_EQ(encoded.substr(c.bytes.size()), "\x77\x77");
        EXPECT_EQ(page.FromUtf16(c.units), c.bytes);
    }
}

TEST(CodePageConversion, EmptyInputAndZeroCapacity) {
    const CodePage& page = Page(936);
    char16_t unit = u'x';
    char byte = 'x';
    bool usedDefault = true;
    EXPECT_EQ(page.ToUtf16("a", 0, nullptr, 0), 0);
    EXPECT_EQ(page.ToUtf16("a", 0, &unit, 1), 0);
    EXPECT_EQ(page.ToUtf16("a", 1, &unit, 0), 0);
    EXPECT_EQ(unit, u'x');
    EXPECT_EQ(page.FromUtf16(u"a", 0, nullptr, 0, &usedDefault), 0);
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(page.FromUtf16(u"\u0E01", 1, &byte, 0, &usedDefault), 0);
    EXPECT_EQ(byte, 'x');
    EXPECT_EQ(page.ToUtf16(std::string()), u"");
    EXPECT_EQ(page.FromUtf16(std::u16string()), "");
}

// Every valid pair of 936 is a distinct character, so bytes -> unit -> bytes is exact; in
// 932 several pairs share a unit, so only the unit survives the trip.
TEST(CodePageConversion, EveryDoubleByteCharacterSurvivesARoundTrip) {
    for (int number : {936, 932, 949, 950}) {
        const CodePage& page = Page(number);
        int checked = 0;
        for (int lead = 0; lead < 256; ++lead) {
            if (!page.IsLeadByte(static_cast<uint8_t>(lead))) continue;
            for (int trail = 0; trail < 256; ++trail) {
                const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
                const std::u16string units = page.ToUtf16(bytes);
                if (units.size() != 1) continue;
                ++checked;
                ASSERT_NE(units[0], u'\uFFFD') << number << ": " << Hex(bytes);
                bool usedDefault = true;
                char out[3] = {};
                const int written = page.FromUtf16(units.data(), 1, out, 3, &usedDefault);
                ASSERT_FALSE(usedDefault) << number << ": " << Hex(bytes);
                ASSERT_EQ(written, 2) << number << ": " << Hex(bytes);
                if (number == 936) {
                    ASSERT_EQ(std::string(out, 2), bytes);
                }
                ASSERT_EQ(page.ToUtf16(std::string(out, 2)), units) << number << ": " << Hex(bytes);
            }
        }
        EXPECT_GT(checked, 5000) << number;
    }
}

// The reverse table follows the system's encoder, not an inversion of the decoding table: these
// units have no pair that decodes to them, or several, in glibc's 932. Windows has the same
// several-to-one pairs, and gives the one-way units only as best-fit look-alikes, which the
// editor refuses (they count as unmappable).
TEST(CodePageConversion, Cp932EncodesLikeTheSystemForSharedAndOneWayUnits) {
#ifdef _WIN32
    const char* const kOneWay = "?";
#endif
    struct Case {
        std::u16string units;
        std::string bytes;
    };
    const Case cases[] = {
#ifdef _WIN32
        {u"\u00A5", kOneWay},    {u"\u203E", kOneWay}, {u"\u2212", kOneWay},
        {u"\u301C", kOneWay},    {u"\u2014", kOneWay},
#else
        {u"\u00A5", "\x5C"},                 // yen sign -> backslash byte
        {u"\u203E", "\x7E"},                 // overline -> tilde byte
        {u"\u2212", "\x81\x7C"},             // minus sign shares 0x817C with U+FF0D
        {u"\u301C", "\x81\x60"},             // wave dash shares 0x8160 with U+FF5E
        {u"\u2014", "\x81\x5C"},             // em dash shares 0x815C with U+2015
#endif
        {u"\u2160", "\x87\x54"},  // Roman numeral one: 0x8754 and 0xFA4A both decode to it
        {u"\uFFE2", "\x81\xCA"},  // not sign: 0x81CA, 0xEEF9 and 0xFA54
    };
    const CodePage& page = Page(932);
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.units));
        bool usedDefault = true;
        char out[4] = {};
        const int written = page.FromUtf16(c.units.data(), 1, out, 4, &usedDefault);
        EXPECT_EQ(usedDefault, c.bytes == "?");
        EXPECT_EQ(Hex(std::string(out, static_cast<size_t>(written))), Hex(c.bytes));
    }
    EXPECT_EQ(page.ToUtf16("\xFA\x4A"), u"\u2160");
    EXPECT_EQ(page.ToUtf16("\x81\x7C"), u"\uFF0D");
}

// ---- Invalid input --------------------------------------------------------------------

TEST(CodePageConversion, InvalidBytesDecodeToReplacementOneByteAtATime) {
    struct Case {
        int page;
        std::string bytes;
        std::u16string units;
    };
    const Case cases[] = {
        {936, "\x81\n", u"\uFFFD\n"},  // lead byte + line feed: the line feed stays
        {936, "\xD6\r\n", u"\uFFFD\r\n"},
        {936, "ab\x81", u"ab\uFFFD"},  // lead byte at the end
        {936, "\xD6", u"\uFFFD"},
        {936, "\xFF", u"\uFFFD"},
        {936, "\xFFz", u"\uFFFDz"},
        {936, "\x81\x7F", u"\uFFFD\x7F"},
        {936, "\x81\xFF\xD6\xD0", u"\uFFFD\uFFFD\u4E2D"},
        {936, "\x81\x81\x41", u"\u4E96A"},  // 0x81 as a trail, then a plain 'A'
#ifdef _WIN32
        // Windows' own tables map the user-defined area to private-use characters, and 932's
        // 0x80 and 1252's five holes to the C1 controls of the same number.
        {936, "\xAA\xA1", u"\uE000"},
        {932, "\x80\xA0\xFD\xFE\xFF", u"\u0080\uFFFD\uFFFD\uFFFD\uFFFD"},
        {1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
#else
        {936, "\xAA\xA1", u"\uFFFD\uFFFD"},  // user-defined area: glibc maps none of it
        {932, "\x80\xA0\xFD\xFE\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {1252, "\x81\x8D\x8F\x90\x9D", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
#endif
        {932, "\x85\x40", u"\uFFFD@"},  // lead byte of an empty row
        {932, "\x83", u"\uFFFD"},
        {949, "\xC8\x41", u"\uFFFDA"},  // lead whose trail range excludes letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << ": " << Hex(c.bytes));
        const CodePage& page = Page(c.page);
        const int length = static_cast<int>(c.bytes.size());
        EXPECT_EQ(page.ToUtf16(c.bytes.data(), length, nullptr, 0),
                  static_cast<int>(c.units.size()));
        EXPECT_EQ(Hex(page.ToUtf16(c.bytes)), Hex(c.units));
    }
}

TEST(CodePageConversion, UnmappableUnitsBecomeDefaultChar) {
    struct Case {
        int page;
        std::u16string units;
        std::string bytes;
    };
    const Case cases[] = {
        {936, u"\u0E01", "?"},  // Thai
        {936, u"a\u0E01\u4E2D", "a?\xD6\xD0"},
        {936, std::u16string(1, char16_t(0xD800)), "?"},  // lone high surrogate
        {936, std::u16string{char16_t(0xDC00), u'x'}, "?x"},
        {936, u"\U0001F600", "??"},  // each half of the pair
        {936, u"\uFFFF", "?"},
        {932, u"\u20AC", "?"},  // no euro sign in glibc's 932
        {1252, u"\u4E2D!", "?!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << ": " << Hex(c.units));
        const CodePage& page = Page(c.page);
        const int unitCount = static_cast<int>(c.units.size());
        bool usedDefault = false;
        EXPECT_EQ(page.FromUtf16(c.units.data(), unitCount, nullptr, 0, &usedDefault),
                  static_cast<int>(c.bytes.size()));
        EXPECT_TRUE(usedDefault);
        std::string out(c.bytes.size(), '\0');
        usedDefault = false;
        EXPECT_EQ(page.FromUtf16(c.units.data(), unitCount, out.data(),
                                 static_cast<int>(out.size()), &usedDefault),
                  static_cast<int>(c.bytes.size()));
        EXPECT_TRUE(usedDefault);
        EXPECT_EQ(Hex(out), Hex(c.bytes));
        EXPECT_EQ(page.FromUtf16(c.units), c.bytes);
        // Without the flag the conversion still works.
        EXPECT_EQ(page.FromUtf16(c.units.data(), unitCount, nullptr, 0),
                  static_cast<int>(c.bytes.size()));
    }
}

// ---- Small buffers --------------------------------------------------------------------

TEST(CodePageConversion, DecodingIntoSmallBuffersWritesWholeCharacters) {
    const std::string bytes = "a\xD6\xD0\x81\n\xCE\xC4z";
    const std::u16string full = u"a\u4E2D\uFFFD\n\u6587z";
    const CodePage& page = Page(936);
    const int length = static_cast<int>(bytes.size());
    for (int capacity = 0; capacity <= static_cast<int>(full.size()) + 1; ++capacity) {
        SCOPED_TRACE(capacity);
        std::u16string out(static_cast<size_t>(capacity) + 2, u'\x7777');
        const int written = page.ToUtf16(bytes.data(), length, out.data(), capacity);
        const int expected = std::min(capacity, static_cast<int>(full.size()));
        ASSERT_EQ(written, expected);
        EXPECT_EQ(out.substr(0, static_cast<size_t>(written)),
                  full.substr(0, static_cast<size_t>(written)));
        for (size_t i = static_cast<size_t>(written); i < out.size(); ++i)
            EXPECT_EQ(out[i], u'\x7777') << i;
    }
}

TEST(CodePageConversion, EncodingIntoSmallBuffersNeverSplitsADoubleByteCharacter) {
    const std::u16string units = u"a\u4E2D-\u6587\u0E01";
    // Longest prefix of whole characters that fits each capacity.
    const std::vector<std::string> expected = {
        "",
        "a",
        "a",
        "a\xD6\xD0",
        "a\xD6\xD0-",
        "a\xD6\xD0-",
        "a\xD6\xD0-\xCE\xC4",
        "a\xD6\xD0-\xCE\xC4?",
        "a\xD6\xD0-\xCE\xC4?",
    };
    const CodePage& page = Page(936);
    for (size_t capacity = 0; capacity < expected.size(); ++capacity) {
        SCOPED_TRACE(capacity);
        std::string out(capacity + 2, '\x77');
        bool usedDefault = true;
        const int written = page.FromUtf16(units.data(), static_cast<int>(units.size()), out.data(),
                                           static_cast<int>(capacity), &usedDefault);
        ASSERT_EQ(written, static_cast<int>(expected[capacity].size()));
        EXPECT_EQ(Hex(out.substr(0, static_cast<size_t>(written))), Hex(expected[capacity]));
        EXPECT_EQ(usedDefault, !expected[capacity].empty() && expected[capacity].back() == '?');
        for (size_t i = static_cast<size_t>(written); i < out.size(); ++i)
            EXPECT_EQ(out[i], '\x77') << i;
    }
}

TEST(CodePageConversion, Cp932EncodingStopsBeforeAPairThatDoesNotFit) {
    const CodePage& page = Page(932);
    const std::u16string units = u"\u30BD\u30DD";
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(page.FromUtf16(units.data(), 2, out, 3), 2);
    EXPECT_EQ(std::string(out, 4), "\x83\x5Cxx");
    EXPECT_EQ(page.FromUtf16(units.data(), 2, out, 1), 0);
    EXPECT_EQ(out[0], '\x83');
}

// ---- Case mapping ---------------------------------------------------------------------

TEST(CodePageCase, MapsSingleBytesAndSkipsDoubleByteCharacters) {
    struct Case {
        int page;
        std::string bytes;
        std::string lower;
        std::string upper;
    };
    const Case cases[] = {
        {936, "Hello, World 123_@[`{", "hello, world 123_@[`{", "HELLO, WORLD 123_@[`{"},
        // Trail bytes 'A' and 'a'.
        {936, "\x81\x41\x81\x61", "\x81\x41\x81\x61", "\x81\x41\x81\x61"},
        // The trail 0x81 is not taken for a lead byte.
        {936, "\x81\x81Qz", "\x81\x81qz", "\x81\x81QZ"},
        // A lead byte at the end.
        {936, "aB\x81", "ab\x81", "AB\x81"},
        {936, "\x80\xFF", "\x80\xFF", "\x80\xFF"},
        {932, "\x83\x5C\x83\x7CxY", "\x83\x5C\x83\x7Cxy", "\x83\x5C\x83\x7CXY"},
        // Full-width Ａ and ａ are double-byte characters; half-width ｱ is a single byte.
        {932, "\x82\x60\x82\x81", "\x82\x60\x82\x81", "\x82\x60\x82\x81"},
        {932, "\xB1Qq", "\xB1qq", "\xB1QQ"},
        // 0xC8 0x51 is no character, but the byte after a lead is still left alone.
        {949, "\xC8Qq", "\xC8Qq", "\xC8QQ"},
        {1252, "\xC0\x42", "\xE0\x62", "\xC0\x42"},
        {1252, "\xE0\x62", "\xE0\x62", "\xC0\x42"},
        {1252, "\x8A\x9A\x8C\x9C\x8E\x9E\x9F\xFF", "\x9A\x9A\x9C\x9C\x9E\x9E\xFF\xFF",
         "\x8A\x8A\x8C\x8C\x8E\x8E\x9F\x9F"},
        {1252, "\xDF\xB5\xD7\xF7\xAA", "\xDF\xB5\xD7\xF7\xAA", "\xDF\xB5\xD7\xF7\xAA"},
        {1252, "\xC9\xD0\xDE", "\xE9\xF0\xFE", "\xC9\xD0\xDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << ": " << Hex(c.bytes));
        const CodePage& page = Page(c.page);
        std::string lower = c.bytes;
        page.LowerBytes(lower.data(), static_cast<int>(lower.size()));
        EXPECT_EQ(Hex(lower), Hex(c.lower));
        std::string upper = c.bytes;
        page.UpperBytes(upper.data(), static_cast<int>(upper.size()));
        EXPECT_EQ(Hex(upper), Hex(c.upper));
    }
}

TEST(CodePageCase, ChangesOnlyTheGivenLength) {
    const CodePage& page = Page(936);
    std::string bytes = "ABCD";
    page.LowerBytes(bytes.data(), 2);
    EXPECT_EQ(bytes, "abCD");
    page.UpperBytes(bytes.data(), 1);
    EXPECT_EQ(bytes, "AbCD");
    page.LowerBytes(bytes.data(), 0);
    EXPECT_EQ(bytes, "AbCD");
}

// ---- The process page -----------------------------------------------------------------

TEST(AnsiCodePage, ScopedPageReplacesAndRestores) {
    const CodePage& process = AnsiCodePage();
    {
        ScopedAnsiCodePage japanese(932);
        EXPECT_EQ(AnsiCodePage().Number(), 932);
        EXPECT_TRUE(AnsiCodePage().IsLeadByte(0xE0));
        EXPECT_FALSE(AnsiCodePage().IsLeadByte(0xA1));
        {
            ScopedAnsiCodePage western(1252);
            EXPECT_EQ(AnsiCodePage().Number(), 1252);
        }
        EXPECT_EQ(AnsiCodePage().Number(), 932);
    }
    EXPECT_EQ(&AnsiCodePage(), &process);
}

TEST(AnsiCodePageDeathTest, ScopedPageAbortsForAnUnusablePage) {
    EXPECT_DEATH(ScopedAnsiCodePage guard(99999), "99999");
}

// The process page is fixed at first use, so each case runs in a fresh process.
TEST(AnsiCodePageDeathTest, ChosenFromTheEnvironment) {
    const std::string previousStyle = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* value;  // null: unset
        int page;
        bool warns;
    };
    // Without a usable value: 936 on Linux, the system's ANSI page on Windows (when usable).
    const int fallback = SystemPageOr936();
    const Case cases[] = {
        {nullptr, fallback, false}, {"", fallback, false},     {"932", 932, false},
        {"1252", 1252, false},      {"99999", fallback, true}, {"65001", fallback, true},
        {"932x", fallback, true},   {"gbk", fallback, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        const auto run = [&] {
            SetCodePageVariable(c.value);
            std::fprintf(stderr, "page=%d\n", AnsiCodePage().Number());
            std::fflush(stderr);
            std::_Exit(0);
        };
        const std::string result = "page=" + std::to_string(c.page) + "\n";
        // The values are plain words and digits, safe inside a regular expression. Windows'
        // GoogleTest has only simple expressions, where '.' never matches a line break.
#ifdef _WIN32
        const char* const kRestOfLine = ".*\n";
#else
        const char* const kRestOfLine = "[^\n]*\n";
#endif
        const std::string expected =
            c.warns ? std::string(kRestOfLine).substr(0, std::strlen(kRestOfLine) - 1) +
                          "PELLICOR_CODEPAGE=" + std::string(c.value) + kRestOfLine + result
                    : result;
        EXPECT_EXIT(run(), testing::ExitedWithCode(0), MatchesRegex(expected));
    }
    GTEST_FLAG_SET(death_test_style, previousStyle);
}

}  // namespace
}  // namespace platform
