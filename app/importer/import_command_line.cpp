// The import on the command line: arguments, the input file or text, the output.
#include "app/importer/import_command_line.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <system_error>

#include "app/importer/importer.h"
#include "app/nasm/code_page_text.h"
#include "platform/utf8_path.h"

namespace importer {
namespace {

// Exit codes: 0 when the source assembles back to exactly the input bytes, 1 when it does not, and
// 2 for bad arguments, unreadable input, an unwritable output, a read fault or a failed tool run.
constexpr int kExact = 0;
constexpr int kNotExact = 1;
constexpr int kUnusable = 2;

struct Request {
    bool ok = false;
    std::string input;   // the statement or the file name
    std::string output;  // -o; empty: standard output
    bool byteComments = false;
};

// Any argument other than --bytes and -o is the input, and "--import" is skipped wherever it
// stands. A second -o, an -o with no value or an empty value, or a second input returns a default
// Request, whose ok is false. For example, {"--import","a.txt","x"} fails at "x".
Request ReadArguments(const std::vector<std::string>& args) {
    Request request;
    bool haveInput = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--import") continue;
        if (arg == "--bytes") {
            request.byteComments = true;
        } else if (arg == "-o") {
            if (i + 1 >= args.size() || !request.output.empty()) return {};
            request.output = args[++i];
            if (request.output.empty()) return {};
        } else if (!haveInput) {
            request.input = arg;
            haveInput = true;
        } else {
            return {};
        }
    }
    // An empty input argument counts as no input.
    request.ok = haveInput && !request.input.empty();
    return request;
}

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the count of continuation bytes: 0xxxxxxx gives 0, 110xxxxx gives 1,
        // 1110xxxx gives 2 and 11110xxx gives 3. Any other lead, including a stray continuation
        // byte, gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // For a multi-byte lead, i + extra must still be inside the text. The added 1 lets every
        // ASCII byte pass. For example, a lone 0xE4 as the last byte fails.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

bool IsExistingFile(const std::string& name) {
    std::error_code error;
    // The error_code overload reports failures through `error` instead of throwing. Those failures
    // count as not a file, so the argument is then read as statement text.
    return std::filesystem::is_regular_file(platform::PathFromUtf8(name), error);
}

bool ReadWholeFile(const std::string& name, std::string& text) {
    std::ifstream in(platform::PathFromUtf8(name), std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteWholeFile(const std::string& name, const std::string& text) {
    std::ofstream file(platform::PathFromUtf8(name), std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    // Closing flushes the buffer first, so a failed flush also shows in the stream state checked
    // here.
    return static_cast<bool>(file);
}

}  // namespace

std::string ImportUsage(const std::string& name) {
    return "       " + name +
           " --import STATEMENT_OR_FILE [--bytes] [-o OUT.asm]\n"
           "  --import    turn 置入代码 statements or hex bytes back into NASM source "
           "(exit 0 exact, 1 not exact, 2 malformed)\n";
}

int RunImportCommandLine(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err) {
    return RunImportCommandLine(args, out, err, ImportPlace::ForThisProgram());
}

int RunImportCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                         const ImportPlace& place) {
    const Request request = ReadArguments(args);
    if (!request.ok) {
        err << "usage:\n" << ImportUsage("pellicor");
        return kUnusable;
    }
    // Without a file of that name, the argument itself is the text to import.
    std::string text = request.input;
    if (IsExistingFile(request.input)) {
        if (!ReadWholeFile(request.input, text)) {
            err << "pellicor: 无法读取 " << request.input << '\n';
            return kUnusable;
        }
        // A file that is not valid UTF-8 is taken as code-page text and converted before reading.
        if (!IsValidUtf8(text)) text = nasm::CodePageToUtf8(text);
    }
    const ImportReport report = ImportText(text, ImportOptions{request.byteComments}, place);
    if (!report.readOk) {
        err << "pellicor: " << report.fault.Describe() << '\n';
        return kUnusable;
    }
    if (!report.ran) {
        err << "pellicor: " << report.failure << '\n';
        return kUnusable;
    }
    if (request.output.empty()) {
        out << report.source;
    } else if (!WriteWholeFile(request.output, report.source)) {
        err << "pellicor: 无法写入 " << request.output << '\n';
        return kUnusable;
    }
    // The summary goes to err on success too, so standard output holds only the source.
    err << DescribeImport(report) << '\n';
    return report.exact ? kExact : kNotExact;
}

}  // namespace importer
