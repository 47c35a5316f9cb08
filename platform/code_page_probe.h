// The system's own converter for one code page, asked one character at a time to build tables.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// Answers for single characters only; CodePage turns the answers into its tables once, so
// conversions behave the same whichever system converter was asked.
class CodePageProbe {
public:
    // Null when the system does not know the page.
    [[nodiscard]] static std::unique_ptr<CodePageProbe> Open(int number);
    virtual ~CodePageProbe() = default;

    enum class Outcome { Character, Invalid, Incomplete };
    struct Decoded {
        Outcome outcome = Outcome::Invalid;
        char16_t unit = 0;  // for Character
    };
    // Decodes one or two bytes as one character. Incomplete: the bytes begin a longer
    // character (a lead byte alone, or the first two bytes of a longer sequence). A sequence
    // that decodes to more than one unit is Invalid.
    virtual Decoded Decode(const uint8_t* bytes, int length) = 0;

    // Encodes one unit as at most two bytes; the number of bytes, or 0 when the page has no
    // exact byte sequence for it.
    virtual int Encode(char16_t unit, uint8_t (&bytes)[2]) = 0;

    // The other case of a character, by Unicode's simple case mapping (the unit itself when
    // it has none).
    virtual char16_t Lower(char16_t unit) = 0;
    virtual char16_t Upper(char16_t unit) = 0;
};

// The page a process uses when PELLICOR_CODEPAGE names none: 936 on Linux, the system's ANSI
// code page on Windows.
int SystemDefaultCodePage();

}  // namespace platform
