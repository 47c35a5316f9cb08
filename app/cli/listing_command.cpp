// The listing command: the document read as the editor reads it, assembled quietly, printed
// line by line beside its bytes.
#include "app/cli/listing_command.h"

#include <cstdio>
#include <ostream>

#include "app/nasm/code_page_text.h"
#include "app/nasm/document_file.h"
#include "app/nasm/quiet_assembly.h"

namespace cli {
namespace {

enum ExitCode { kDone = 0, kAssemblerErrors = 1, kUnusable = 2 };

// Splits on "\r\n", "\r" or "\n", each counting as one break, so "a\r\nb\n\nc" gives "a", "b", "",
// "c". A final break adds no empty line, and empty text gives no lines.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// A null entry (a line that produced nothing) gives an empty column. Bytes are upper-case hex
// separated by spaces. Past kListedBytes the rest give way to the total count; for example, 14
// bytes show 12 pairs then " ... (14 bytes)".
std::string BytesColumn(const nasm::LineBytes* bytes) {
    if (!bytes) return {};
    std::string column;
    char hex[4];
    const size_t shown = std::min(bytes->bytes.size(), kListedBytes);
    for (size_t i = 0; i < shown; ++i) {
        // Four chars hold two hex digits and the terminator.
        std::snprintf(hex, sizeof hex, "%02X", bytes->bytes[i]);
        if (!column.empty()) column += ' ';
        column += hex;
    }
    if (shown < bytes->bytes.size()) {
        column += " ... (" + std::to_string(bytes->bytes.size()) + " bytes)";
    }
    return column;
}

}  // namespace

std::string FormatListing(std::string_view source, const nasm::ListingMap& map) {
    std::string listing;
    const std::vector<std::string_view> lines = SplitLines(source);
    char head[32];
    for (size_t i = 0; i < lines.size(); ++i) {
        const int line = static_cast<int>(i + 1);
        const nasm::LineBytes* bytes = map.ForLine(line);
        if (bytes) {
            // Both heads are 17 characters wide (5 for the line, 2, 8 for the offset, 2), so the
            // byte column starts at the same place on every row.
            std::snprintf(head, sizeof head, "%5d  %08X  ", line, bytes->offset);
        } else {
            std::snprintf(head, sizeof head, "%5d            ", line);
        }
        std::string column = BytesColumn(bytes);
        // 36 columns hold 12 listed bytes (24 digits and 11 spaces) with one to spare. A longer
        // column with the count suffix is not cut, so that row's source shifts right.
        if (column.size() < 36) column.resize(36, ' ');
        listing += head + column + "  ";
        listing += lines[i];
        listing += '\n';
    }
    return listing;
}

int RunListingCommandLine(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err, bool utf8Output) {
    std::string input;
    for (const std::string& arg : args) {
        if (arg == "--listing") continue;
        // "--listing" may appear anywhere. A second file name, or any option of two or more
        // characters starting with '-', is refused, while a lone "-" is taken as a file name.
        if (!input.empty() || (arg.size() > 1 && arg[0] == '-')) {
            err << "usage: pellicor --listing FILE.asm\n";
            return kUnusable;
        }
        input = arg;
    }
    if (input.empty()) {
        err << "usage: pellicor --listing FILE.asm\n";
        return kUnusable;
    }
    const nasm::DocumentFile file = nasm::ReadDocumentFile(input);
    if (!file.loaded) {
        err << "pellicor: " << file.error << '\n';
        return kUnusable;
    }
    nasm::QuietAssembler assembler;
    const nasm::QuietAssembly result =
        assembler.Run(nasm::QuietAssemblyInputs::ForThisProgram(file.text, file.directory, "cli"));
    if (!result.ran) {
        err << "pellicor: " << result.failure << '\n';
        return kUnusable;
    }
    // When the assembler produced no parsed messages, its raw output goes to `err` instead, so the
    // failure still shows text.
    if (!result.ok) {
        if (result.messages.empty()) err << result.output;
        for (const nasm::AssemblyMessage& message : result.messages) {
            err << input << ':' << message.line << ": " << (message.error ? "error" : "warning")
                << ": " << message.text << '\n';
        }
        return kAssemblerErrors;
    }
    const std::string listing = FormatListing(file.text, result.listing);
    // The source keeps the document's code-page bytes, so the whole listing is converted only for
    // a UTF-8 terminal. The closing byte count is ASCII and is written as is.
    out << (utf8Output ? nasm::CodePageToUtf8(listing) : listing);
    out << result.listing.Size() << " bytes\n";
    return kDone;
}

}  // namespace cli
