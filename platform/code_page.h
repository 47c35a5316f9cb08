// The process's ANSI code page: lead-byte table, conversions to and from UTF-16, case mapping.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// For each byte value, non-zero when it starts a double-byte character. Entry 255 is always 0.
using LeadByteTable = std::array<uint32_t, 256>;

class CodePageProbe;

// A single- or double-byte code page, converted through tables built once from the system's
// converter (iconv on Linux, MultiByteToWideChar and WideCharToMultiByte on Windows).
// Pages whose characters need more than two bytes (UTF-8, GB18030) are not supported:
// the editor's text model knows only lead and trail bytes.
class CodePage {
public:
    // Builds the tables for a Windows code page number (932, 936, 949, 950, 1252, ...) or
    // returns null when the system does not know the page or it is not a single/double-byte
    // page.
    [[nodiscard]] static std::unique_ptr<CodePage> Create(int number);

    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    int Number() const { return m_number; }
    const LeadByteTable& LeadBytes() const { return m_leadBytes; }
    bool IsLeadByte(uint8_t byte) const { return m_leadBytes[byte] != 0; }
    // Whether the byte can follow some lead byte to form a valid double-byte character.
    bool IsTrailByte(uint8_t byte) const { return m_trailBytes[byte] != 0; }

    // Bytes of this page to UTF-16. With dst null, returns the number of units needed.
    // Otherwise writes at most dstCapacity units and returns the number written; a character
    // that no longer fits is not written. An invalid byte, or a lead byte without a valid
    // trail byte, gives U+FFFD for the lead byte alone (the next byte is decoded on its own);
    // a lead byte that ends the input also gives U+FFFD. Never fails: 0 only for empty input.
    int ToUtf16(const char* src, int srcLength, char16_t* dst, int dstCapacity) const;

    // UTF-16 to bytes of this page. With dst null, returns the number of bytes needed.
    // A unit the page cannot represent (lone surrogates included) becomes DefaultChar();
    // *usedDefault (when given) tells whether that happened. A character that no longer
    // fits is not written.
    int FromUtf16(const char16_t* src, int srcLength, char* dst, int dstCapacity,
                  bool* usedDefault = nullptr) const;

    // How many characters of the UTF-16 text this page cannot represent (each would become
    // DefaultChar()); a surrogate pair counts as one character.
    int64_t CountUnmappable(const char16_t* src, int64_t srcLength) const;

    // The byte written for unmappable characters ('?').
    char DefaultChar() const { return '?'; }

    // In-place case mapping of single-byte characters; double-byte characters are skipped
    // whole, so a trail byte that happens to be an ASCII letter is never changed.
    void LowerBytes(char* bytes, int length) const;
    void UpperBytes(char* bytes, int length) const;

    // Convenience wrappers.
    std::u16string ToUtf16(const std::string& bytes) const;
    std::string FromUtf16(const std::u16string& units) const;

private:
    explicit CodePage(int number);
    bool BuildTables();
    // The byte code of a unit. The encoding table is filled a block of 256 units at a time on
    // first use: asking the system about all 65,536 units took most of a short program's
    // start-up.
    uint16_t Encode(char16_t unit) const {
        if (!m_encodeBlockReady[unit >> 8].load(std::memory_order_acquire))
            FillEncodeBlock(unit >> 8);
        return m_fromUnicode[unit];
    }
    void FillEncodeBlock(unsigned block) const;

    int m_number;
    LeadByteTable m_leadBytes{};
    std::array<uint8_t, 256> m_trailBytes{};
    std::array<char16_t, 256> m_single{};         // unit for a single byte, 0xFFFF = none
    std::vector<char16_t> m_double;               // (lead << 8 | trail) -> unit, 0xFFFF = none
    std::unique_ptr<CodePageProbe> m_probe;       // asked for encoding blocks on demand
    mutable std::vector<uint16_t> m_fromUnicode;  // unit -> byte code, see code_page.cpp
    mutable std::array<std::atomic<bool>, 256> m_encodeBlockReady{};
    mutable std::mutex m_encodeMutex;  // one block filled at a time
    std::array<uint8_t, 256> m_lower{};
    std::array<uint8_t, 256> m_upper{};
};

// The process's ANSI code page: the value of PELLICOR_CODEPAGE when it names a usable page,
// else 936 on Linux and the system's ANSI code page (GetACP) on Windows, or 936 when that page
// is not usable. Built on first use and kept for the life of the process.
const CodePage& AnsiCodePage();

// Replaces the process's ANSI code page while the guard lives (tests of other pages).
class ScopedAnsiCodePage {
public:
    explicit ScopedAnsiCodePage(int number);
    ~ScopedAnsiCodePage();
    ScopedAnsiCodePage(const ScopedAnsiCodePage&) = delete;
    ScopedAnsiCodePage& operator=(const ScopedAnsiCodePage&) = delete;

private:
    const CodePage* m_previous;
    std::unique_ptr<CodePage> m_page;
};

}  // namespace platform
