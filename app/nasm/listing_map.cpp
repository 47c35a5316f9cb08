// Reading the assembler's listing: each row is "LINE OFFSET HEX<level> source"; rows of an
// include or a macro expansion carry a nesting mark and count for the document line above.
#include "app/nasm/listing_map.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace nasm {
namespace {

// Column layout of a listing row: line number (6), blank, offset (8), blank, data (up to 18
// hex digits and a '-' when the row continues, padded to 20), then "<N>" for nested rows or
// blanks, then the source.
constexpr size_t kOffsetColumn = 7;
constexpr size_t kDataColumn = 16;
constexpr size_t kDataWidth = 20;
constexpr size_t kLevelColumn = kDataColumn + kDataWidth;

struct ListingRow {
    int line = 0;
    bool nested = false;
    bool hasOffset = false;
    uint32_t offset = 0;
    std::string_view data;  // the data field without trailing blanks
};

bool ParseHex(std::string_view text, uint32_t& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() && end == text.data() + text.size();
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

bool ParseRow(std::string_view text, ListingRow& row) {
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    const size_t digits = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos == digits) return false;
    std::from_chars(text.data() + digits, text.data() + pos, row.line);
    if (text.size() > kDataColumn) {
        row.hasOffset = ParseHex(text.substr(kOffsetColumn, 8), row.offset);
        row.data = TrimRight(text.substr(kDataColumn, kDataWidth));
    }
    row.nested = text.size() > kLevelColumn && text[kLevelColumn] == '<';
    return true;
}

// "<rep 5h>", "<bin 4Ch>", "<res 64h>": the tag's name and its hex count.
bool ParseTag(std::string_view tag, std::string_view name, uint32_t& count) {
    if (tag.size() < name.size() + 4 || tag.substr(1, name.size()) != name) return false;
    std::string_view number = tag.substr(name.size() + 2);
    if (number.size() < 3 || number.substr(number.size() - 2) != "h>") return false;
    return ParseHex(number.substr(0, number.size() - 2), count);
}

// Hex pairs as bytes. A pair in parentheses is a branch's target as written, not the bytes the
// binary holds, so those come from the binary (at the row's offset plus their position).
void AppendHexPairs(std::string_view hex, uint32_t rowOffset, const std::vector<uint8_t>* binary,
                    std::vector<uint8_t>& bytes) {
    bool inTarget = false;
    uint32_t position = 0;
    for (size_t i = 0; i < hex.size();) {
        if (hex[i] == '(' || hex[i] == ')' || hex[i] == '[' || hex[i] == ']') {
            inTarget = hex[i] == '(' || hex[i] == '[';
            ++i;
            continue;
        }
        if (i + 1 >= hex.size()) break;
        uint32_t value = 0;
        // "??" is reserved space, which a flat binary fills with zeros.
        if (!ParseHex(hex.substr(i, 2), value)) value = 0;
        const size_t at = size_t(rowOffset) + position;
        if (inTarget && binary && at < binary->size()) value = (*binary)[at];
        bytes.push_back(static_cast<uint8_t>(value));
        i += 2;
        ++position;
    }
}

// The bytes a data field stands for; `continues` when it ends in '-' (more on the next row).
void AppendDataBytes(std::string_view data, uint32_t offset, const std::vector<uint8_t>* binary,
                     std::vector<uint8_t>& bytes, bool& continues) {
    continues = !data.empty() && data.back() == '-';
    if (continues) data.remove_suffix(1);
    uint32_t count = 0;
    if (ParseTag(data, "bin", count) || ParseTag(data, "res", count)) {
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = size_t(offset) + i;
            bytes.push_back(binary && at < binary->size() ? (*binary)[at] : 0);
        }
        return;
    }
    const size_t tag = data.find('<');
    if (tag == std::string_view::npos) {
        AppendHexPairs(data, offset, binary, bytes);
        return;
    }
    std::vector<uint8_t> once;
    AppendHexPairs(data.substr(0, tag), offset, binary, once);
    if (!ParseTag(data.substr(tag), "rep", count)) count = 1;
    for (uint32_t i = 0; i < count; ++i) bytes.insert(bytes.end(), once.begin(), once.end());
}

}  // namespace

ListingMap ListingMap::FromListing(std::string_view listing, const std::vector<uint8_t>* binary) {
    ListingMap map;
    int documentLine = 0;
    bool continues = false;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string_view::npos) end = listing.size();
        const std::string_view text = listing.substr(start, end - start);
        start = end + 1;
        ListingRow row;
        if (!ParseRow(text, row)) continue;
        if (!row.nested && !continues) documentLine = row.line;
        if (!row.hasOffset || row.data.empty() || documentLine == 0) {
            continues = false;
            continue;
        }
        if (map.m_lines.empty() || map.m_lines.back().line != documentLine) {
            map.m_lines.push_back(LineBytes{documentLine, row.offset, {}});
        }
        LineBytes& entry = map.m_lines.back();
        AppendDataBytes(row.data, row.offset, binary, entry.bytes, continues);
    }
    // A line may appear twice when an included block returns to it; keep one entry per line.
    std::stable_sort(map.m_lines.begin(), map.m_lines.end(),
                     [](const LineBytes& a, const LineBytes& b) { return a.line < b.line; });
    std::vector<LineBytes> merged;
    for (LineBytes& entry : map.m_lines) {
        if (entry.bytes.empty()) continue;
        if (!merged.empty() && merged.back().line == entry.line) {
            merged.back().bytes.insert(merged.back().bytes.end(), entry.bytes.begin(),
                                       entry.bytes.end());
        } else {
            merged.push_back(std::move(entry));
        }
    }
    map.m_lines = std::move(merged);
    for (const LineBytes& entry : map.m_lines) {
        const auto size = static_cast<uint32_t>(entry.bytes.size());
        map.m_size = std::max<uint32_t>(map.m_size, entry.offset + size);
        map.m_byOffset.push_back(Span{entry.offset, size, entry.line});
    }
    std::stable_sort(map.m_byOffset.begin(), map.m_byOffset.end(),
                     [](const Span& a, const Span& b) { return a.offset < b.offset; });
    return map;
}

const LineBytes* ListingMap::ForLine(int line) const {
    const auto it = std::lower_bound(m_lines.begin(), m_lines.end(), line,
                                     [](const LineBytes& entry, int l) { return entry.line < l; });
    return it != m_lines.end() && it->line == line ? &*it : nullptr;
}

int ListingMap::LineOfOffset(uint32_t offset) const {
    auto it = std::upper_bound(m_byOffset.begin(), m_byOffset.end(), offset,
                               [](uint32_t o, const Span& span) { return o < span.offset; });
    // Spans may overlap only through sections; the nearest one starting at or before wins.
    while (it != m_byOffset.begin()) {
        --it;
        if (offset - it->offset < it->size) return it->line;
        if (it->offset + it->size <= offset) break;
    }
    return 0;
}

int64_t ListingMap::OffsetOfLine(int line) const {
    const LineBytes* entry = ForLine(line);
    return entry ? int64_t(entry->offset) : -1;
}

}  // namespace nasm
