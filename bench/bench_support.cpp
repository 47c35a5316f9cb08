// Generated NASM-like sources, resident memory from /proc, and the baseline file load.
#include "bench/bench_support.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "editor/document/utf8.h"
#include "platform/code_page.h"

namespace bench {

// Decodes the GBK text through the ANSI code page into UTF-16, then calls Utf16ToUtf8 twice: first
// with no buffer to learn the byte count that sizes the string, then to fill it. The result is
// prefixed with the three-byte UTF-8 signature.
std::string ToUtf8File(const std::string& gbk) {
    const std::u16string units = platform::AnsiCodePage().ToUtf16(gbk);
    std::string utf8(static_cast<size_t>(Utf16ToUtf8(units.data(), units.size(), nullptr, 0)),
                     '\0');
    Utf16ToUtf8(units.data(), units.size(), utf8.data(), static_cast<int64_t>(utf8.size()));
    return "\xEF\xBB\xBF" + utf8;
}

namespace {
// Returns the number after the first line that starts with `name`, times 1024 because these status
// fields are given in kB. For example, "VmRSS:   2048 kB" gives 2,097,152, since atoll skips the
// spaces and stops at " kB". Returns 0 when no line matches.
int64_t StatusField(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(name);
    while (std::getline(status, line)) {
        if (line.compare(0, length, name) == 0) return std::atoll(line.c_str() + length) * 1024;
    }
    return 0;
}
}  // namespace

int64_t ResidentBytes() {
    return StatusField("VmRSS:");
}
int64_t PeakResidentBytes() {
    return StatusField("VmHWM:");
}

void ResetPeakResident() {
    // Writing 5 to clear_refs resets the peak resident size (VmHWM) to the current one.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The process id in the name keeps benchmarks that run at the same time, with the same name, from
// writing over each other's file. A failed write throws.
TempFile::TempFile(const std::string& name, const std::string& bytes) {
    m_path = "/tmp/pellicor-bench-" + std::to_string(::getpid()) + "-" + name;
    std::ofstream out(m_path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + m_path);
}

TempFile::~TempFile() {
    std::remove(m_path.c_str());
}

// The count starts at 1 and adds one per '\n', so a last line without a break still counts: "a\nb"
// gives 2. Each memchr searches from just past the previous break to the end of the mapping.
int64_t BaselineLoad(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st {};
    ::fstat(fd, &st);
    const auto size = static_cast<size_t>(st.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    const char* data = static_cast<const char*>(map);
    int64_t lines = 1;
    for (const char* p = data;
         (p = static_cast<const char*>(std::memchr(p, '\n', data + size - p))); ++p) {
        ++lines;
    }
    // This is the one copy into fresh memory that every editor makes of a loaded file.
    char* copy = static_cast<char*>(std::malloc(size));
    std::memcpy(copy, data, size);
    // Keep the copy observable so the compiler cannot drop it.
    lines += copy[size / 2] == '\x7f';
    std::free(copy);
    ::munmap(map, size);
    ::close(fd);
    return lines;
}

}  // namespace bench
