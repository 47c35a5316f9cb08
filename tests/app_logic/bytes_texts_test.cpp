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
        {0xABC, {1, 2, 3, 4, 5, 6}, "0ABC  01 02 03 04 05 06"},  // six still in full
        {0x40, {0, 0, 0, 0, 0, 0, 0}, "0040  00 00 00 00 … (共 7 字节)"},
        {0x40, std::vector<uint8_t>(100, 0xCC), "0040  CC CC CC CC … (共 100 字节)"},
        {0x12345, {0xC3}, "12345  C3"},  // a large routine's offsets grow
    };
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::BytesText(nasm::LineBytes{1, c.offset, c.bytes}), c.text);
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
    EXPECT_EQ(last, "0001  B8 01 00 00 … (共 8 字节)");
    EXPECT_EQ(texts[1].second, app::EditorTextFromUtf8(last));  // code-page bytes
    EXPECT_NE(texts[1].second, last);
}

}  // namespace
}  // namespace logictest
