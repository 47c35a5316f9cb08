// The bytes margin's texts.
#include "app/logic/bytes_texts.h"

#include <cstdio>

#include "app/logic/editor_text.h"

namespace app {
namespace {

// Upper-case hex, zero-padded to at least `digits`; a wider value keeps all its digits, e.g.
// 0x12345 with 4 digits gives "12345". Sixteen characters hold any 32-bit value.
std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    return text;
}

}  // namespace

std::string BytesText(const nasm::LineBytes& line) {
    // Four digits cover every routine an inline statement can sensibly hold; more grow.
    std::string text = Hex(line.offset, 4) + " ";
    // A line with exactly seven bytes shows all of them; one with eight shows three and then
    // "…(8字节)".
    const bool many = line.bytes.size() > kBytesShownInFull;
    const size_t shown = many ? kBytesShownOfMany : line.bytes.size();
    for (size_t i = 0; i < shown; ++i) text += " " + Hex(line.bytes[i], 2);
    if (many) text += " …(" + std::to_string(line.bytes.size()) + "字节)";
    return text;
}

std::vector<std::pair<int, std::string>> BytesTexts(const nasm::ListingMap& listing) {
    std::vector<std::pair<int, std::string>> texts;
    texts.reserve(listing.Lines().size());
    for (const nasm::LineBytes& line : listing.Lines()) {
        // Lines that produced no bytes get no entry; each text is converted from UTF-8 to the
        // editor's code page.
        if (!line.bytes.empty()) texts.emplace_back(line.line, EditorTextFromUtf8(BytesText(line)));
    }
    return texts;
}

}  // namespace app
