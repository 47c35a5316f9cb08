// Assembling without windows: the work files in a folder of their own, the assembler as a
// child process that Cancel() can end from another thread, the listing read into a map.
#include "app/nasm/quiet_assembly.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/nasm/assembler_arguments.h"
#include "app/nasm/nasm_output.h"
#include "app/nasm/nasm_tools.h"
#include "platform/process.h"
#include "platform/utf8_path.h"

namespace nasm {
namespace {

namespace fs = std::filesystem;

// The child runs in the work folder, so the name given with `-l` is relative to it and is read
// back from there.
constexpr const char* kListingName = "code.lst";

// Writes the bytes unchanged, truncating any old file; returns false if opening or writing failed.
bool WriteFileBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(platform::PathFromUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A missing or unreadable file gives an empty string.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(platform::PathFromUtf8(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Errors are ignored: a file that is already absent is the wanted state.
void RemoveFile(const std::string& path) {
    std::error_code ignored;
    fs::remove(platform::PathFromUtf8(path), ignored);
}

// Takes the text after the last '/' or '\', for example "inc\defs.inc" gives "defs.inc"; a path
// with neither separator is returned whole.
std::string_view BaseName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The document line of an `%include` naming `file` (by its base name); 0 when there is none.
int IncludingLine(std::string_view source, std::string_view file) {
    // Matching by base name lets a message naming "/x/defs.inc" find a line `%include "defs.inc"`.
    const std::string_view wanted = BaseName(file);
    int line = 1;
    size_t start = 0;
    // `<=` makes the loop also scan the last line after the final line end, even an empty one.
    while (start <= source.size()) {
        size_t end = source.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = source.size();
        const std::string_view text = source.substr(start, end - start);
        const size_t directive = text.find("%include");
        // The name must occur after `%include` on the same line; an empty name never matches.
        if (directive != std::string_view::npos && !wanted.empty() &&
            text.find(wanted, directive) != std::string_view::npos) {
            return line;
        }
        if (end == source.size()) break;
        start = end +
                (source[end] == '\r' && end + 1 < source.size() && source[end + 1] == '\n' ? 2 : 1);
        ++line;
    }
    return 0;
}

// Errors and warnings from the assembler's output; the notes that follow a message ("... from
// macro") are not messages of their own.
std::vector<AssemblyMessage> ReadMessages(std::string_view output, std::string_view source) {
    std::vector<AssemblyMessage> messages;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string_view::npos) end = output.size();
        std::string_view text = output.substr(start, end - start);
        start = end + 1;
        // The assembler's lines may end in CR LF; dropping the CR keeps it out of the message
        // text.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        const MessageLine parsed = ParseMessageLine(text);
        const bool error = IsErrorMessage(parsed.message);
        const bool warning = parsed.message.substr(0, 8) == "warning:";
        if (!error && !warning) continue;
        AssemblyMessage message;
        message.error = error;
        // The text keeps what follows the first colon, with leading spaces dropped: "warning: foo"
        // gives "foo".
        const size_t colon = parsed.message.find(':');
        std::string_view body = parsed.message.substr(colon + 1);
        while (!body.empty() && body.front() == ' ') body.remove_prefix(1);
        message.text = std::string(body);
        if (parsed.file == kWorkSourceName) {
            message.line = parsed.number;
        } else if (!parsed.file.empty()) {
            message.line = IncludingLine(source, parsed.file);
        }
        messages.push_back(std::move(message));
    }
    return messages;
}

}  // namespace

QuietAssemblyInputs QuietAssemblyInputs::ForThisProgram(std::string source, std::string documentDir,
                                                        const std::string& subFolder) {
    QuietAssemblyInputs inputs;
    inputs.source = std::move(source);
    inputs.documentDir = std::move(documentDir);
    const std::string& work = WorkDirectory();
    // An empty work folder is passed on when the private folder could not be made, and Run then
    // fails with its work-folder message.
    inputs.workDir = work.empty() ? std::string() : JoinPath(work, subFolder);
    inputs.programDir = ProgramDirectory();
    inputs.searchPath = SearchPathFromEnvironment();
    return inputs;
}

QuietAssembly QuietAssembler::Run(const QuietAssemblyInputs& inputs) {
    QuietAssembly result;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Clears a cancel left over from an earlier run; a Cancel that arrives between here and
        // the child's start is kept and kills the child as soon as it is published.
        m_cancelRequested = false;
    }
    const std::string assembler = FindAssembler(inputs.programDir, inputs.searchPath);
    if (assembler.empty()) {
        result.failure = "找不到NASM编译器（nasm）！";
        return result;
    }
    const std::string prelude = FindPrelude(inputs.programDir);
    if (prelude.empty()) {
        result.failure = "找不到预包含文件 bits32.asm！";
        return result;
    }
    std::error_code error;
    // The comma expression makes the folder first and then tests the error; a folder that already
    // exists is not an error.
    if (inputs.workDir.empty() ||
        (fs::create_directories(platform::PathFromUtf8(inputs.workDir), error), error)) {
        result.failure = "无法创建工作目录！";
        return result;
    }
    const AssemblerInputs commandInputs{inputs.workDir, inputs.programDir, prelude,
                                        inputs.documentDir, ""};
    AssemblerCommand command = MakeAssemblerCommand(commandInputs, PathSpeller::ForThisSystem());
    if (!command.preludeCopy.empty()) {
        fs::copy_file(platform::PathFromUtf8(prelude), platform::PathFromUtf8(command.preludeCopy),
                      fs::copy_options::overwrite_existing, error);
    }
    const std::string binaryPath = JoinPath(inputs.workDir, kWorkBinaryName);
    const std::string listingPath = JoinPath(inputs.workDir, kListingName);
    // Old outputs are removed first, so a run that writes nothing new cannot leave a stale binary
    // or listing to be read.
    RemoveFile(binaryPath);
    RemoveFile(listingPath);
    if (!WriteFileBytes(JoinPath(inputs.workDir, kWorkSourceName), inputs.source)) {
        result.failure = "写入工作文件失败！";
        return result;
    }
    command.arguments.push_back("-l");
    command.arguments.push_back(kListingName);

    std::string startError;
    std::unique_ptr<platform::ChildProcess> child = platform::ChildProcess::Start(
        platform::ProcessRequest{assembler, command.arguments, inputs.workDir, std::nullopt},
        startError);
    if (!child) {
        result.failure = "运行NASM编译器失败！无法启动 " + assembler + "：" + startError;
        return result;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The child is published under the lock, so Cancel from any thread can kill it.
        m_child = child.get();
        if (m_cancelRequested) child->Kill();
    }
    const platform::ProcessExit exit =
        platform::RunToEnd(*child, [&](std::string_view piece) { result.output += piece; });
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared before `child` is destroyed at the end of Run, so Cancel never reaches a process
        // object that is gone.
        m_child = nullptr;
        // A requested cancel counts even when the process ended on its own, so a late Cancel still
        // marks the run cancelled.
        result.cancelled = exit.killed || m_cancelRequested;
    }
    if (result.cancelled) return result;
    result.ran = true;
    // Messages are read for failed runs too; that is where the errors per line come from.
    result.messages = ReadMessages(result.output, inputs.source);
    result.ok = exit.normal && exit.code == 0;
    if (!exit.normal) result.failure = "NASM编译器异常结束！";
    if (!result.ok) return result;
    const std::string binary = ReadFileBytes(binaryPath);
    result.binary.assign(binary.begin(), binary.end());
    // The map is built from the listing together with the binary just read.
    result.listing = ListingMap::FromListing(ReadFileBytes(listingPath), &result.binary);
    return result;
}

void QuietAssembler::Cancel() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cancelRequested = true;
    // Kills only a child that Run has published; before that, the flag alone stops the run.
    if (m_child) m_child->Kill();
}

}  // namespace nasm
