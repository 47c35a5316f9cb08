// Round trip over NASM's own test sources: each source that assembles as a flat 32-bit binary
// becomes a statement, is imported, and the imported source must assemble to the same bytes.
// Usage: importer_corpus TEST_FOLDER. Exit 0 all exact, 1 some not, 2 nothing to check.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/importer/importer.h"
#include "app/nasm/code_page_text.h"
#include "app/nasm/inline_code.h"
#include "app/nasm/quiet_assembly.h"
#include "platform/utf8_path.h"

namespace {

namespace fs = std::filesystem;

// Larger binaries are not statements anyone writes (and the benchmark covers 64 KiB).
constexpr size_t kLargestStatement = 64 * 1024;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The statement a build writes for these bytes, as the import dialog receives it (UTF-8).
std::string StatementOf(const std::vector<uint8_t>& bytes) {
    return nasm::CodePageToUtf8(nasm::InlineStatement(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

// Some sources make the assembler run for minutes (millions of sections); they are left out
// once this time has passed.
constexpr std::chrono::seconds kAssemblyLimit{6};

nasm::QuietAssembly Assemble(nasm::QuietAssembler& assembler, const std::string& source,
                             const std::string& folder) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!finished.wait_for(lock, kAssemblyLimit, [&] { return done; })) assembler.Cancel();
    });
    nasm::QuietAssembly result =
        assembler.Run(nasm::QuietAssemblyInputs::ForThisProgram(source, folder, "corpus"));
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    return result;
}

struct Counts {
    size_t sources = 0, assembled = 0, exact = 0, empty = 0, tooLarge = 0, refused = 0, slow = 0;
    size_t bytes = 0, encodedAsDb = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: importer_corpus TEST_FOLDER\n";
        return 2;
    }
    const fs::path folder = platform::PathFromUtf8(argv[1]);
    std::vector<fs::path> sources;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".asm") sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());

    nasm::QuietAssembler assembler;
    const importer::ImportPlace place = importer::ImportPlace::ForThisProgram();
    Counts counts;
    std::vector<std::string> inexact;
    for (const fs::path& path : sources) {
        ++counts.sources;
        nasm::QuietAssembly original = Assemble(assembler, ReadFile(path), argv[1]);
        if (original.cancelled) {
            ++counts.slow;
            continue;
        }
        if (!original.ok) {
            ++counts.refused;
            continue;
        }
        if (original.binary.empty()) {
            ++counts.empty;
            continue;
        }
        if (original.binary.size() > kLargestStatement) {
            ++counts.tooLarge;
            continue;
        }
        ++counts.assembled;
        counts.bytes += original.binary.size();
        const importer::ImportReport report =
            importer::ImportText(StatementOf(original.binary), importer::ImportOptions{}, place);
        // The importer's own check, and an independent one on the source it wrote.
        nasm::QuietAssembly again = Assemble(assembler, report.source, "");
        if (report.exact && again.ok && again.binary == original.binary) {
            ++counts.exact;
            counts.encodedAsDb += report.encodedAsDb;
        } else {
            inexact.push_back(path.filename().string() + ": " +
                              (report.ran ? report.inexactReason : report.failure));
        }
    }
    for (const std::string& line : inexact) std::cout << "not exact: " << line << '\n';
    std::cout << "corpus: " << counts.sources << " sources, " << counts.assembled
              << " assembled as flat 32-bit binaries of 1 byte to 64 KiB (" << counts.bytes
              << " bytes), " << counts.exact << " exact; " << counts.encodedAsDb
              << " instructions written as db; left out: " << counts.refused
              << " refused by nasm -f bin, " << counts.empty << " without bytes, "
              << counts.tooLarge << " over 64 KiB, " << counts.slow << " taking the assembler over "
              << kAssemblyLimit.count() << " s\n";
    if (counts.assembled == 0) return 2;
    return inexact.empty() ? 0 : 1;
}
