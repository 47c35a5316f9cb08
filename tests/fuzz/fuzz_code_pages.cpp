// Fuzz target: arbitrary bytes through the code-page and UTF-8 conversions. Counting and
// converting must agree, exact-size buffers must never be overrun (the sanitizer sees every
// buffer at its exact size), short buffers must cut cleanly, case mapping must leave
// double-byte characters alone, and text converted without a default character must come back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/utf8.h"
#include "platform/code_page.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

using platform::CodePage;

const CodePage& PageFor(uint8_t selector) {
    // These five pages are created on first use and cached for the process, so later inputs reuse
    // them; selector 7 picks index 2, page 949.
    static const int numbers[] = {936, 932, 949, 950, 1252};
    static std::unique_ptr<CodePage> pages[std::size(numbers)];
    const size_t i = selector % std::size(numbers);
    if (!pages[i]) pages[i] = CodePage::Create(numbers[i]);
    // A page that Create cannot make stops the run rather than skipping it.
    fuzz::Check(pages[i] != nullptr, "code page " + std::to_string(numbers[i]) + " unavailable");
    return *pages[i];
}

// A buffer of exactly `capacity` elements, except that an empty one still gets a pointer: a
// null output means "count only" to the converters.
template <typename T>
std::vector<T> ShortBuffer(int64_t capacity) {
    // A capacity of 0 still yields a one-element vector; callers pass the capacity separately, so
    // the converter sees a non-null pointer with capacity 0.
    return std::vector<T>(static_cast<size_t>(capacity > 0 ? capacity : 1));
}

std::string Name(const CodePage& page) {
    return "page " + std::to_string(page.Number()) + ": ";
}

void BytesToUnits(const CodePage& page, const std::string& bytes, size_t shortBy) {
    const int length = static_cast<int>(bytes.size());
    // A null output with capacity 0 only counts the units.
    const int count = page.ToUtf16(bytes.data(), length, nullptr, 0);
    // Each byte yields at most one unit.
    fuzz::Check(count >= 0 && count <= length, Name(page) + "unit count out of range");
    fuzz::Check(length == 0 || count > 0, Name(page) + "non-empty bytes gave no units");
    // The buffer is exactly count long, so writing one unit too many is caught by the sanitizer.
    std::vector<char16_t> exact(static_cast<size_t>(count));
    const int written = page.ToUtf16(bytes.data(), length, exact.data(), count);
    fuzz::Check(written == count, Name(page) + "decoding wrote " + std::to_string(written) +
                                      " units, counted " + std::to_string(count));
    // A short buffer is filled with a prefix of the same units.
    const int capacity = count - static_cast<int>(shortBy % (static_cast<size_t>(count) + 1));
    auto small = ShortBuffer<char16_t>(capacity);
    const int cut = page.ToUtf16(bytes.data(), length, small.data(), capacity);
    fuzz::Check(cut >= 0 && cut <= capacity, Name(page) + "short decode overran its count");
    // The short result must equal the first `cut` units of the full decode.
    fuzz::Check(std::equal(small.begin(), small.begin() + cut, exact.begin()),
                Name(page) + "short decode differs from the full one");

    // Units that go back without a default character must decode to the same units again.
    bool usedDefault = false;
    // The counting pass records whether any unit needed the default character.
    const int n = page.FromUtf16(exact.data(), count, nullptr, 0, &usedDefault);
    std::string back(static_cast<size_t>(n), '\0');
    // The writing pass passes no flag; only the counting pass's flag decides the round trip.
    fuzz::Check(page.FromUtf16(exact.data(), count, back.data(), n) == n,
                Name(page) + "encoding wrote a different count");
    // Only units that encoded without substitution must decode back unchanged; ToUtf16 on a string
    // returns the units directly.
    if (!usedDefault) {
        const std::u16string again = page.ToUtf16(back);
        fuzz::Check(again == std::u16string(exact.begin(), exact.end()),
                    Name(page) + "characters changed on a round trip");
    }
}

void UnitsToBytes(const CodePage& page, const std::u16string& units, size_t shortBy) {
    const int length = static_cast<int>(units.size());
    bool usedDefault = false;
    const int count = page.FromUtf16(units.data(), length, nullptr, 0, &usedDefault);
    // Each unit yields at most two bytes, and non-empty units must yield some.
    fuzz::Check(count <= 2 * length && (length == 0 || count > 0), Name(page) + "byte count out of range");
    std::vector<char> exact(static_cast<size_t>(count));
    bool usedDefaultAgain = false;
    const int written = page.FromUtf16(units.data(), length, exact.data(), count, &usedDefaultAgain);
    fuzz::Check(written == count, Name(page) + "encoding wrote " + std::to_string(written) +
                                      " bytes, counted " + std::to_string(count));
    // The counting and writing passes must agree on whether a default character was used.
    fuzz::Check(usedDefault == usedDefaultAgain, Name(page) + "default-character flags differ");
    // The same trimming as in BytesToUnits, giving capacity 0..count.
    const int capacity = count - static_cast<int>(shortBy % (static_cast<size_t>(count) + 1));
    auto small = ShortBuffer<char>(capacity);
    const int cut = page.FromUtf16(units.data(), length, small.data(), capacity);
    fuzz::Check(cut >= 0 && cut <= capacity, Name(page) + "short encode overran its count");
    fuzz::Check(std::equal(small.begin(), small.begin() + cut, exact.begin()),
                Name(page) + "short encode differs from the full one");
    // No character is split: the cut ends on a character boundary of the full output.
    int at = 0;
    while (at < cut) at += page.IsLeadByte(static_cast<uint8_t>(exact[static_cast<size_t>(at)])) ? 2 : 1;
    // Stepping two bytes over each lead byte must land exactly on the cut; if the cut is 3 after a
    // lead, trail and lead, the walk reaches 4 and fails.
    fuzz::Check(at == cut, Name(page) + "short encode split a double-byte character");
}

void CaseMapping(const CodePage& page, const std::string& bytes) {
    // The lower and upper passes each map a fresh copy of the input.
    for (int upper = 0; upper < 2; ++upper) {
        std::vector<char> mapped(bytes.begin(), bytes.end());
        if (upper) page.UpperBytes(mapped.data(), static_cast<int>(mapped.size()));
        else page.LowerBytes(mapped.data(), static_cast<int>(mapped.size()));
        for (size_t i = 0; i < bytes.size(); ++i) {
            // A lead byte at the input's end has no partner and is not checked; single-byte
            // characters may change freely.
            if (page.IsLeadByte(static_cast<uint8_t>(bytes[i])) && i + 1 < bytes.size()) {
                fuzz::Check(mapped[i] == bytes[i] && mapped[i + 1] == bytes[i + 1],
                            Name(page) + "case mapping changed a double-byte character");
                // The trail byte is skipped so it is not taken as a lead byte itself.
                ++i;
            }
        }
    }
}

void Utf8Conversions(const std::string& bytes, const std::u16string& units, size_t shortBy) {
    const auto length = static_cast<int64_t>(bytes.size());
    (void)IsValidUtf8(bytes.data(), length);
    const int64_t count = Utf8ToUtf16(bytes.data(), length, nullptr, 0);
    // Each UTF-8 byte yields at most one unit.
    fuzz::Check(count <= length && (length == 0 || count > 0), "UTF-8 unit count out of range");
    std::vector<char16_t> decoded(static_cast<size_t>(count));
    fuzz::Check(Utf8ToUtf16(bytes.data(), length, decoded.data(), count) == count,
                "UTF-8 decode wrote a different count");
    // Short UTF-8 buffers are checked only for staying within capacity, not for matching a prefix.
    const int64_t capacity = count - static_cast<int64_t>(shortBy % (static_cast<size_t>(count) + 1));
    auto small = ShortBuffer<char16_t>(capacity);
    fuzz::Check(Utf8ToUtf16(bytes.data(), length, small.data(), capacity) <= capacity,
                "short UTF-8 decode overran");

    const auto n = static_cast<int64_t>(units.size());
    const int64_t encodedCount = Utf16ToUtf8(units.data(), n, nullptr, 0);
    // Each unit encodes to one to three bytes, lone surrogates included.
    fuzz::Check(encodedCount >= n && encodedCount <= 3 * n, "UTF-8 byte count out of range");
    std::vector<char> encoded(static_cast<size_t>(encodedCount));
    fuzz::Check(Utf16ToUtf8(units.data(), n, encoded.data(), encodedCount) == encodedCount,
                "UTF-8 encode wrote a different count");
    // Every unit is encoded by itself, so decoding gives the units back exactly.
    std::vector<char16_t> back(static_cast<size_t>(n));
    fuzz::Check(Utf8ToUtf16(encoded.data(), encodedCount, back.data(), n) == n &&
                    std::equal(back.begin(), back.end(), units.begin()),
                "UTF-8 encode then decode changed the units");
    // The same trimming, now over the encoded byte count.
    const int64_t shortCapacity = encodedCount - static_cast<int64_t>(shortBy % (static_cast<size_t>(encodedCount) + 1));
    auto shortOut = ShortBuffer<char>(shortCapacity);
    fuzz::Check(Utf16ToUtf8(units.data(), n, shortOut.data(), shortCapacity) <= shortCapacity,
                "short UTF-8 encode overran");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs under two bytes are ignored; byte 0 picks the page, byte 1 is the trim amount, and
    // the rest is the text.
    if (size < 2) return 0;
    const CodePage& page = PageFor(data[0]);
    const size_t shortBy = data[1];
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    std::u16string units;
    // Units are built little-endian from byte pairs, so 0x41 0x00 gives 0x0041; an odd last byte
    // is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                       static_cast<uint8_t>(bytes[i + 1]) << 8);
    }
    // The same bytes and units go through all four checks in order.
    BytesToUnits(page, bytes, shortBy);
    UnitsToBytes(page, units, shortBy);
    CaseMapping(page, bytes);
    Utf8Conversions(bytes, units, shortBy);
    return 0;
}
