// Transfer text to and from other programs' UTF-16 text: line ends and lost characters.
#include "platform/transfer_text.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace {

// One incoming case gives the UTF-16 input from another program, the expected code-page bytes with
// CRLF line ends, and how many characters were replaced by '?'.
struct IncomingCase {
    const char* name;
    std::u16string unicode;
    std::string bytes;
    int replaced;
};

// Lets gtest print a failing case by its name instead of dumping its fields.
void PrintTo(const IncomingCase& c, std::ostream* out) {
    *out << c.name;
}

class IncomingText : public ::testing::TestWithParam<IncomingCase> {};

TEST_P(IncomingText, BecomesCrLfLinesOfGbkWithLostCharactersCounted) {
    // The expected bytes assume code page 936, which stays selected only for this test's scope.
    const platform::ScopedAnsiCodePage gbk(936);
    const IncomingCase& c = GetParam();
    // The function takes a pointer and a unit count, so the "empty" case passes a count of zero.
    // Lone CR and lone LF each become CRLF, and "\n\r" counts as two breaks, not one. A surrogate
    // pair is one lost character and one '?', while each lone surrogate counts separately.
    const platform::ReceivedText received =
        platform::Utf16ToTransfer(c.unicode.data(), c.unicode.size());
    EXPECT_EQ(received.bytes, c.bytes);
    EXPECT_EQ(received.replacedChars, c.replaced);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncomingText,
    ::testing::Values(IncomingCase{"empty", u"", "", 0},
                      IncomingCase{"crlf_kept", u"a\r\nb", "a\r\nb", 0},
                      IncomingCase{"lone_lf_and_cr", u"a\nb\rc", "a\r\nb\r\nc", 0},
                      IncomingCase{"lf_cr_is_two_breaks", u"a\n\rb", "a\r\n\r\nb", 0},
                      IncomingCase{"cr_at_the_end", u"a\r", "a\r\n", 0},
                      IncomingCase{"chinese", u"\u4F60\u597D", "\xC4\xE3\xBA\xC3", 0},
                      // One character in two units, and each lone surrogate: one '?' apiece.
                      IncomingCase{"surrogate_pair", u"\U0001F600\u4F60", "?\xC4\xE3", 1},
                      IncomingCase{"lone_surrogates",
                                   u"a\xD800"
                                   u"b\xDC00",
                                   "a?b?", 2},
                      IncomingCase{"lost_characters_between_lines", u"\u0E01\n\u0E02", "?\r\n?",
                                   2}),
    [](const auto& info) { return std::string(info.param.name); });

// The outgoing direction leaves CRLF as it is and decodes the lead and trail byte pairs back to
// UTF-16 under the same scoped page.
TEST(OutgoingText, KeepsCrLfAndDecodesGbk) {
    const platform::ScopedAnsiCodePage gbk(936);
    EXPECT_EQ(platform::TransferToUtf16("mov \xC4\xE3\r\n\xBA\xC3"), u"mov \u4F60\r\n\u597D");
}

}  // namespace
