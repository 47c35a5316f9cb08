// The command-line forms of trial-run arguments: what each gives, and what each refuses.
#include <gtest/gtest.h>

#include "app/emulator/trial_run.h"
#include "platform/code_page.h"

namespace {

using emulator::Argument;
using emulator::ParseArgument;

// One accepted form and what ParseArgument must give for it: the kind, the 32-bit value (0 in the
// table unless the kind is Integer) and the bytes (empty for Integer).
struct Accepted {
    const char* form;
    Argument::Kind kind;
    uint32_t value;
    std::vector<uint8_t> bytes;
};

// Negative numbers, in decimal or hex, wrap to their 32-bit two's-complement pattern: "-0x10"
// gives 0x100000000 - 0x10 = 0xFFFFFFF0. Both hex prefix cases are accepted. Each text form gains
// a trailing 0 byte. "buf:N" gives N zero bytes. "bytes:" takes hex pairs in either case.
TEST(ArgumentForms, AcceptedFormsGiveTheirValueOrBytes) {
    // The "text:中a" row expects code-page 936 bytes, so the whole table must be parsed while this
    // object holds that code page.
    platform::ScopedAnsiCodePage page(936);
    const Accepted cases[] = {
        {"42", Argument::Kind::Integer, 42, {}},
        {"0", Argument::Kind::Integer, 0, {}},
        {"-1", Argument::Kind::Integer, 0xFFFFFFFF, {}},
        {"-2147483648", Argument::Kind::Integer, 0x80000000, {}},
        {"4294967295", Argument::Kind::Integer, 0xFFFFFFFF, {}},
        {"0x1F", Argument::Kind::Integer, 0x1F, {}},
        {"0XfFfFfFfF", Argument::Kind::Integer, 0xFFFFFFFF, {}},
        {"-0x10", Argument::Kind::Integer, 0xFFFFFFF0, {}},
        {"text:", Argument::Kind::Text, 0, {0}},
        {"text:ab c", Argument::Kind::Text, 0, {'a', 'b', ' ', 'c', 0}},
        // UTF-8 after the colon becomes code-page 936 bytes: 中 is D6 D0.
        {"text:中a", Argument::Kind::Text, 0, {0xD6, 0xD0, 'a', 0}},
        {"text:x:y", Argument::Kind::Text, 0, {'x', ':', 'y', 0}},
        {"buf:0", Argument::Kind::Buffer, 0, {}},
        {"buf:3", Argument::Kind::Buffer, 0, {0, 0, 0}},
        {"bytes:", Argument::Kind::Buffer, 0, {}},
        {"bytes:01ff20", Argument::Kind::Buffer, 0, {0x01, 0xFF, 0x20}},
        {"bytes:ABcd", Argument::Kind::Buffer, 0, {0xAB, 0xCD}},
    };
    for (const Accepted& c : cases) {
        // Each failure report then names the form that was being parsed.
        SCOPED_TRACE(c.form);
        const emulator::ArgumentParse parse = ParseArgument(c.form);
        // ASSERT_TRUE returns from the whole test, so the first form that is refused hides any
        // failures in the rows after it.
        ASSERT_TRUE(parse.ok) << parse.error;
        EXPECT_EQ(parse.argument.kind, c.kind);
        EXPECT_EQ(parse.argument.value, c.value);
        EXPECT_EQ(parse.argument.bytes, c.bytes);
        // The parsed argument keeps the exact text it came from, for every kind.
        EXPECT_EQ(parse.argument.source, c.form);
    }
}

// The 32-bit refusals sit just past each end of the range: 4294967296 is 2^32, and -2147483649 is
// one below -2^31. The value 16777217 is one more than 16 MiB (16 × 1024 × 1024 = 16777216).
TEST(ArgumentForms, RefusedFormsSayWhatIsWrong) {
    struct Refused {
        const char* form;
        const char* says;  // a fragment the message must hold
    };
    const Refused cases[] = {
        {"", "无法识别"},
        {"abc", "无法识别"},
        {"12abc", "无法识别"},
        {"0x", "无法识别"},
        {"0xG1", "无法识别"},
        {"--1", "无法识别"},
        {"1.5", "无法识别"},
        {"4294967296", "32 位"},
        {"-2147483649", "32 位"},
        {"0x100000000", "32 位"},
        {"99999999999999999999999", "32 位"},
        {"buf:", "buf:"},
        {"buf:-1", "buf:"},
        {"buf:12k", "buf:"},
        {"buf:16777217", "16 MiB"},
        {"buf:99999999999999999999999", "16 MiB"},
        {"bytes:123", "奇数"},
        {"bytes:0g", "“g”"},
        {"bytes:zz", "“z”"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.form);
        const emulator::ArgumentParse parse = ParseArgument(c.form);
        // EXPECT rather than ASSERT, so every row is checked even after one fails.
        EXPECT_FALSE(parse.ok);
        EXPECT_NE(parse.error.find(c.says), std::string::npos) << parse.error;
    }
}

// This pairs with the refusal of buf:16777217 to pin the upper bound: exactly kMaxBufferSize is
// accepted and yields that many bytes.
TEST(ArgumentForms, LargestBufferIsAccepted) {
    const emulator::ArgumentParse parse =
        ParseArgument("buf:" + std::to_string(emulator::kMaxBufferSize));
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_EQ(parse.argument.bytes.size(), emulator::kMaxBufferSize);
}

}  // namespace
