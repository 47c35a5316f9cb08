// The bytes margin's texts: offset and bytes in hex, a long line cut to its first bytes and
// its count, lines without bytes left out, texts in the editor's code page.
#include "app/logic/bytes_texts.h"

#include <gtest/gtest.h>

#include "app/logic/editor_text.h"
#include "app/nasm/quiet_assembly.h"

namespace logictest {
namespace {

struct BytesCase {
    uint32_t offset;
    std::vector<uint8_t> bytes;
    const char* text;  // UTF-8
};

TEST(BytesTexts, OffsetAndBytesInHexAndLongLinesShortened) {
    const BytesCase cases[] = {
        {0x12, {0x8B, 0xEC, 0x55}, "0012  8B EC 55"},
        {0, {0x0F}, "0000  0F"},
        {0xABC, {0xC7, 0x45, 0xF8, 0x4E, 0x61, 0xBC, 0}, "0ABC  C7 45 F8 4E 61 BC 00"},  // seven
        {0x40, {1, 2, 3, 4, 5, 6, 7, 8}, "0040  01 02 03 …(8字节)"},
        {0x40, std::vector<uint8_t>(100, 0xCC), "0040  CC CC CC …(100字节)"},
        {0x12345, {0xC3}, "12345  C3"},  // a large routine's offsets grow
    };
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::BytesText(nasm::LineBytes{1, c.offset, c.bytes}), c.text);
    }
}

// The margin shows 28 characters, a Chinese one counting two (as its code-page bytes do):
// every text of a routine up to 64 KiB fits, whatever its line holds.
TEST(BytesTexts, EveryTextFitsTheMargin) {
    for (const uint32_t offset : {0u, 0xFFF0u}) {
        for (const size_t count : {1u, 7u, 8u, 100u, 65535u}) {
            SCOPED_TRACE(std::to_string(offset) + " " + std::to_string(count));
            const std::string text =
                app::BytesText(nasm::LineBytes{1, offset, std::vector<uint8_t>(count, 0xE8)});
            EXPECT_LE(app::EditorTextFromUtf8(text).size(), 28u) << text;
        }
    }
}

// From the assembler's own listing: lines without bytes (blank, comments) show nothing.
TEST(BytesTexts, EveryLineWithBytesInTheCodePage) {
    nasm::QuietAssembler assembler;
    const nasm::QuietAssembly run = assembler.Run(nasm::QuietAssemblyInputs::ForThisProgram(
        "push ebp\r\n\r\n; x\r\ndb 0xB8,1,0,0,0,0x90,0x90,0x90\r\n  ; end\r\n", "", "check"));
    ASSERT_TRUE(run.ok) << run.output << run.failure;
    const std::vector<std::pair<int, std::string>> texts = app::BytesTexts(run.listing);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], (std::pair<int, std::string>{1, "0000  55"}));
    EXPECT_EQ(texts[1].first, 4);
    const std::string last = app::Utf8FromEditorText(texts[1].second);
    EXPECT_EQ(last, "0001  B8 01 00 …(8字节)");
    EXPECT_EQ(texts[1].second, app::EditorTextFromUtf8(last));  // code-page bytes
    EXPECT_NE(texts[1].second, last);
}

}  // namespace
}  // namespace logictest
