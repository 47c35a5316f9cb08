// The texts of the bytes margin: each line's offset and the bytes it produced, shortened for a
// line that produced many.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/nasm/listing_map.h"

namespace app {

// The margin shows about 28 characters (a Chinese one counts two): seven bytes fit whole, which
// covers nearly every instruction; a longer line shows its first three and the count.
inline constexpr size_t kBytesShownInFull = 7;
inline constexpr size_t kBytesShownOfMany = 3;

// "0012  8B EC 55", or "0040  00 00 00 …(100字节)"; UTF-8.
std::string BytesText(const nasm::LineBytes& line);

// Every line that produced bytes, by 1-based line, in the editor's code page.
std::vector<std::pair<int, std::string>> BytesTexts(const nasm::ListingMap& listing);

}  // namespace app
