// pellicor --listing FILE: each source line with the offset and the bytes it assembled to.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/nasm/listing_map.h"

namespace cli {

// One row per document line: "LINE  OFFSET    BYTES                          SOURCE"; lines that
// produced nothing leave the offset and bytes blank; more than `kListedBytes` bytes show the
// first ones and the count. `source` is printed as given.
constexpr size_t kListedBytes = 12;
std::string FormatListing(std::string_view source, const nasm::ListingMap& map);

// `args` are the arguments after the program's name. Exit codes: 0 listed; 1 the assembler
// reported errors (on `err`, naming FILE); 2 a bad request, an unreadable file, no assembler.
// With `utf8Output` the source lines are converted from the code page to UTF-8.
int RunListingCommandLine(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err, bool utf8Output);

}  // namespace cli
