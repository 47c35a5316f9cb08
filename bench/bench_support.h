// Benchmark support: generated NASM-like sources, resident-memory readings, a baseline load.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// About `bytes` of NASM-like GBK source with CR LF line ends and Chinese comments.
std::string MakeNasmSource(size_t bytes);
// The same text as UTF-8 with a signature.
std::string ToUtf8File(const std::string& gbk);

// Resident memory of this process, and its peak since the last ResetPeakResident().
int64_t ResidentBytes();
int64_t PeakResidentBytes();
void ResetPeakResident();

// A file written to a temporary directory and removed on destruction.
class TempFile {
public:
    TempFile(const std::string& name, const std::string& bytes);
    ~TempFile();
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The least any editor must do with a file: read it, count its line breaks with memchr and
// copy it once into freshly allocated memory. Returns the line count.
int64_t BaselineLoad(const std::string& path);

}  // namespace bench
