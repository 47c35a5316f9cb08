// The names of the temporary files a save writes first, shared by every system's cleanup.
#include "platform/temp_file_leftovers.h"

#include <cstring>

namespace platform {
namespace {

constexpr char kTempSuffix[] = ".tmp";
constexpr size_t kRandomDigits = 8;

bool IsLowerHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

bool IsTempFileNameFor(const std::string& fileName, const std::string& targetName) {
    const size_t suffixLength = std::strlen(kTempSuffix);
    // With targetName "a.txt" (5 bytes) the expected length is 5 + 1 + 8 + 4 = 18, as in
    // "a.txt.12ab34cd.tmp". Any other length is refused before a character is compared.
    const size_t expected = targetName.size() + 1 + kRandomDigits + suffixLength;
    // An empty target would otherwise let any ".12ab34cd.tmp" style name match, so it matches
    // nothing.
    if (targetName.empty() || fileName.size() != expected) return false;
    if (fileName.compare(0, targetName.size(), targetName) != 0) return false;
    if (fileName[targetName.size()] != '.') return false;
    const size_t digits = targetName.size() + 1;
    for (size_t i = digits; i < digits + kRandomDigits; ++i) {
        // Upper-case hex digits fail here.
        if (!IsLowerHexDigit(fileName[i])) return false;
    }
    return fileName.compare(digits + kRandomDigits, suffixLength, kTempSuffix) == 0;
}

}  // namespace platform
