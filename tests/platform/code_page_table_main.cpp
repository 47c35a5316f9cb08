// Writes a code page's double-byte table as this system's converter gives it, one line per lead
// byte: "LL" then, for trails 00 to FF, the UTF-16 unit in hex or "----" for no character.
// Usage: code_page_table PAGE > table.txt
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/code_page.h"

int main(int argc, char** argv) {
    const int number = argc > 1 ? std::atoi(argv[1]) : 936;
    const auto page = platform::CodePage::Create(number);
    if (!page) {
        std::fprintf(stderr, "code page %d is not available\n", number);
        return 1;
    }
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        if (!page->IsLeadByte(static_cast<uint8_t>(lead))) continue;
        std::printf("%02X", lead);
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string units = page->ToUtf16(pair);
            if (units.size() == 1) {
                std::printf(" %04X", static_cast<unsigned>(units[0]));
            } else {
                std::printf(" ----");
            }
        }
        std::printf("\n");
    }
    return 0;
}
