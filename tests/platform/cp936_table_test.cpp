// Code page 936 on this system against the table Linux's iconv gives (committed with the tests):
// every double-byte character must decode to the same unit on Linux and Windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/code_page.h"

extern const char kCp936LinuxTable[];

namespace platform {
namespace {

// The Linux table: (lead << 8 | trail) -> unit, or -1 for no character.
std::vector<int> LinuxPairs() {
    std::vector<int> pairs(65536, -1);
    std::istringstream lines(kCp936LinuxTable);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string field;
        fields >> field;
        const int lead = std::stoi(field, nullptr, 16);
        for (int trail = 0; trail < 256 && fields >> field; ++trail) {
            if (field != "----") pairs[lead << 8 | trail] = std::stoi(field, nullptr, 16);
        }
    }
    return pairs;
}

// Windows' own table gives private-use characters to the user-defined areas of 936 and to the
// 80 unassigned codes among GBK's symbols; glibc maps none of them. Those are the only pairs
// allowed to differ, and only in that direction.
bool IsPrivateUseOnlyOnWindows(int here, int there) {
#ifdef _WIN32
    return there < 0 && here >= 0xE000 && here <= 0xF8FF;
#else
    (void)here;
    (void)there;
    return false;
#endif
}

TEST(Cp936Table, EveryDoubleByteCharacterDecodesAsOnLinux) {
    const std::vector<int> linux = LinuxPairs();
    ScopedAnsiCodePage scoped(936);
    const CodePage& page = AnsiCodePage();
    int compared = 0, privateUse = 0;
    std::string differences;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string units = page.ToUtf16(pair);
            const int here = units.size() == 1 ? static_cast<int>(units[0]) : -1;
            const int there = linux[lead << 8 | trail];
            if (there >= 0) ++compared;
            if (here == there) continue;
            if (IsPrivateUseOnlyOnWindows(here, there)) {
                ++privateUse;
                continue;
            }
            char text[48];
            std::snprintf(text, sizeof text, " %02X%02X: %04X here, %04X on Linux;", lead, trail,
                          static_cast<unsigned>(here & 0xFFFF),
                          static_cast<unsigned>(there & 0xFFFF));
            if (differences.size() < 2000) differences += text;
        }
    }
    std::printf("936: %d double-byte characters compared, %d private-use pairs only here\n",
                compared, privateUse);
    EXPECT_EQ(differences, "");
    // The table holds GBK's characters: a truncated or empty table must not pass.
    EXPECT_GT(compared, 21000);
}

}  // namespace
}  // namespace platform
