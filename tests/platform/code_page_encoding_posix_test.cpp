// The encoding table, filled block by block on first use, against iconv asked unit by unit,
// and filled from two threads at once.
#include <gtest/gtest.h>
#include <iconv.h>

#include <memory>
#include <string>
#include <thread>

#include "platform/code_page.h"

namespace {

// The bytes iconv gives one UTF-16 unit, or "" when it gives none or more than one character
// of the page (the rule the table follows).
std::string IconvBytes(iconv_t cd, char16_t unit, const platform::CodePage& page) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = reinterpret_cast<char*>(&unit);
    size_t inLeft = 2;
    char out[8];
    char* op = out;
    size_t outLeft = sizeof out;
    if (iconv(cd, &in, &inLeft, &op, &outLeft) == static_cast<size_t>(-1)) return "";
    iconv(cd, nullptr, nullptr, &op, &outLeft);
    const std::string bytes(out, sizeof out - outLeft);
    const auto lead = [&page](char c) { return page.IsLeadByte(static_cast<uint8_t>(c)); };
    if (bytes.size() == 1 && !lead(bytes[0])) return bytes;
    if (bytes.size() == 2 && lead(bytes[0])) return bytes;
    return "";
}

// Every unit encoded alone; "" for units the page lacks.
std::string EncodeAlone(const platform::CodePage& page, char16_t unit) {
    char out[4];
    bool defaulted = false;
    const int n = page.FromUtf16(&unit, 1, out, sizeof out, &defaulted);
    return defaulted ? std::string() : std::string(out, static_cast<size_t>(n));
}

TEST(CodePageEncoding, EveryUnitAsIconvEncodesIt) {
    const struct {
        int number;
        const char* iconvName;
    } pages[] = {{936, "CP936"}, {932, "CP932"}, {949, "CP949"}, {950, "BIG5"}, {1252, "CP1252"}};
    for (const auto& p : pages) {
        const std::unique_ptr<platform::CodePage> page = platform::CodePage::Create(p.number);
        ASSERT_NE(page, nullptr) << p.number;
        iconv_t cd = iconv_open(p.iconvName, "UTF-16LE");
        ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << p.iconvName;
        int mismatches = 0;
        for (uint32_t u = 1; u < 0x10000 && mismatches < 5; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF) continue;
            std::string expected = IconvBytes(cd, static_cast<char16_t>(u), *page);
            // A double-byte result counts only when the page decodes those bytes.
            if (expected.size() == 2 && page->ToUtf16(expected).front() == u'\uFFFD')
                expected.clear();
            const std::string actual = EncodeAlone(*page, static_cast<char16_t>(u));
            if (actual != expected) {
                ++mismatches;
                ADD_FAILURE() << "page " << p.number << " unit " << std::hex << u;
            }
        }
        iconv_close(cd);
    }
}

TEST(CodePageEncoding, TwoThreadsFillingTheTableAgree) {
    const std::unique_ptr<platform::CodePage> page = platform::CodePage::Create(936);
    ASSERT_NE(page, nullptr);
    std::u16string all;
    for (uint32_t u = 1; u < 0x10000; ++u) all += static_cast<char16_t>(u);
    std::string first;
    std::string second;
    std::thread other([&] { second = page->FromUtf16(all); });
    first = page->FromUtf16(all);
    other.join();
    EXPECT_EQ(first, second);
    EXPECT_EQ(page->FromUtf16(all), first);
}

}  // namespace
