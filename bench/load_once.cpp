// One timed load of a file into a document, built for Linux and for Windows, so that
// scripts/bench-windows-load.sh can compare the two builds on the same file in one run.
// Usage: bench_load_once FILE            prints the seconds the load took
//        bench_load_once --make FILE MB  (Linux) writes a GBK CR LF NASM source of MB megabytes
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/document/pfx_edit_doc.h"

#ifndef _WIN32
#include <fstream>

#include "bench/bench_support.h"
#endif

namespace {

int Load(const std::string& path) {
    CPfxEditDoc doc;
    doc.OnNewDocument();
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = doc.OnOpenDocument(path);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!loaded) {
        std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), doc.LastError().c_str());
        return 1;
    }
    std::printf("%.3f s, %lld lines\n", took.count(), static_cast<long long>(doc.lineCount));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
    if (argc == 4 && std::string(argv[1]) == "--make") {
        const std::string text = bench::MakeNasmSource(std::strtoull(argv[3], nullptr, 10) << 20);
        std::ofstream(argv[2], std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        return 0;
    }
#endif
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_load_once FILE\n");
        return 2;
    }
    return Load(argv[1]);
}
